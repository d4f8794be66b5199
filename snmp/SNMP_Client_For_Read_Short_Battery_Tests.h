#pragma once

#include <QWidget>

// SNMP read of the short battery tests.
class SNMP_Client_For_Read_Short_Battery_Tests : public QWidget
{
    Q_OBJECT
public:
    explicit SNMP_Client_For_Read_Short_Battery_Tests(QWidget *parent = nullptr);
    ~SNMP_Client_For_Read_Short_Battery_Tests() override;
};
