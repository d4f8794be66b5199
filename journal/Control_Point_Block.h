#pragma once

#include <QByteArray>

#include <array>

// One battery group at one control point of a standard test: 63 big-endian registers, the
// group's capacity, then voltage and temperature of each of its 30 monoblocks in turn.
struct Control_Point_Block
{
    static constexpr int size = 126;
    static constexpr int monoblocks = 30;
    static constexpr quint32 no_capacity = 0xFFFFFFFF;
    static constexpr quint16 no_voltage = 0xFFFF;
    static constexpr qint16 no_temperature = 0x7FFF;

    qint16 block_state = 0;
    quint32 group_capacity = 0;                       // 0.001 Ah
    std::array<quint16, monoblocks> block_voltage{};    // 0.001 V
    std::array<qint16, monoblocks> block_temperature{}; // 0.1 degC

    // fields past the end of bytes read 0
    static Control_Point_Block decode(const QByteArray &bytes);
    QByteArray encode() const;
};
