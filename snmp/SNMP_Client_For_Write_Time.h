/*
 * Declares a QWidget subclass with only a parent constructor and destructor.
 */
#pragma once

#include <QWidget>

// SNMP clock write.
class SNMP_Client_For_Write_Time : public QWidget
{
    Q_OBJECT
public:
    explicit SNMP_Client_For_Write_Time(QWidget *parent = nullptr);
    ~SNMP_Client_For_Write_Time() override;
};
