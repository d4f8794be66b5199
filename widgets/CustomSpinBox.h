#pragma once

#include <QSpinBox>

class QWheelEvent;

// A QSpinBox that never reacts to the mouse wheel: the wheel scrolls the form around it instead of
// silently changing a controller setting.
class CustomSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit CustomSpinBox(QWidget *parent = nullptr);
    ~CustomSpinBox() override;

protected:
    void wheelEvent(QWheelEvent *event) override;
};
