#pragma once

#include <QByteArray>

#include <array>

// Block 512, 56 registers: load voltage (0.01 V), load current (0.001 A, 32 bits unsigned), load
// state (0 normal, 1 thermal compensation, 2 voltage low, 3 voltage high, 4 fault) and the
// states of load protection devices QH1..QH52 (0 normal, 1 to 3 alarm colours).
struct Load_Record
{
    static constexpr int register_count = 56;
    static constexpr int breaker_count = 52;

    quint16 voltage = 0;
    quint32 current = 0;
    quint16 state = 0;
    std::array<quint16, breaker_count> breaker_states{};

    static Load_Record decode(const QByteArray &data);
};
