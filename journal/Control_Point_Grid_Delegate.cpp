/*
 * Lays out and paints a row's Control_Point_Grid inside one table cell. row_geometry caches, per
 * row, the column and row positions that geometry derives from the style's layout margins and
 * spacing and from the cell font. sizeHint returns the cached total size and paint draws each cell
 * at the cached positions, so the two agree. The cache is emptied when the model resets or the
 * font changes.
 */
#include "journal/Control_Point_Grid_Delegate.h"

#include "journal/Control_Point_Grid.h"
#include "journal/Control_Points_Table_Model.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace {

QStyle *style_of(const QStyleOptionViewItem &option)
{
    // Without a widget the application's style is used, so metrics still come from a style.
    return option.widget ? option.widget->style() : QApplication::style();
}

int layout_spacing(const QStyleOptionViewItem &option, QStyle::PixelMetric metric,
                   Qt::Orientation orientation)
{
    QStyle *style = style_of(option);
    const int spacing = style->pixelMetric(metric, nullptr, option.widget);
    // A negative pixel metric means the style gives its spacing per pair of controls, so the
    // label-to-label spacing is asked for instead.
    return spacing >= 0 ? spacing
                        : style->layoutSpacing(QSizePolicy::Label, QSizePolicy::Label,
                                               orientation, nullptr, option.widget);
}

bool framed(Control_Point_Grid::Kind kind)
{
    return kind != Control_Point_Grid::Kind::Name;
}

// a framed label asks for an "x" more than its text and its one-pixel frame, and draws its text
// half an "x" inside the frame
int indent(const QFontMetrics &metrics)
{
    return metrics.horizontalAdvance(QLatin1Char('x')) / 2;
}

QSize cell_size(const Control_Point_Grid::Cell &cell, const QFontMetrics &metrics)
{
    const int text = metrics.horizontalAdvance(cell.text);
    if (!framed(cell.kind))
        return QSize(text, metrics.height());
    // A framed cell adds one x for its indent and 2 pixels for a one-pixel frame on each side; its
    // height gets the frame's 2 pixels as well.
    return QSize(text + metrics.horizontalAdvance(QLatin1Char('x')) + 2, metrics.height() + 2);
}

}

Control_Point_Grid_Delegate::Control_Point_Grid_Delegate(const Control_Points_Table_Model *model,
                                                         QObject *parent)
    : QStyledItemDelegate(parent), model(model)
{
    // A reset brings new grids under the same row numbers, so every cached geometry is dropped.
    connect(model, &QAbstractItemModel::modelReset, this, [this]() { geometries.clear(); });
}

const Control_Point_Grid_Delegate::Geometry &
Control_Point_Grid_Delegate::row_geometry(int row, const QStyleOptionViewItem &option) const
{
    // Widths depend on the font, so a different font invalidates the geometry of all rows.
    if (option.font != geometry_font) {
        geometries.clear();
        geometry_font = option.font;
    }
    auto at = geometries.find(row);
    if (at == geometries.end())
        at = geometries.insert(row, geometry(*model->grid(row), option));
    return *at;
}

