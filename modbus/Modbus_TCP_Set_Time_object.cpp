#include "modbus/Modbus_TCP_Set_Time_object.h"

Modbus_TCP_Set_Time_object::Modbus_TCP_Set_Time_object(QWidget *parent) : QWidget(parent) {}

Modbus_TCP_Set_Time_object::~Modbus_TCP_Set_Time_object() = default;
