#pragma once

#include "parameters/Alarm_Bit_Set.h"

#include <QString>

// The controller's battery procedures as the unmasked live alarm field A2 tells them (bit 5
// equalizing charge, bit 6 standard test, bit 30 short test), and what that leaves enabled:
// nothing can start while a test runs; with both tests flagged the short test governs.
struct Battery_Procedure_State
{
    bool standard_running = false;
    bool short_running = false;
    bool equalizing = false;

    bool start_standard_enabled = true;
    bool stop_standard_enabled = false;
    bool start_short_enabled = true;
    bool stop_short_enabled = false;
    bool equalize_enabled = true;

    static Battery_Procedure_State from(const Alarm_Bit_Set &live);
    // the same from the battery state the SNMP agent reports (psBatteryStatus): 3 equalizing
    // charge, 6 standard test, 9 short test
    static Battery_Procedure_State from_battery_state(quint16 state);
    // the equalizing-charge button's caption
    QString equalize_text() const;
};
