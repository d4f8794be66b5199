/*
 * Time page: shows the controller's clock and lets the user pick a local date and time. The
 * calendar and the date editor are limited to the days the 32-bit clock reaches.
 * editor_time_fits() checks the exact second, and editor_time_accepted() adds an error dialog when
 * it fails. editor_seconds() gives the picked time as seconds since 1970 and is exact only when
 * that check passes. show_controller_time() shows a clock value shifted by the time_zone member.
 */
#include "settings/Time_Widget.h"

#include "widgets/Modal_Dialogs.h"
#include "widgets/Accessible_Names.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimeEdit>

#include <algorithm>

namespace {

QFont page_font()
{
    return QFont(QStringLiteral("MS Shell Dlg 2"), 10);
}

// the controller's clock: unsigned 32-bit seconds since 1970 UTC
constexpr qint64 last_clock_second = 0xFFFFFFFFLL;

qint64 local_seconds(const QDate &date, const QTime &time)
{
    // Drops milliseconds, so 12:00:00.750 counts as 12:00:00, and reads the date and time as local
    // time.
    const QTime whole(time.hour(), time.minute(), time.second());
    return QDateTime(date, whole, Qt::LocalTime).toSecsSinceEpoch();
}

}

Time_Widget::Time_Widget(QWidget *parent) : QWidget(parent)
{
    title_label = new QLabel(QStringLiteral("Текущее время на контроллере"));
    title_label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    controller_clock = new QDateTimeEdit;
    // The display is in UTC, so show_controller_time() applies the shown offset itself.
    controller_clock->setTimeSpec(Qt::UTC);
    controller_clock->setDisplayFormat(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    controller_clock->setReadOnly(true);
    controller_clock->setButtonSymbols(QAbstractSpinBox::NoButtons);
    controller_clock->setFocusPolicy(Qt::NoFocus);
    controller_clock->setStyleSheet(QStringLiteral("QDateTimeEdit{background-color: #b9d3b9}"));

    set_from_computer_button = new QPushButton(QStringLiteral("Задать время с компьютера"));
    date_label = new QLabel(QStringLiteral("Дата"));
    date_label->setAlignment(Qt::AlignRight | Qt::AlignCenter);
    time_label = new QLabel(QStringLiteral("Время"));
    time_label->setAlignment(Qt::AlignRight | Qt::AlignCenter);
    calendar = new QCalendarWidget;
    calendar->setGridVisible(true);
    calendar->setFixedSize(400, 300);
    calendar->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    // only the days the controller's clock reaches
    calendar->setDateRange(earliest_clock().date(), latest_clock().date());
    date_edit = new QDateEdit(calendar->selectedDate());
    // Days alone do not bound the seconds: in a zone east of UTC, the early hours of the first day
    // still fall before second 0, and editor_time_fits() rejects them.
    date_edit->setDateRange(earliest_clock().date(), latest_clock().date());
    date_edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    // Starts at the computer's current time, whose milliseconds local_seconds() drops.
    time_edit = new QTimeEdit(QTime::currentTime());
    time_edit->setDisplayFormat(QStringLiteral("hh:mm:ss"));
    set_button = new QPushButton(QStringLiteral("Установить"));
    set_button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);

    for (QWidget *w : {static_cast<QWidget *>(title_label), static_cast<QWidget *>(controller_clock),
                       static_cast<QWidget *>(set_from_computer_button), static_cast<QWidget *>(date_label),
                       static_cast<QWidget *>(date_edit), static_cast<QWidget *>(time_label),
                       static_cast<QWidget *>(time_edit), static_cast<QWidget *>(calendar),
                       static_cast<QWidget *>(set_button)})
        w->setFont(page_font());
    // 100 pixels hold the editors' text in the dialog font; wider substitutes need more
    for (QWidget *w : {static_cast<QWidget *>(date_edit), static_cast<QWidget *>(time_edit)})
        w->setFixedWidth(std::max(100, w->sizeHint().width()));

    QGridLayout *clock_box = new QGridLayout;
    clock_box->setAlignment(Qt::AlignTop);
    clock_box->addWidget(title_label, 0, 0);
    clock_box->addWidget(controller_clock, 1, 0);

    QGridLayout *editor_box = new QGridLayout;
    editor_box->setAlignment(Qt::AlignTop);
    editor_box->addWidget(set_from_computer_button, 0, 0, 1, 2);
    editor_box->addWidget(date_label, 1, 0);
    editor_box->addWidget(date_edit, 1, 1);
    editor_box->addWidget(time_label, 2, 0);
    editor_box->addWidget(time_edit, 2, 1);
    editor_box->addWidget(set_button, 3, 1);

    QGridLayout *calendar_box = new QGridLayout;
    calendar_box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    calendar_box->addWidget(calendar, 0, 0);

    QGridLayout *page = new QGridLayout(this);
    page->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    page->addLayout(clock_box, 0, 0);
    page->addLayout(editor_box, 1, 0);
    // The calendar spans both rows, to the right of the clock and editor boxes.
    page->addLayout(calendar_box, 0, 1, 2, 1);

    // A calendar click puts its date into the date editor; the time editor keeps its value.
    connect(calendar, &QCalendarWidget::clicked, this, &Time_Widget::set_calendar_date_slot);
    connect(set_from_computer_button, &QPushButton::clicked, this, &Time_Widget::set_local_time_slot);
    title_label->setBuddy(controller_clock);
    Accessible_Names::name_by_labels(this);
}

