#pragma once

#include <QWidget>

// Modbus TCP read of the short battery-test records.
class Modbus_TCP_Client_For_Read_Short_Battery_Tests : public QWidget
{
    Q_OBJECT
public:
    explicit Modbus_TCP_Client_For_Read_Short_Battery_Tests(QWidget *parent = nullptr);
    ~Modbus_TCP_Client_For_Read_Short_Battery_Tests() override;
};
