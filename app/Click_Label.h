#pragma once

#include <QLabel>

class QMouseEvent;

// The caption of a Tool_Bar_Button_With_Icon: a left press clicks its owner (its parent).
class Click_Label : public QLabel
{
    Q_OBJECT
public:
    explicit Click_Label(QWidget *parent = nullptr);
    ~Click_Label() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
