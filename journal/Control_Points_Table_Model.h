#pragma once

#include "journal/Control_Point_Grid.h"
#include "journal/Control_Points.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

// The control-point table of the standard tests window: a row a point, six value columns and a
// seventh with the point's monoblock grid (Control_Point_Grid), which a delegate draws. The
// rows: up to the first point not in use, or 22 (the rows after the last point read empty).
class Control_Points_Table_Model : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int column_count = 7;
    static constexpr int grid_column = 6;

    explicit Control_Points_Table_Model(QObject *parent = nullptr);
    ~Control_Points_Table_Model() override;

    // the points of one test; without grids (over SNMP) the seventh column stays empty
    void show_points(const Control_Points &points, qint16 time_zone, bool with_grids);
    // no rows; the headers stay
    void clear();

    // the grid of a row; nullptr where there is none
    const Control_Point_Grid *grid(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QStringList headers;
    QVector<QStringList> texts;          // the six value texts of each point shown
    QVector<Control_Point_Grid> grids;   // the grid of each point shown (none over SNMP)
    int rows = 0;
};
