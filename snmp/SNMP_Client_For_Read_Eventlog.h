/*
 * Declares a QWidget subclass with just a parent constructor and a virtual destructor.
 */
#pragma once

#include <QWidget>

// SNMP event log read.
class SNMP_Client_For_Read_Eventlog : public QWidget
{
    Q_OBJECT
public:
    explicit SNMP_Client_For_Read_Eventlog(QWidget *parent = nullptr);
    ~SNMP_Client_For_Read_Eventlog() override;
};
