#pragma once

#include <QWidget>

class QPushButton;

// Settings tab "Температура".
class Temperature_Widget : public QWidget
{
    Q_OBJECT
public:
    explicit Temperature_Widget(QWidget *parent = nullptr);
    ~Temperature_Widget() override;

    QPushButton *revert_button = nullptr; // "Отменить"
};
