#include "modbus/Modbus_TCP_AB_work_object.h"

Modbus_TCP_AB_work_object::Modbus_TCP_AB_work_object(QWidget *parent) : QWidget(parent) {}

Modbus_TCP_AB_work_object::~Modbus_TCP_AB_work_object() = default;
