#pragma once

#include <QWidget>

class QPushButton;

// Settings tab "Общее".
class General_Settings_Widget : public QWidget
{
    Q_OBJECT
public:
    explicit General_Settings_Widget(QWidget *parent = nullptr);
    ~General_Settings_Widget() override;

    QPushButton *revert_button = nullptr; // "Отменить"
};
