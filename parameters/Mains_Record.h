#pragma once

#include <QByteArray>

#include <array>

// Block 3072, 7 registers: voltage (whole volts) and state of the phases L1, L2, L3 in turn
// (state 0 normal, 1 and 2 alarm, 3 error), then one register kept as read.
struct Mains_Record
{
    static constexpr int register_count = 7;
    static constexpr int phase_count = 3;

    std::array<quint16, phase_count> voltage{};
    std::array<quint16, phase_count> state{};
    quint16 register_6 = 0;

    static Mains_Record decode(const QByteArray &data);
};
