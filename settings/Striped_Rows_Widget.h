#pragma once

#include <QVector>
#include <QWidget>

// The body of a long table of row widgets. It paints the stripes behind its rows itself, so that
// recolouring the rows after a filter is one repaint instead of restyling every row's widgets:
// the k-th shown row is grey for even k, white for odd k.
class Striped_Rows_Widget : public QWidget
{
    Q_OBJECT
public:
    explicit Striped_Rows_Widget(QWidget *parent = nullptr);
    ~Striped_Rows_Widget() override;

    static QColor grey_colour() { return QColor(Qt::lightGray); }
    static QColor white_colour() { return QColor(Qt::white); }

    // the striped rows, children of this widget, in table order
    QVector<QWidget *> rows;
    // renews the colours from which rows are shown now
    void restripe();
    // the colour of row r as last striped (a hidden row keeps the one it had)
    bool grey_row(int r) const { return r >= 0 && r < grey_rows.size() && grey_rows.at(r); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVector<bool> grey_rows;
};
