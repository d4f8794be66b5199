/*
 * A widget that only re-emits the mode's command_sent() as ab_work_finish().
 */
#include "modbus/Modbus_TCP_AB_work_object.h"

#include "link/Connection_Mode.h"

Modbus_TCP_AB_work_object::Modbus_TCP_AB_work_object(Connection_Mode *mode, QWidget *parent) : QWidget(parent)
{
    connect(mode, &Connection_Mode::command_sent, this,
            &Modbus_TCP_AB_work_object::ab_work_finish);
}

Modbus_TCP_AB_work_object::~Modbus_TCP_AB_work_object() = default;
