#pragma once

#include <QColor>
#include <QLabel>

class QPaintEvent;

// A label that paints a bar ending at its right edge and growing leftwards: a value of -v paints
// v percent of its width (-100 and below: the whole width), over the lower three quarters of
// its height, under its own content.
class ReversePercentageLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ReversePercentageLabel(QWidget *parent = nullptr);
    ~ReversePercentageLabel() override;

    // stored as given (0 or negative); repaints when it changes
    void set_value(int new_value);
    // used from the next repaint on
    void set_color(const QColor &new_color);

    // the bar of a label of width x height at value: a normalised rectangle at the right edge
    static QRect bar(int width, int height, int value);

    int value = 0;
    QColor color = QColor(0, 255, 0);

protected:
    void paintEvent(QPaintEvent *event) override;
};
