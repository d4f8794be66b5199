#pragma once

#include <QWidget>

class CustomSpinBox;
class QPushButton;

// Settings tab "АБ": the battery.
class AB_Widget : public QWidget
{
    Q_OBJECT
public:
    explicit AB_Widget(QWidget *parent = nullptr);
    ~AB_Widget() override;

    CustomSpinBox *element_count_spin = nullptr; // "2В элементов в группе, В"
    QPushButton *revert_button = nullptr;        // "Отменить"
};
