#pragma once

#include <QByteArray>

#include <array>

// Block 3328, 5 registers of 0.1 degree, signed: T1, mean T1, kept, T2, kept.
struct Temperature_Record
{
    static constexpr int register_count = 5;

    std::array<qint16, register_count> registers{};

    qint16 t1() const { return registers[0]; }
    qint16 t1_mean() const { return registers[1]; }
    qint16 t2() const { return registers[3]; }

    static Temperature_Record decode(const QByteArray &data);
};
