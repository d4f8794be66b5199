#pragma once

#include <QWidget>

class QPushButton;

// Monitoring tab "Общее": the controller's own network and access settings.
class General_Monitoring : public QWidget
{
    Q_OBJECT
public:
    explicit General_Monitoring(QWidget *parent = nullptr);
    ~General_Monitoring() override;

    QPushButton *revert_button = nullptr; // "Отменить"
};
