#pragma once

#include "modbus/Modbus_TCP_Client_For_Read_Standart_Battery_Tests.h"

// Modbus TCP read of the short battery-test records: the face of the mode's test read of the
// short tests, with the inherited signal.
class Modbus_TCP_Client_For_Read_Short_Battery_Tests
    : public Modbus_TCP_Client_For_Read_Standart_Battery_Tests
{
    Q_OBJECT
public:
    Modbus_TCP_Client_For_Read_Short_Battery_Tests(Connection_Mode *mode, QWidget *parent = nullptr);
    ~Modbus_TCP_Client_For_Read_Short_Battery_Tests() override;
};
