#pragma once

#include <QWidget>

// Queue of the snmpset command lines of one settings apply.
class SNMP_Write_Request_Container : public QWidget
{
    Q_OBJECT
public:
    explicit SNMP_Write_Request_Container(QWidget *parent = nullptr);
    ~SNMP_Write_Request_Container() override;
};
