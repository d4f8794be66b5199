/*
 * Declares a QWidget subclass with only a parent constructor and destructor.
 */
#pragma once

#include <QWidget>

// SNMP settings read.
class SNMP_Client_For_Read_Settings : public QWidget
{
    Q_OBJECT
public:
    explicit SNMP_Client_For_Read_Settings(QWidget *parent = nullptr);
    ~SNMP_Client_For_Read_Settings() override;
};
