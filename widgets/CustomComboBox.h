#pragma once

#include <QComboBox>

class QWheelEvent;

// A QComboBox that never reacts to the mouse wheel: the wheel scrolls the form around it instead of
// silently changing a controller setting.
class CustomComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit CustomComboBox(QWidget *parent = nullptr);
    ~CustomComboBox() override;

protected:
    void wheelEvent(QWheelEvent *event) override;
};
