#pragma once

#include <QWidget>

// Runs the queued snmpset command lines one after another.
class SNMP_Write_Request_Control : public QWidget
{
    Q_OBJECT
public:
    explicit SNMP_Write_Request_Control(QWidget *parent = nullptr);
    ~SNMP_Write_Request_Control() override;
};
