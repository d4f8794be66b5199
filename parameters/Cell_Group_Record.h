#pragma once

#include <QByteArray>

#include <array>

// One battery group's 30 monitored cells: 90 big-endian registers, cell after cell (voltage in
// 0.01 V, temperature in 0.1 degC signed, state code).
struct Cell_Group_Record
{
    static constexpr int cell_count = 30;
    static constexpr int register_count = 3 * cell_count;

    std::array<quint16, cell_count> voltage{};
    std::array<qint16, cell_count> temperature{};
    std::array<quint16, cell_count> state{};

    // registers beyond the end of data read 0
    static Cell_Group_Record decode(const QByteArray &data);
};
