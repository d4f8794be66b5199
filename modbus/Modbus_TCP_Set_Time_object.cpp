/*
 * A widget that only re-emits the mode's clock_set() as set_time_finish().
 */
#include "modbus/Modbus_TCP_Set_Time_object.h"

#include "link/Connection_Mode.h"

Modbus_TCP_Set_Time_object::Modbus_TCP_Set_Time_object(Connection_Mode *mode, QWidget *parent) : QWidget(parent)
{
    connect(mode, &Connection_Mode::clock_set, this, &Modbus_TCP_Set_Time_object::set_time_finish);
}

Modbus_TCP_Set_Time_object::~Modbus_TCP_Set_Time_object() = default;
