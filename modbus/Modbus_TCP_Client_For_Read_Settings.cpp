/*
 * Forwards the settings read's signals: every chunk read as segment_read_finish(), and its end as
 * settings_read_finish(), but only when the read ended as Done.
 */
#include "modbus/Modbus_TCP_Client_For_Read_Settings.h"

#include "link/Settings_Read.h"

Modbus_TCP_Client_For_Read_Settings::Modbus_TCP_Client_For_Read_Settings(Settings_Read *settings_read, QWidget *parent) : QWidget(parent)
{
    connect(settings_read, &Settings_Read::ended, this, [this](Read_End end) {
        if (end == Read_End::Done)
            emit settings_read_finish();
    });
    connect(settings_read, &Settings_Read::chunk_read, this,
            &Modbus_TCP_Client_For_Read_Settings::segment_read_finish);
}

Modbus_TCP_Client_For_Read_Settings::~Modbus_TCP_Client_For_Read_Settings() = default;
