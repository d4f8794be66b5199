#pragma once

#include <QWidget>

class Control_Point_Block;
class Control_Points;

// The monoblock values of battery groups 1 to 4 at one control point: a grid of framed labels,
// "Блок 1" to "Блок 30" across, the units below them, one row a group with its capacity and the
// voltage and temperature of each monoblock. A group whose bit of the point's group mask is clear
// shows only its name. The colours come from one style sheet on the grid.
class Control_Point_Grid : public QWidget
{
    Q_OBJECT
public:
    static constexpr int shown_groups = 4;

    Control_Point_Grid(const Control_Points &points, int point, QWidget *parent = nullptr);
    ~Control_Point_Grid() override;

    // the text of the label at a grid cell; empty where there is none
    QString cell_text(int row, int column) const;
};
