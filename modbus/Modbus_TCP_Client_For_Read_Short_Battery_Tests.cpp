/*
 * Passes the Short kind to the base, so only the end of a short-test read emits the inherited
 * signal.
 */
#include "modbus/Modbus_TCP_Client_For_Read_Short_Battery_Tests.h"

Modbus_TCP_Client_For_Read_Short_Battery_Tests::Modbus_TCP_Client_For_Read_Short_Battery_Tests(
    Connection_Mode *mode, QWidget *parent)
    : Modbus_TCP_Client_For_Read_Standart_Battery_Tests(mode, Test_Files::Kind::Short, parent)
{
}

Modbus_TCP_Client_For_Read_Short_Battery_Tests::~Modbus_TCP_Client_For_Read_Short_Battery_Tests() =
    default;
