#include "modbus/Modbus_TCP_Client_For_Read_Short_Battery_Tests.h"

Modbus_TCP_Client_For_Read_Short_Battery_Tests::Modbus_TCP_Client_For_Read_Short_Battery_Tests(QWidget *parent) : QWidget(parent) {}

Modbus_TCP_Client_For_Read_Short_Battery_Tests::~Modbus_TCP_Client_For_Read_Short_Battery_Tests() = default;
