#pragma once

#include "sim/Input_Registers.h"

#include <QByteArray>

// The parts of the live input registers that the controller's commands change.
//
// Contactors: registers 0x0800..0x0803 (BLVD, LLVD1, LLVD2, LLVD3), bit 0 set = closed; the
// alarm bits A3 0..3 ("contactor ... open") follow a contactor that changes.
// Battery procedures: the alarm bits A2 5 (equalizing charge), 6 (standard test) and 30 (short
// test) and the battery state register 0x0302.
namespace Live_State {

constexpr int contactor_register = 0x0800;
constexpr int battery_state_register = 0x0302;
constexpr int alarm_set_register = 0x0106;   // A0 of the live alarm bit set

// the contactors closed as a Contactor_Hand_Mask: bit k set when contactor k is closed
int contactor_mask(const Input_Registers &input);
// an accepted hand change: contactor k closed exactly when bit k of mask is set
void apply_contactor_mask(Input_Registers &input, int mask);

// an accepted battery command: 0 stop / 1 start the standard test, 2 stop / 3 start the
// equalizing charge, 4 stop / 5 start the short test
void apply_battery_command(Input_Registers &input, int command);
// A2 bits 5, 6 and 30 as the word "equalizing,standard,short" of 0/1 flags, e.g. "0,1,0"
QString procedure_flags(const Input_Registers &input);

// the 56 big-endian bytes of an alarm bit set into the live alarm block
void set_alarms(Input_Registers &input, const QByteArray &alarm_set);

} // namespace Live_State
