#pragma once

#include <QByteArray>

#include <array>

// Block 2048, 4 registers: the states of BLVD, LLVD1, LLVD2, LLVD3; bit 0 set = closed.
struct Contactor_Record
{
    static constexpr int register_count = 4;
    static constexpr int contactor_count = 4;

    std::array<quint16, contactor_count> states{};
    bool valid = false;  // read from the controller at least once

    static Contactor_Record decode(const QByteArray &data);

    bool closed(int k) const
    {
        return k >= 0 && k < contactor_count && (states[size_t(k)] & 1u);
    }
    // Contactor_Hand_Mask of the states: bit k set when contactor k is closed
    quint16 closed_mask() const;
};
