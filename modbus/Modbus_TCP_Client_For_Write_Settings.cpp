#include "modbus/Modbus_TCP_Client_For_Write_Settings.h"

Modbus_TCP_Client_For_Write_Settings::Modbus_TCP_Client_For_Write_Settings(QWidget *parent) : QWidget(parent) {}

Modbus_TCP_Client_For_Write_Settings::~Modbus_TCP_Client_For_Write_Settings() = default;
