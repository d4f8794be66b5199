#pragma once

#include <QDateTime>
#include <QString>
#include <QWidget>

class QCalendarWidget;
class QDate;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QPushButton;
class QTimeEdit;

// The date-and-time page (page 7 of the main window): the controller's clock, read-only, and the
// editors from which "Установить" sets it. The set button's click goes to the connection mode,
// which sends the clock and emits finish_set_new_date_time() when the request has ended.
class Time_Widget : public QWidget
{
    Q_OBJECT
public:
    explicit Time_Widget(QWidget *parent = nullptr);
    ~Time_Widget() override;

    // the controller's clock in the editors' sense: the date and time of the editors taken in the
    // computer's time zone, as seconds since 1970 UTC (low 32 bits)
    quint32 editor_seconds() const;
    // the editors' time fits the controller's 32-bit clock (01.01.1970 00:00:00 to 07.02.2106
    // 06:28:15 UTC); the date editor holds only dates of that span, the first and last day may
    // still hold times outside it
    bool editor_time_fits() const;
    // true when the editors' time fits; else shows the "Ошибка" box that refuses it
    bool editor_time_accepted();

    // the first and the last second the controller's clock holds, in the computer's time zone
    static QDateTime earliest_clock();
    static QDateTime latest_clock();

    // shows the controller's clock (UTC seconds) shifted by time_zone quarter hours
    void show_controller_time(quint32 controller_seconds);

    QLabel *title_label = nullptr;
    QDateTimeEdit *controller_clock = nullptr;
    QPushButton *set_from_computer_button = nullptr; // "Задать время с компьютера"
    QLabel *date_label = nullptr;
    QDateEdit *date_edit = nullptr;
    QLabel *time_label = nullptr;
    QTimeEdit *time_edit = nullptr;
    QCalendarWidget *calendar = nullptr;
    QPushButton *set_button = nullptr;               // "Установить"
    qint16 time_zone = 0;        // quarter hours, from the settings image

signals:
    void finish_set_new_date_time();

public slots:
    void set_calendar_date_slot(const QDate &date);
    void set_local_time_slot();
};
