#pragma once

#include <QFont>
#include <QHash>
#include <QStyledItemDelegate>

#include <vector>

class Control_Point_Grid;
class Control_Points_Table_Model;

// Draws the monoblock grid of a control-point row in its cell, as framed labels in a grid
// would show it: a cell a label, left-aligned text, the colours of the grid's kinds, the spacing
// and margins of the style's layouts. Other cells are drawn as usual.
class Control_Point_Grid_Delegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    Control_Point_Grid_Delegate(const Control_Points_Table_Model *model, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    // where the grid's columns and rows lie, from its top left corner
    struct Geometry
    {
        std::vector<int> column_x, column_width, row_y, row_height;
        QSize size;
    };
    Geometry geometry(const Control_Point_Grid &grid, const QStyleOptionViewItem &option) const;
    // the geometry of a row's grid, worked out once for the model's points and the font
    const Geometry &row_geometry(int row, const QStyleOptionViewItem &option) const;

    const Control_Points_Table_Model *model;
    mutable QHash<int, Geometry> geometries;
    mutable QFont geometry_font;
};
