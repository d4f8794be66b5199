#pragma once

#include <QTableWidget>

// A table whose cells hold editors (setCellWidget). The toolkit's accessible table exposes only
// its item cells, never the editors in them; this table exposes its cell editors, row by row, as
// its accessible children, so that a screen reader reaches them and a tool can drive them. Each
// editor needs its own accessible name.
class Cell_Widget_Table : public QTableWidget
{
    Q_OBJECT
public:
    Cell_Widget_Table(int rows, int columns, QWidget *parent = nullptr);
    ~Cell_Widget_Table() override;

    // the cell editors in row order, left to right
    QList<QWidget *> cell_editors() const;
};
