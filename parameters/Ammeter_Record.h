#pragma once

#include <QByteArray>

#include <array>

// Block 4608, 8 registers: per distribution cabinet its current (whole amperes) and the state
// of its ammeter's link (0 = link present).
struct Ammeter_Record
{
    static constexpr int register_count = 8;
    static constexpr int cabinet_count = 4;

    std::array<quint16, cabinet_count> current{};
    std::array<quint16, cabinet_count> link{};

    static Ammeter_Record decode(const QByteArray &data);
};
