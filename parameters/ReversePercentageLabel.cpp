/*
 * Paints a right-anchored bar under a label's own content: set_value stores the value and repaints
 * only on a change, set_color waits for the next repaint, and paintEvent fills the rectangle from
 * bar before the label draws its text.
 */
#include "parameters/ReversePercentageLabel.h"

#include <QPainter>

#include <algorithm>

ReversePercentageLabel::ReversePercentageLabel(QWidget *parent) : QLabel(parent) {}

ReversePercentageLabel::~ReversePercentageLabel() = default;

void ReversePercentageLabel::set_value(int new_value)
{
    if (new_value == value)
        return;
    value = new_value;
    update();
}

void ReversePercentageLabel::set_color(const QColor &new_color)
{
    color = new_color;
}

QRect ReversePercentageLabel::bar(int width, int height, int value)
{
    // a positive value paints nothing; beyond -100 no more than the label
    const qint64 share = std::min<qint64>(100, std::max<qint64>(0, -qint64(value)));
    // Example: width 80, height 20 and value -25 give share 25, w 20 and a rectangle at x 60, y 5,
    // 20 wide and 15 high.
    const int w = int(qint64(width) * share / 100);
    return QRect(width - w, height / 4, w, height - height / 4);
}

void ReversePercentageLabel::paintEvent(QPaintEvent *event)
{
    {
        // The painter is closed before QLabel paints, so the text lands on top of the bar.
        QPainter painter(this);
        const QRect r = bar(width(), height(), value);
        if (!r.isEmpty())
            painter.fillRect(r, color);
    }
    QLabel::paintEvent(event);
}
