/*
 * A label that draws a coloured bar of value percent under its text, repainting only when the
 * clamped value changes.
 */
#include "parameters/PercentageLabel.h"

#include <QPainter>

#include <algorithm>

PercentageLabel::PercentageLabel(QWidget *parent) : QLabel(parent) {}

PercentageLabel::~PercentageLabel() = default;

void PercentageLabel::set_value(int new_value)
{
    // For example, 150 is stored as 100 and -5 as 0. Setting the value already held skips the
    // repaint.
    const int v = std::max(0, std::min(100, new_value));
    if (v == value)
        return;
    value = v;
    update();
}

void PercentageLabel::set_color(const QColor &new_color)
{
    // No update() here, so the new colour shows only at the next repaint for whatever reason.
    color = new_color;
}

QRect PercentageLabel::bar(int width, int height, int value)
{
    const int v = std::max(0, std::min(100, value));
    // For example, width 200, height 20 and value 30 give a bar at x 0, y 5, 60 wide and 15 high.
    // Value 0 gives width 0, an empty rect.
    return QRect(0, height / 4, width * v / 100, height - height / 4);
}

void PercentageLabel::paintEvent(QPaintEvent *event)
{
    {
        // The painter is scoped so it ends before QLabel paints its text over the bar.
        QPainter painter(this);
        const QRect r = bar(width(), height(), value);
        if (!r.isEmpty())
            painter.fillRect(r, color);
    }
    QLabel::paintEvent(event);
}
