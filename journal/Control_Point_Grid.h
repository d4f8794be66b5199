#pragma once

#include "journal/Control_Point_Block.h"

#include <QString>
#include <QVector>

struct Control_Points;

// The monoblock values of battery groups 1 to 4 at one control point, as a grid of cells: row 0
// "Блок 1" to "Блок 30" across (each over two columns), row 1 the units, then one row a group
// with its name, its capacity and the voltage and temperature of each monoblock. A group whose
// bit of the point's group mask is clear shows only its name. The table draws it in one cell.
class Control_Point_Grid
{
public:
    static constexpr int shown_groups = 4;
    static constexpr int rows = 2 + shown_groups;
    static constexpr int columns = 2 + 2 * Control_Point_Block::monoblocks;

    // Name: the group names, unframed; Framed: framed without a colour ("Ач", the capacities);
    // the others framed in their colour
    enum class Kind { Name, Framed, Block, Volt, Temp };

    struct Cell
    {
        int row = 0;
        int column = 0;
        int span = 1;  // columns
        Kind kind = Kind::Framed;
        QString text;
    };

    Control_Point_Grid() = default;
    Control_Point_Grid(const Control_Points &points, int point);

    // every cell that shows something, row by row
    const QVector<Cell> &cells() const { return grid_cells; }
    // the text of the cell over a grid position; empty where there is none
    QString cell_text(int row, int column) const;

    // the colour of a kind's background; empty for Name and Framed
    static QString colour(Kind kind);

private:
    QVector<Cell> grid_cells;
};
