#pragma once

#include <QByteArray>

#include <array>

// Block 4864, 977 registers: the number of BMS units present, then 16 unit records of 61
// registers each.
struct Bms_Record
{
    static constexpr int unit_count = 16;
    static constexpr int unit_registers = 61;
    static constexpr int cell_count = 16;
    static constexpr int register_count = 1 + unit_count * unit_registers;

    struct Unit
    {
        quint16 voltage = 0;             // 0.01 V
        qint16 current = 0;              // 0.01 A
        quint16 status = 0;              // index of the status texts
        quint16 state = 0;               // index of the state texts
        qint16 temperature_1 = 0;        // whole degrees
        qint16 temperature_2 = 0;
        quint16 capacity = 0;            // 0.01 Ah
        quint16 remaining_capacity = 0;  // 0.01 Ah
        quint16 cycles = 0;
        quint16 cell_count = 0;          // cell columns shown
        quint16 cell_voltage_min = 0;    // 0.001 V
        quint16 cell_voltage_max = 0;
        quint16 cell_voltage_spread = 0;
        std::array<quint16, Bms_Record::cell_count> cell_voltage{};  // 0.001 V
        std::array<quint16, Bms_Record::cell_count> cell_value_2{};
        std::array<quint16, Bms_Record::cell_count> cell_status{};   // 0 normal

        bool operator==(const Unit &o) const;
        bool operator!=(const Unit &o) const { return !(*this == o); }
    };

    quint16 present = 0;  // units present, as the controller reports it
    std::array<Unit, unit_count> units{};

    static Bms_Record decode(const QByteArray &data);
};
