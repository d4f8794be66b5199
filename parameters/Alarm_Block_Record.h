#pragma once

#include "parameters/Alarm_Bit_Set.h"

#include <QByteArray>

#include <array>

// Block 256, 34 registers: six header words nothing uses, then the live alarm bit set.
struct Alarm_Block_Record
{
    static constexpr int register_count = 34;

    std::array<qint16, 6> header_words{};
    Alarm_Bit_Set live;

    static Alarm_Block_Record decode(const QByteArray &data);
};
