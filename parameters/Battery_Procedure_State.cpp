/*
 * Works out which battery procedures are running, either from the alarm bits or from the SNMP
 * battery state code. with_enables then derives every button enable from those flags alone.
 */
#include "parameters/Battery_Procedure_State.h"

namespace {

// what the running procedures leave enabled
Battery_Procedure_State with_enables(Battery_Procedure_State s)
{
    // Equalizing does not count as running here: with only that flag set, all starts and the
    // equalize button stay enabled and both stops stay disabled.
    const bool idle = !s.standard_running && !s.short_running;
    s.start_standard_enabled = idle;
    s.start_short_enabled = idle;
    s.equalize_enabled = idle;
    s.stop_short_enabled = s.short_running;
    s.stop_standard_enabled = s.standard_running && !s.short_running;
    return s;
}

} // namespace

Battery_Procedure_State Battery_Procedure_State::from(const Alarm_Bit_Set &live)
{
    Battery_Procedure_State s;
    s.equalizing = live.bit(2, 5);
    s.standard_running = live.bit(2, 6);
    s.short_running = live.bit(2, 30);
    return with_enables(s);
}

Battery_Procedure_State Battery_Procedure_State::from_battery_state(quint16 state)
{
    Battery_Procedure_State s;
    // Each code sets at most one flag, so this path never reports two tests at once.
    s.equalizing = state == 3;
    s.standard_running = state == 6;
    s.short_running = state == 9;
    return with_enables(s);
}

QString Battery_Procedure_State::equalize_text() const
{
    return equalizing ? QStringLiteral("Остановить выравнивающий заряд")
                      : QStringLiteral("Запустить выравнивающий заряд");
}
