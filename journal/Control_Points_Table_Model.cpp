/*
 * Turns a read Control_Points into row texts and grids for the table. show_points and clear
 * replace everything inside one model reset, which is also when the grid delegate drops its cached
 * sizes.
 */
#include "journal/Control_Points_Table_Model.h"

#include "journal/Test_Files.h"
#include "journal/Test_Texts.h"

Control_Points_Table_Model::Control_Points_Table_Model(QObject *parent)
    : QAbstractTableModel(parent),
      // the headers before the first points; the points bring their own
      headers{QStringLiteral("Время точки"), QStringLiteral("Время от начала теста, c"),
              QStringLiteral("Емкость, Ач"), QStringLiteral("Напряжение, В"),
              QStringLiteral("Температура, С"), QStringLiteral("Ток, А"), QString()}
{
}

Control_Points_Table_Model::~Control_Points_Table_Model() = default;

void Control_Points_Table_Model::show_points(const Control_Points &points, qint16 time_zone,
                                             bool with_grids)
{
    beginResetModel();
    // Once points are shown the headers change: the first becomes "Время", and the second wraps
    // onto two lines.
    headers = QStringList{QStringLiteral("Время"), QStringLiteral("Время от\nначала теста, c"),
                          QStringLiteral("Емкость, Ач"), QStringLiteral("Напряжение, В"),
                          QStringLiteral("Температура, С"), QStringLiteral("Ток, А"), QString()};
    const int shown = points.shown_count();
    // If a point among those read is not in use, the rows stop before it. Otherwise
    // Test_Files::groups rows are shown even when fewer points were read, and the extra rows stay
    // empty; an empty points list gives that many empty rows.
    rows = shown < points.points.size() ? shown : Test_Files::groups;
    texts.clear();
    grids.clear();
    for (int i = 0; i < shown && i < rows; ++i) {
        const Test_Info_Record &point = points.points.at(i);
        texts.append(QStringList{Test_Texts::point_time_text(point, time_zone),
                                 Test_Texts::point_seconds_text(point),
                                 Test_Texts::point_capacity_text(point),
                                 Test_Texts::voltage_text(point.end_voltage),
                                 Test_Texts::point_temperature_text(point),
                                 Test_Texts::current_text(point.mean_current)});
        // Without grids the grid list stays empty, so grid returns nullptr and the delegate paints
        // the seventh column as a plain cell.
        if (with_grids)
            grids.append(Control_Point_Grid(points, i));
    }
    endResetModel();
}

void Control_Points_Table_Model::clear()
{
    beginResetModel();
    rows = 0;
    texts.clear();
    grids.clear();
    endResetModel();
}

const Control_Point_Grid *Control_Points_Table_Model::grid(int row) const
{
    return row >= 0 && row < grids.size() ? &grids.at(row) : nullptr;
}

int Control_Points_Table_Model::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows;
}

int Control_Points_Table_Model::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : column_count;
}

QVariant Control_Points_Table_Model::data(const QModelIndex &index, int role) const
{
    // Rows past the texts, and the grid column, give nothing; the delegate paints the grid from
    // grid, not from data.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= texts.size()
        || index.column() >= grid_column)
        return QVariant();
    return texts.at(index.row()).at(index.column());
}

QVariant Control_Points_Table_Model::headerData(int section, Qt::Orientation orientation,
                                                int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    return section >= 0 && section < headers.size() ? QVariant(headers.at(section)) : QVariant();
}
