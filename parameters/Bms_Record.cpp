/*
 * Decodes the BMS block into a present count and a fixed array of units, each read from its own
 * run of registers. Every unit is decoded whatever the present count is. Units compare byte for
 * byte, which the padding check below relies on.
 */
#include "parameters/Bms_Record.h"

#include "parameters/Register_Reader.h"

#include <cstring>

// sixty-one 16-bit values without gaps: compared byte by byte
static_assert(sizeof(Bms_Record::Unit) == 2 * Bms_Record::unit_registers, "unit without padding");

bool Bms_Record::Unit::operator==(const Unit &o) const
{
    // A byte comparison matches member-by-member equality only because every member is a 16-bit
    // value with no padding, as the assert checks.
    return std::memcmp(this, &o, sizeof(Unit)) == 0;
}

Bms_Record Bms_Record::decode(const QByteArray &data)
{
    const QByteArray block = data.left(2 * register_count);
    const Register_Reader in(block);
    Bms_Record r;
    r.present = in.u16(0);
    for (int u = 0; u < unit_count; ++u) {
        // Register 0 is the present count; unit u starts at register 1 + unit_registers * u.
        const int at = 1 + unit_registers * u;
        Unit &unit = r.units[size_t(u)];
        unit.voltage = in.u16(at);
        unit.current = in.i16(at + 1);
        unit.status = in.u16(at + 2);
        unit.state = in.u16(at + 3);
        unit.temperature_1 = in.i16(at + 4);
        unit.temperature_2 = in.i16(at + 5);
        unit.capacity = in.u16(at + 6);
        unit.remaining_capacity = in.u16(at + 7);
        unit.cycles = in.u16(at + 8);
        unit.cell_count = in.u16(at + 9);
        unit.cell_voltage_min = in.u16(at + 10);
        unit.cell_voltage_max = in.u16(at + 11);
        unit.cell_voltage_spread = in.u16(at + 12);
        // Each cell takes three registers from offset 13 (voltage, a second value, status), so
        // cell c's voltage is at offset 13 + 3c.
        for (int c = 0; c < cell_count; ++c) {
            unit.cell_voltage[size_t(c)] = in.u16(at + 13 + 3 * c);
            unit.cell_value_2[size_t(c)] = in.u16(at + 14 + 3 * c);
            unit.cell_status[size_t(c)] = in.u16(at + 15 + 3 * c);
        }
    }
    return r;
}
