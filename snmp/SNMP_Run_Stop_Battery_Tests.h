#pragma once

#include <QWidget>

// SNMP battery-test and equalizing-charge command.
class SNMP_Run_Stop_Battery_Tests : public QWidget
{
    Q_OBJECT
public:
    explicit SNMP_Run_Stop_Battery_Tests(QWidget *parent = nullptr);
    ~SNMP_Run_Stop_Battery_Tests() override;
};
