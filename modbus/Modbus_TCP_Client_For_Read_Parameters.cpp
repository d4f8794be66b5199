#include "modbus/Modbus_TCP_Client_For_Read_Parameters.h"

Modbus_TCP_Client_For_Read_Parameters::Modbus_TCP_Client_For_Read_Parameters(QWidget *parent) : QWidget(parent) {}

Modbus_TCP_Client_For_Read_Parameters::~Modbus_TCP_Client_For_Read_Parameters() = default;
