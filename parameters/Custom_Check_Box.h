#pragma once

#include <QCheckBox>

class QMouseEvent;

// A contactor hand-control switch: a left press first emits click_signal() and then inverts the
// box; other buttons do nothing. The box never shows a pressed state and never emits clicked().
class Custom_Check_Box : public QCheckBox
{
    Q_OBJECT
public:
    explicit Custom_Check_Box(QWidget *parent = nullptr);
    ~Custom_Check_Box() override;

signals:
    void click_signal();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
