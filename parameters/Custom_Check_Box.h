#pragma once

#include <QCheckBox>

class QKeyEvent;
class QMouseEvent;

// A contactor hand-control switch: a left press first emits click_signal() and then inverts the
// box; other buttons do nothing. The box never shows a pressed state and never emits clicked().
// Space and an accessibility tool's press or toggle take the same way as a left press (and so
// does a programmatic click(), which also emits clicked()), so a switch never flips without
// click_signal().
class Custom_Check_Box : public QCheckBox
{
    Q_OBJECT
public:
    explicit Custom_Check_Box(QWidget *parent = nullptr);
    ~Custom_Check_Box() override;

    // what a left press does: click_signal(), then the box inverts
    void press();

signals:
    void click_signal();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    // Space presses the switch at once, as a left press does, without clicked()
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    // a click by keyboard or by an accessibility tool
    void nextCheckState() override;
};
