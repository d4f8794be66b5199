/*
 * Paints alternating row stripes behind its row widgets, using the colours that restripe()
 * computes.
 */
#include "settings/Striped_Rows_Widget.h"

#include <QPaintEvent>
#include <QPainter>

Striped_Rows_Widget::Striped_Rows_Widget(QWidget *parent) : QWidget(parent) {}

Striped_Rows_Widget::~Striped_Rows_Widget() = default;

void Striped_Rows_Widget::restripe()
{
    grey_rows.resize(rows.size());
    int k = 0;
    for (int r = 0; r < rows.size(); ++r) {
        if (rows.at(r)->isHidden())
            continue;
        // Hidden rows are skipped without advancing k. Example: with row 1 hidden, shown rows 0
        // and 2 get grey and white.
        grey_rows[r] = k % 2 == 0;
        ++k;
    }
    update();
}

void Striped_Rows_Widget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    // Both sizes bound the loop, because rows may change after the last restripe().
    for (int r = 0; r < rows.size() && r < grey_rows.size(); ++r) {
        const QWidget *row = rows.at(r);
        if (row->isHidden())
            continue;
        const QRect band(0, row->y(), width(), row->height());
        if (band.intersects(area))
            painter.fillRect(band, grey_rows.at(r) ? grey_colour() : white_colour());
    }
}
