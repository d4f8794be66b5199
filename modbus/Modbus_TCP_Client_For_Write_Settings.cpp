/*
 * A widget that only re-emits the mode's settings_written() as all_settings_write_finish_signal(),
 * with no state of its own.
 */
#include "modbus/Modbus_TCP_Client_For_Write_Settings.h"

#include "link/Connection_Mode.h"

Modbus_TCP_Client_For_Write_Settings::Modbus_TCP_Client_For_Write_Settings(Connection_Mode *mode, QWidget *parent) : QWidget(parent)
{
    connect(mode, &Connection_Mode::settings_written, this,
            &Modbus_TCP_Client_For_Write_Settings::all_settings_write_finish_signal);
}

Modbus_TCP_Client_For_Write_Settings::~Modbus_TCP_Client_For_Write_Settings() = default;
