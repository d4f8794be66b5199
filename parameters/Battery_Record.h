#pragma once

#include <QByteArray>

#include <array>

// Block 768, 35 registers: battery current (0.001 A, 32 bits signed), battery state (0 to 9),
// then eight groups of voltage (0.01 V), current (0.001 A, 32 bits signed) and state bits.
struct Battery_Record
{
    static constexpr int register_count = 35;
    static constexpr int group_count = 8;

    struct Group
    {
        quint16 voltage = 0;
        qint32 current = 0;
        quint16 state = 0;
    };

    qint32 current = 0;
    quint16 state = 0;
    std::array<Group, group_count> groups{};

    static Battery_Record decode(const QByteArray &data);
};
