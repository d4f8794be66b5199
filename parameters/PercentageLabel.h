#pragma once

#include <QColor>
#include <QLabel>

class QPaintEvent;

// A label that paints a bar of value percent of its width from its left edge over the lower
// three quarters of its height, under its own content.
class PercentageLabel : public QLabel
{
    Q_OBJECT
public:
    explicit PercentageLabel(QWidget *parent = nullptr);
    ~PercentageLabel() override;

    // kept within 0..100; repaints when it changes
    void set_value(int new_value);
    // used from the next repaint on
    void set_color(const QColor &new_color);

    // the bar of a label of width x height at value (0..100); empty for 0
    static QRect bar(int width, int height, int value);

    int value = 0;
    QColor color = QColor(0, 255, 0);

protected:
    void paintEvent(QPaintEvent *event) override;
};
