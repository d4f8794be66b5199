#pragma once

#include <QDateTime>
#include <QString>
#include <QWidget>

class Process_Worker_Thread;
class QCalendarWidget;
class QDate;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QPushButton;
class QTimeEdit;
class QTimer;

// The date-and-time page (page 7 of the main window): the controller's clock, read-only, and the
// editors from which "Установить" sets it. Over USB the page sends the clock itself (dravex
// set_date_time, a guarded write of five registers at 0x4100) and checks the echo.
class Time_Widget : public QWidget
{
    Q_OBJECT
public:
    explicit Time_Widget(QWidget *parent = nullptr);
    ~Time_Widget() override;

    // the controller's clock in the editors' sense: the date and time of the editors taken in the
    // computer's time zone, as seconds since 1970 UTC (low 32 bits)
    quint32 editor_seconds() const;
    // "set_date_time", the six password bytes and the four bytes of seconds, high byte first
    static QStringList set_time_arguments(const QString &monitoring_password, quint32 seconds);

    // shows the controller's clock (UTC seconds) shifted by time_zone quarter hours
    void show_controller_time(quint32 controller_seconds);
    void start_set_time_request();

    Process_Worker_Thread *runner = nullptr;
    QLabel *title_label = nullptr;
    QDateTimeEdit *controller_clock = nullptr;
    QPushButton *set_from_computer_button = nullptr; // "Задать время с компьютера"
    QLabel *date_label = nullptr;
    QDateEdit *date_edit = nullptr;
    QLabel *time_label = nullptr;
    QTimeEdit *time_edit = nullptr;
    QCalendarWidget *calendar = nullptr;
    QPushButton *set_button = nullptr;               // "Установить"
    QString monitoring_password; // copied in by the main window; never logged
    QString arguments;           // the ten numbers of the last request; never logged
    QTimer *answer_timer = nullptr;
    int tick_count = 0;
    int tick_limit = 10;         // more ticks than this without a reply: give up
    qint16 time_zone = 0;        // quarter hours, from the settings image

signals:
    void finish_set_new_date_time();

public slots:
    void set_calendar_date_slot(const QDate &date);
    void set_local_time_slot();
    void set_time_slot();
    void request_finish_slot();
    void check_console_response_slot();

private:
    void release_runner();
    bool pending = false;
};