Control_Point_Grid_Delegate::Geometry
Control_Point_Grid_Delegate::geometry(const Control_Point_Grid &grid,
                                      const QStyleOptionViewItem &option) const
{
    QStyle *style = style_of(option);
    const int left = style->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, option.widget);
    const int top = style->pixelMetric(QStyle::PM_LayoutTopMargin, nullptr, option.widget);
    const int right = style->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, option.widget);
    const int bottom = style->pixelMetric(QStyle::PM_LayoutBottomMargin, nullptr, option.widget);
    const int h_spacing =
        layout_spacing(option, QStyle::PM_LayoutHorizontalSpacing, Qt::Horizontal);
    const int v_spacing = layout_spacing(option, QStyle::PM_LayoutVerticalSpacing, Qt::Vertical);

    Geometry g;
    g.column_width.assign(size_t(Control_Point_Grid::columns), 0);
    g.row_height.assign(size_t(Control_Point_Grid::rows), 0);
    // First pass: every cell raises its row's height, but only single-column cells set column
    // widths, so a header spanning two columns cannot inflate either of them on its own.
    for (const Control_Point_Grid::Cell &cell : grid.cells()) {
        const QSize size = cell_size(cell, option.fontMetrics);
        int &height = g.row_height[size_t(cell.row)];
        height = std::max(height, size.height());
        if (cell.span == 1) {
            int &width = g.column_width[size_t(cell.column)];
            width = std::max(width, size.width());
        }
    }
    // a cell over several columns widens the last of them as far as it needs
    for (const Control_Point_Grid::Cell &cell : grid.cells()) {
        if (cell.span == 1)
            continue;
        // Example: a two-column header needing 50 over columns of 20 and 15 with spacing 6 has 41
        // across, so the second column grows by 9 to 24.
        int across = h_spacing * (cell.span - 1);
        for (int c = cell.column; c < cell.column + cell.span; ++c)
            across += g.column_width[size_t(c)];
        const int need = cell_size(cell, option.fontMetrics).width();
        if (need > across)
            g.column_width[size_t(cell.column + cell.span - 1)] += need - across;
    }
    // Positions accumulate from the left margin, each column followed by one spacing.
    int x = left;
    for (int width : g.column_width) {
        g.column_x.push_back(x);
        x += width + h_spacing;
    }
    int y = top;
    for (int height : g.row_height) {
        g.row_y.push_back(y);
        y += height + v_spacing;
    }
    // The spacing after the last column and the last row is taken back, and the right and bottom
    // margins are added.
    g.size = QSize(x - h_spacing + right, y - v_spacing + bottom);
    return g;
}

void Control_Point_Grid_Delegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    const Control_Point_Grid *grid = index.column() == Control_Points_Table_Model::grid_column
                                         ? model->grid(index.row())
                                         : nullptr;
    if (!grid) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    // initStyleOption supplies this index's font, which both the cached geometry and the drawn
    // text must use.
    initStyleOption(&opt, index);
    const Geometry &g = row_geometry(index.row(), opt);
    const QPalette &palette = opt.palette;
    QRect visible = opt.rect;
    // Only the part inside the scroll area's viewport matters; cells of the wide grid outside it
    // are skipped.
    if (const auto *area = qobject_cast<const QAbstractScrollArea *>(opt.widget))
        visible &= area->viewport()->rect();

    painter->save();
    painter->setClipRect(opt.rect);
    painter->fillRect(opt.rect, palette.color(QPalette::Window));
    painter->setFont(opt.font);
    const QPoint origin = opt.rect.topLeft();
    const int text_indent = indent(opt.fontMetrics);
    for (const Control_Point_Grid::Cell &cell : grid->cells()) {
        const int last = cell.column + cell.span - 1;
        // The rectangle runs from the first column's left edge to the right edge of its last
        // column, taking in the spacing between them.
        const QRect r(origin.x() + g.column_x[size_t(cell.column)],
                      origin.y() + g.row_y[size_t(cell.row)],
                      g.column_x[size_t(last)] + g.column_width[size_t(last)]
                          - g.column_x[size_t(cell.column)],
                      g.row_height[size_t(cell.row)]);
        if (!r.intersects(visible))
            continue;
        QRect text_rect = r;
        if (framed(cell.kind)) {
            const QString colour = Control_Point_Grid::colour(cell.kind);
            painter->fillRect(r, colour.isEmpty() ? palette.color(QPalette::Base) : QColor(colour));
            painter->setPen(palette.color(QPalette::WindowText));
            // Shrinking by one pixel keeps the frame's right and bottom lines inside r.
            painter->drawRect(r.adjusted(0, 0, -1, -1));
            // Text starts inside the frame plus half an x, within the width that cell_size
            // reserved.
            text_rect = r.adjusted(1 + text_indent, 1, -1, -1);
        }
        painter->setPen(palette.color(QPalette::WindowText));
        painter->drawText(text_rect, Qt::AlignLeft | Qt::AlignVCenter, cell.text);
    }
    painter->restore();
}

QSize Control_Point_Grid_Delegate::sizeHint(const QStyleOptionViewItem &option,
                                            const QModelIndex &index) const
{
    const Control_Point_Grid *grid = index.column() == Control_Points_Table_Model::grid_column
                                         ? model->grid(index.row())
                                         : nullptr;
    if (!grid)
        return QStyledItemDelegate::sizeHint(option, index);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    return row_geometry(index.row(), opt).size;
}
