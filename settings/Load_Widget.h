#pragma once

#include <QWidget>

class QPushButton;

// Settings tab "Нагрузка".
class Load_Widget : public QWidget
{
    Q_OBJECT
public:
    explicit Load_Widget(QWidget *parent = nullptr);
    ~Load_Widget() override;

    QPushButton *revert_button = nullptr; // "Отменить"
};
