#pragma once

#include <QByteArray>

#include <array>

// Block 0x0900, 540 registers: per rectifier module output voltage (0.01 V), output current
// (0.01 A) and state code (0 to 10).
struct Rectifier_Record
{
    static constexpr int module_count = 180;
    static constexpr int register_count = 3 * module_count;

    struct Module
    {
        quint16 voltage = 0;
        quint16 current = 0;
        quint16 state = 0;

        bool operator==(const Module &o) const
        {
            return voltage == o.voltage && current == o.current && state == o.state;
        }
        bool operator!=(const Module &o) const { return !(*this == o); }
    };

    std::array<Module, module_count> modules{};

    static Rectifier_Record decode(const QByteArray &data);
};
