#pragma once

#include <QWidget>

// Modbus TCP read of the standard battery-test records.
class Modbus_TCP_Client_For_Read_Standart_Battery_Tests : public QWidget
{
    Q_OBJECT
public:
    explicit Modbus_TCP_Client_For_Read_Standart_Battery_Tests(QWidget *parent = nullptr);
    ~Modbus_TCP_Client_For_Read_Standart_Battery_Tests() override;
};
