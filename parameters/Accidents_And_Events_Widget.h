#pragma once

#include <QWidget>

class Accidents_Widget;
class QTabWidget;

// Page 2 of the main window: the active alarms and the signal relays.
class Accidents_And_Events_Widget : public QWidget
{
    Q_OBJECT
public:
    explicit Accidents_And_Events_Widget(QWidget *parent = nullptr);
    ~Accidents_And_Events_Widget() override;

    // rows of the active-alarm table; alarms are present when it is not 0
    int active_alarm_rows() const;

    QTabWidget *tabs = nullptr;
    Accidents_Widget *accidents_widget = nullptr;
    int relay_count = 0;
};
