/*
 * Keeps the live input registers consistent with the controller's accepted commands. A contactor
 * change flips bit 0 of its register and the matching A3 alarm bit. A battery command sets or
 * clears its A2 procedure bit and moves the battery state register. The 32-bit alarm words are
 * read and written as two 16-bit registers, high word first, through the small helpers at the top.
 * All functions work on the Input_Registers passed in and keep no state of their own.
 */
#include "sim/Live_State.h"

#include <QString>

namespace {

// A2: registers 0x010C (high word) and 0x010D; A3: 0x010E and 0x010F
constexpr int a2_register = Live_State::alarm_set_register + 6;
constexpr int a3_register = Live_State::alarm_set_register + 8;

quint32 read32(const Input_Registers &input, int address)
{
    // The register at address holds the high 16 bits and the one at address + 1 holds the low 16
    // bits.
    return quint32(input.value(address)) << 16 | input.value(address + 1);
}

void write32(Input_Registers &input, int address, quint32 value)
{
    input.set(address, quint16(value >> 16));
    input.set(address + 1, quint16(value & 0xFFFF));
}

void set_bit(Input_Registers &input, int address, int bit, bool on)
{
    const quint32 m = quint32(1) << bit;
    const quint32 v = read32(input, address);
    // Read, change one bit and write back, so the other 31 alarm bits of the word keep their
    // values.
    write32(input, address, on ? v | m : v & ~m);
}

} // namespace

// Only bit 0 of each contactor register counts. For example, registers 1, 0, 1, 0 give the mask
// 0b0101.
int Live_State::contactor_mask(const Input_Registers &input)
{
    int mask = 0;
    for (int k = 0; k < 4; ++k)
        if (input.value(contactor_register + k) & 1u)
            mask |= 1 << k;
    return mask;
}

void Live_State::apply_contactor_mask(Input_Registers &input, int mask)
{
    for (int k = 0; k < 4; ++k) {
        const quint16 old = input.value(contactor_register + k);
        const bool closed = (mask >> k) & 1;
        // A contactor already in the wanted position is skipped, so its register and its A3 alarm
        // bit stay untouched.
        if (bool(old & 1u) == closed)
            continue;
        // Only bit 0 changes; the other bits of the contactor register are kept.
        input.set(contactor_register + k, quint16((old & ~1u) | (closed ? 1u : 0u)));
        // The A3 bit k is set while contactor k is open and cleared when it closes.
        set_bit(input, a3_register, k, !closed);
    }
}

void Live_State::apply_battery_command(Input_Registers &input, int command)
{
    // bit of A2 and the battery state while the procedure runs
    struct Procedure { int bit; quint16 state; };
    // Each procedure pairs its A2 bit with the battery state written while it runs. For example,
    // equalizing uses bit 5 and state 3.
    static const Procedure standard{6, 6}, equalizing{5, 3}, short_test{30, 9};
    const Procedure *p = nullptr;
    switch (command) {
    case 0: case 1: p = &standard; break;
    case 2: case 3: p = &equalizing; break;
    case 4: case 5: p = &short_test; break;
    // A command above 5, or a negative one, changes nothing.
    default: return;
    }
    // Odd commands start and even ones stop. For example, 3 starts the equalizing charge: A2 bit 5
    // is set and the state becomes 3.
    const bool start = command % 2 == 1;
    set_bit(input, a2_register, p->bit, start);
    // A stop returns the state to 1 only if the state is still this procedure's. Stopping the
    // short test while the state is 6 leaves the 6.
    const quint16 state = input.value(battery_state_register);
    if (start)
        input.set(battery_state_register, p->state);
    else if (state == p->state)
        input.set(battery_state_register, 1);  // back to float charge
}

QString Live_State::procedure_flags(const Input_Registers &input)
{
    const quint32 a2 = read32(input, a2_register);
    // The flags come in the order bit 5, bit 6, bit 30. A running standard test alone gives
    // "0,1,0".
    return QStringLiteral("%1,%2,%3").arg((a2 >> 5) & 1).arg((a2 >> 6) & 1).arg((a2 >> 30) & 1);
}

void Live_State::set_alarms(Input_Registers &input, const QByteArray &alarm_set)
{
    // Each pair of bytes forms one register, high byte first, starting at A0. A trailing odd byte
    // is ignored.
    for (int i = 0; i + 1 < alarm_set.size(); i += 2)
        input.set(alarm_set_register + i / 2,
                  quint16(quint8(alarm_set[i]) << 8 | quint8(alarm_set[i + 1])));
}
