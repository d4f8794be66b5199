#pragma once

#include <QWidget>

class CustomComboBox;
class QPushButton;

// Settings tab "Контакторы".
class Contactors_Widget : public QWidget
{
    Q_OBJECT
public:
    explicit Contactors_Widget(QWidget *parent = nullptr);
    ~Contactors_Widget() override;

    CustomComboBox *mode_combo = nullptr; // contactor control: "Автоматический", "Ручной"
    QPushButton *revert_button = nullptr; // "Отменить"
};
