#include "modbus/Modbus_TCP_Client_For_Read_Eventlog.h"

Modbus_TCP_Client_For_Read_Eventlog::Modbus_TCP_Client_For_Read_Eventlog(QWidget *parent) : QWidget(parent) {}

Modbus_TCP_Client_For_Read_Eventlog::~Modbus_TCP_Client_For_Read_Eventlog() = default;
