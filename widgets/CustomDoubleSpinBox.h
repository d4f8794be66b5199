#pragma once

#include <QDoubleSpinBox>

class QWheelEvent;

// A QDoubleSpinBox that never reacts to the mouse wheel: the wheel scrolls the form around it instead of
// silently changing a controller setting.
class CustomDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit CustomDoubleSpinBox(QWidget *parent = nullptr);
    ~CustomDoubleSpinBox() override;

protected:
    void wheelEvent(QWheelEvent *event) override;
};
