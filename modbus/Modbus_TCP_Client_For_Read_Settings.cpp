#include "modbus/Modbus_TCP_Client_For_Read_Settings.h"

Modbus_TCP_Client_For_Read_Settings::Modbus_TCP_Client_For_Read_Settings(QWidget *parent) : QWidget(parent) {}

Modbus_TCP_Client_For_Read_Settings::~Modbus_TCP_Client_For_Read_Settings() = default;
