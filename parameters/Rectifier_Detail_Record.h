#pragma once

#include <QByteArray>

#include <array>

// Block 0x1700, 900 registers: per rectifier module its identifier (32 bits), AC input voltage
// (whole volts), input current (0.01 A) and temperature (whole degrees, unsigned).
struct Rectifier_Detail_Record
{
    static constexpr int module_count = 180;
    static constexpr int register_count = 5 * module_count;

    struct Module
    {
        quint32 id = 0;
        quint16 ac_voltage = 0;
        quint16 input_current = 0;
        quint16 temperature = 0;

        bool operator==(const Module &o) const
        {
            return id == o.id && ac_voltage == o.ac_voltage && input_current == o.input_current
                   && temperature == o.temperature;
        }
        bool operator!=(const Module &o) const { return !(*this == o); }
    };

    std::array<Module, module_count> modules{};

    static Rectifier_Detail_Record decode(const QByteArray &data);
};
