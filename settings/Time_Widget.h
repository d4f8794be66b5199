#pragma once

#include <QWidget>

// The date-and-time page (page 7 of the main window).
class Time_Widget : public QWidget
{
    Q_OBJECT
public:
    explicit Time_Widget(QWidget *parent = nullptr);
    ~Time_Widget() override;
};
