#pragma once

#include <QWidget>

class QPushButton;

// Settings tab "События": the alarm masks.
class Accident_Masks_Widget : public QWidget
{
    Q_OBJECT
public:
    explicit Accident_Masks_Widget(QWidget *parent = nullptr);
    ~Accident_Masks_Widget() override;

    QPushButton *revert_button = nullptr; // "Отменить"
};