Time_Widget::~Time_Widget() = default;

void Time_Widget::set_calendar_date_slot(const QDate &date)
{
    date_edit->setDate(date);
}

void Time_Widget::set_local_time_slot()
{
    // The computer's local date and time go into the two editors.
    const QDateTime now = QDateTime::currentDateTime();
    date_edit->setDate(now.date());
    time_edit->setTime(now.time());
}

QDateTime Time_Widget::earliest_clock()
{
    // Second 0 and last_clock_second as local date-times, which the editor ranges and the error
    // text use.
    return QDateTime::fromSecsSinceEpoch(0, Qt::LocalTime);
}

QDateTime Time_Widget::latest_clock()
{
    return QDateTime::fromSecsSinceEpoch(last_clock_second, Qt::LocalTime);
}

quint32 Time_Widget::editor_seconds() const
{
    // The cast keeps the low 32 bits, so a time outside the clock's range wraps;
    // editor_time_fits() tells whether the result is exact.
    return quint32(local_seconds(date_edit->date(), time_edit->time()));
}

bool Time_Widget::editor_time_fits() const
{
    const qint64 seconds = local_seconds(date_edit->date(), time_edit->time());
    // Example: with the local zone at UTC+3, 01.01.1970 01:00:00 gives -7200 and fails.
    return seconds >= 0 && seconds <= last_clock_second;
}

bool Time_Widget::editor_time_accepted()
{
    if (editor_time_fits())
        return true;
    const QString format = QStringLiteral("dd.MM.yyyy hh:mm:ss");
    // Names the permitted range in the clock's display format.
    Modal_Dialogs::critical(this, QStringLiteral("Ошибка"),
                            QStringLiteral("Часы контроллера не вмещают это время\nДопустимо от ")
                                + earliest_clock().toString(format) + QStringLiteral(" до ")
                                + latest_clock().toString(format));
    return false;
}

void Time_Widget::show_controller_time(quint32 controller_seconds)
{
    // Adds 900 seconds per step of time_zone in unsigned 32-bit arithmetic, which wraps modulo
    // 2^32. Example: time_zone 12 adds 10800 seconds (three hours), and -4 subtracts 3600.
    const quint32 shown = quint32(controller_seconds + quint32(qint32(time_zone) * 900));
    controller_clock->setDateTime(QDateTime::fromSecsSinceEpoch(shown, Qt::UTC));
}

