/*
 * Builds the cell list of one point's monoblock grid once, at construction, so cells and cell_text
 * only read it back. Column 0 holds the group names and column 1 the capacities. Monoblock k takes
 * columns 2 + 2k (voltage) and 3 + 2k (temperature), so monoblock 30 ends at column 61.
 */
#include "journal/Control_Point_Grid.h"

#include "journal/Control_Points.h"
#include "journal/Test_Texts.h"

Control_Point_Grid::Control_Point_Grid(const Control_Points &points, int point)
{
    const auto add = [this](int row, int column, Kind kind, const QString &text, int span = 1) {
        grid_cells.append(Cell{row, column, span, kind, text});
    };
    const int monoblocks = Control_Point_Block::monoblocks;
    for (int k = 0; k < monoblocks; ++k)
        add(0, 2 + 2 * k, Kind::Block, QStringLiteral("Блок %1").arg(k + 1), 2);
    add(1, 1, Kind::Framed, QStringLiteral("Ач"));
    for (int k = 0; k < monoblocks; ++k) {
        add(1, 2 + 2 * k, Kind::Volt, QStringLiteral("В"));
        add(1, 3 + 2 * k, Kind::Temp, QStringLiteral("°C"));
    }
    // A point index past the points read gives mask 0, so every group row shows only its name.
    const quint16 mask = point < points.points.size() ? points.points.at(point).group_mask : 0;
    for (int g = 0; g < shown_groups; ++g) {
        add(2 + g, 0, Kind::Name, QStringLiteral("Группа %1").arg(g + 1));
        const Control_Point_Block *b = points.block(point, g);
        // The row needs both bit g of the mask ((mask >> g) & 1) and a read block; otherwise it
        // keeps just its name cell.
        if (!(mask >> g & 1) || !b)
            continue;
        add(2 + g, 1, Kind::Framed, Test_Texts::group_capacity_text(b->group_capacity));
        for (int k = 0; k < monoblocks; ++k) {
            add(2 + g, 2 + 2 * k, Kind::Volt, Test_Texts::monoblock_voltage_text(b->block_voltage[k]));
            add(2 + g, 3 + 2 * k, Kind::Temp,
                Test_Texts::monoblock_temperature_text(b->block_temperature[k]));
        }
    }
}

QString Control_Point_Grid::cell_text(int row, int column) const
{
    for (const Cell &cell : grid_cells) {
        // The first cell covering the column wins, so a two-column block header answers for both
        // of its columns.
        if (cell.row == row && column >= cell.column && column < cell.column + cell.span)
            return cell.text;
    }
    return QString();
}

QString Control_Point_Grid::colour(Kind kind)
{
    switch (kind) {
    case Kind::Block:
        return QStringLiteral("#d1d2c5");
    case Kind::Volt:
        return QStringLiteral("#c8dce6");
    case Kind::Temp:
        return QStringLiteral("#c8e6d2");
    case Kind::Name:
    case Kind::Framed:
        break;
    }
    return QString();
}
