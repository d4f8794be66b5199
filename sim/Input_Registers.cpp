/*
 * Models the whole input register space as a 65536-entry value array with a parallel mapped flag
 * per address, set from the fixed block list at construction. Writes are checked against those
 * flags, so unmapped registers stay 0.
 */
#include "sim/Input_Registers.h"

Input_Registers::Input_Registers()
    : values(0x10000, 0), mapped(0x10000, false)
{
    for (const auto &block : blocks())
        for (int a = block.first; a < block.first + block.second; ++a)
            mapped[a] = true;
}

const QVector<QPair<int, int>> &Input_Registers::blocks()
{
    // The list is built once, on the first call, and shared by every instance.
    static const QVector<QPair<int, int>> list = [] {
        QVector<QPair<int, int>> b{
            {0x0000, 17},   // general information
            {0x0100, 34},   // alarms
            {0x0200, 56},   // load
            {0x0300, 35},   // battery
        };
        // Cell groups start 128 apart, at 0x0400, 0x0480 and so on up to 0x0780, each 90 registers
        // long.
        for (int g = 0; g < 8; ++g)
            b.append({0x0400 + 128 * g, 90});   // cell groups 1 to 8
        b.append({0x0800, 4});     // contactors
        b.append({0x0900, 540});   // rectifier modules
        b.append({0x0C00, 7});     // mains
        b.append({0x0D00, 5});     // temperatures
        b.append({0x0E00, 16});    // dry contacts
        b.append({0x0F00, 2});     // external devices
        b.append({0x1200, 8});     // external ammeters
        b.append({0x1300, 977});   // BMS
        b.append({0x1700, 900});   // rectifier modules, second block
        return b;
    }();
    return list;
}

bool Input_Registers::is_mapped(int start, int count) const
{
    // start + count may reach but not pass 0x10000; an empty run inside the space counts as
    // mapped.
    if (start < 0 || count < 0 || start + count > mapped.size())
        return false;
    for (int a = start; a < start + count; ++a)
        if (!mapped[a])
            return false;
    return true;
}

quint16 Input_Registers::value(int address) const
{
    // Out-of-range addresses read 0 instead of failing.
    return address >= 0 && address < values.size() ? values[address] : 0;
}

bool Input_Registers::set(int address, quint16 value)
{
    if (!is_mapped(address, 1))
        return false;
    values[address] = value;
    return true;
}
