/*
 * A widget that only re-emits the mode's event_log_ended() as all_read_finish(), with no state of
 * its own.
 */
#include "modbus/Modbus_TCP_Client_For_Read_Eventlog.h"

#include "link/Connection_Mode.h"

Modbus_TCP_Client_For_Read_Eventlog::Modbus_TCP_Client_For_Read_Eventlog(Connection_Mode *mode, QWidget *parent) : QWidget(parent)
{
    connect(mode, &Connection_Mode::event_log_ended, this,
            &Modbus_TCP_Client_For_Read_Eventlog::all_read_finish);
}

Modbus_TCP_Client_For_Read_Eventlog::~Modbus_TCP_Client_For_Read_Eventlog() = default;
