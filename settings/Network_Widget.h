#pragma once

#include <QWidget>

class QPushButton;

// Settings tab "Сеть": the mains.
class Network_Widget : public QWidget
{
    Q_OBJECT
public:
    explicit Network_Widget(QWidget *parent = nullptr);
    ~Network_Widget() override;

    QPushButton *revert_button = nullptr; // "Отменить"
};
