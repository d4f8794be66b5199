// MainWindow: page switching, the connection-type label animations and the exchange counter.

#include "app/MainWindow.h"

#include "app/Label_Repaint_Limiter.h"
#include "app/Link_Texts.h"
#include "app/Monitoring_Pass_Input_Widget.h"
#include "app/Tool_Bar_Button_With_Icon.h"
#include "journal/Battery_Tests_Page.h"
#include "journal/Battery_Tests_Settings.h"
#include "parameters/Accidents_And_Events_Widget.h"
#include "settings/AB_Widget.h"
#include "settings/Settings_Page.h"
#include "widgets/CustomSpinBox.h"
#include "widgets/Tool_Bar_Button.h"

#include <QDockWidget>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

namespace {

// Positions of the pages in page_stack, passed by show_page to setCurrentIndex;
// recolour_navigation walks 0 through time_page_index and uses the alarms and monitoring indices
// to choose their own branches.
enum Page {
    connection_page_index = 0,
    parameters_page_index = 1,
    alarms_page_index = 2,
    eventlog_page_index = 3,
    battery_tests_page_index = 4,
    settings_page_index = 5,
    monitoring_page_index = 6,
    time_page_index = 7
};

// Left-pads a number to at least three digits: 7 becomes "007", 42 becomes "042", and 1234 stays
// "1234" because only lengths one and two are padded.
QString three_digits(qint32 value)
{
    QString text = QString::number(value);
    if (text.size() == 1)
        text.prepend(QStringLiteral("00"));
    else if (text.size() == 2)
        text.prepend(QStringLiteral("0"));
    return text;
}

} // namespace

// dock_shown sets the settings dock's visibility outright, but settings_buttons only ever enables:
// passing false leaves apply, refresh and cancel-all as they were rather than disabling them.
void MainWindow::show_page(int index, bool dock_shown, bool settings_buttons)
{
    page_stack->setCurrentIndex(index);
    settings_dock->setVisible(dock_shown);
    if (settings_buttons) {
        // Offline mode disables apply and refresh when it starts, and this check keeps a page
        // switch from enabling them again; cancel-all stays usable because reverting needs no
        // controller.
        if (!offline_mode) {
            settings_panel->apply_button->setEnabled(true);
            settings_panel->refresh_button->setEnabled(true);
        }
        settings_panel->cancel_all_button->setEnabled(true);
    }
    // Recolouring comes after the switch, so the newly shown page's button gets the active colour
    // and every other button is reset.
    recolour_navigation(index);
}

void MainWindow::recolour_navigation(int index)
{
    // One slot per Page value, in enum order; the two null slots are the alarms and monitoring
    // indices, whose buttons are handled by their own branches and are never read from this array.
    Tool_Bar_Button *const by_index[] = {connection_button, parameters_button, nullptr,
                                               eventlog_button,   battery_tests_button,
                                               settings_button,   nullptr, time_button};
    for (int i = 0; i <= time_page_index; ++i) {
        if (i == alarms_page_index) {
            // The alarm state persists while the button already shows the alarm colour, even with
            // no active rows. For example, on the alarms page with zero rows the button turns
            // active; after leaving, its background is no longer the alarm colour, so it returns
            // to normal.
            const bool alarms = alarms_button->background_color == alarms_button->alarm_color
                || alarms_widget->active_alarm_rows() > 0;
            if (index == alarms_page_index) {
                // On the alarms page the background is the active colour, so only the text colour
                // shows whether alarms exist; away from it, the background carries that.
                alarms_button->text_color =
                    alarms ? alarms_button->alarm_text_color : alarms_button->normal_text_color;
                alarms_button->set_active_color();
            } else {
                alarms_button->text_color = alarms_button->normal_text_color;
                if (alarms)
                    alarms_button->set_alarm_color();
                else
                    alarms_button->set_normal_color();
            }
        } else if (i == monitoring_page_index) {
            if (index == i)
                monitoring_button->set_active_color();
            else
                monitoring_button->set_normal_color();
        } else {
            Tool_Bar_Button *button = by_index[i];
            if (index == i)
                button->set_active_color();
            else
                button->set_normal_color();
        }
    }
}

void MainWindow::set_connection_widget_to_central()
{
    show_page(connection_page_index, false, false);
}

void MainWindow::set_parameters_page_to_central()
{
    show_page(parameters_page_index, false, false);
}

void MainWindow::set_accidents_and_events_widget_to_central()
{
    show_page(alarms_page_index, false, false);
}

void MainWindow::set_eventlog_widget_to_central()
{
    show_page(eventlog_page_index, false, false);
}

void MainWindow::set_battery_tests_widget_to_central()
{
    // The dock follows whichever battery-test tab was last selected, as recorded by
    // battery_tests_tab_change_slot.
    show_page(battery_tests_page_index, battery_tests_page->settings_tab_active, false);
}

void MainWindow::set_setting_widget_to_central()
{
    show_page(settings_page_index, true, true);
}

void MainWindow::set_monitoring_widget_to_central()
{
    show_page(monitoring_page_index, true, true);
}

void MainWindow::set_time_widget_to_central()
{
    show_page(time_page_index, false, false);
}

// Tab 0 is the battery-test settings tab: the dock and buttons are shown as show_page does with
// settings_buttons true, and the flag is remembered for the next visit to this page.
void MainWindow::battery_tests_tab_change_slot(int index)
{
    if (index == 0) {
        battery_tests_page->settings_tab_active = true;
        settings_dock->show();
        if (!offline_mode) {
            settings_panel->apply_button->setEnabled(true);
            settings_panel->refresh_button->setEnabled(true);
        }
        settings_panel->cancel_all_button->setEnabled(true);
    } else {
        settings_dock->hide();
        battery_tests_page->settings_tab_active = false;
    }
}

void MainWindow::battery_tests_settings_update_voltage_coef()
{
    Battery_Tests_Settings *form = battery_tests_page->settings_widget;
    // Copies the element count from the AB settings form into the battery-test form, then emits
    // that form's signal so its listeners see the new count.
    form->two_v_element_count = quint16(settings_page->ab_widget->element_count_spin->value());
    emit form->two_v_elements_update();
}

void MainWindow::step_indicator(const QStringList &cycle, const QStringList &starts)
{
    // a text outside the cycle stays: the animation freezes when another slot wrote the label
    const QString text = connection_type_label->text();
    // A start text jumps to the cycle's second entry. For example, "USB" becomes "Запись." during
    // a write; "Запись" itself is also in starts and gets the same result the cycle would give.
    if (starts.contains(text)) {
        connection_type_label->setText(cycle.value(1));
        return;
    }
    const int at = cycle.indexOf(text);
    // Wraps at the end: "Запись..." is index 3, (3 + 1) % 4 = 0, giving "Запись".
    if (at >= 0)
        connection_type_label->setText(cycle.at((at + 1) % cycle.size()));
}

void MainWindow::connection_indicator_load_lbl_slot()
{
    static const QStringList cycle = {QStringLiteral("Подключение"), QStringLiteral("Подключение."),
                                      QStringLiteral("Подключение.."),
                                      QStringLiteral("Подключение...")};
    // There are no start texts, so the animation only advances once show_link_status has set
    // "Подключение".
    step_indicator(cycle, {});
}

void MainWindow::connection_indicator_write_lbl_slot()
{
    static const QStringList cycle = {QStringLiteral("Запись"), QStringLiteral("Запись."),
                                      QStringLiteral("Запись.."), QStringLiteral("Запись...")};
    // A label that currently shows a transport name starts this cycle at its second text instead
    // of freezing.
    static const QStringList starts = {QStringLiteral("Запись"), QStringLiteral("Modbus TCP"),
                                       QStringLiteral("USB"), QStringLiteral("SNMP")};
    step_indicator(cycle, starts);
}

void MainWindow::connection_indicator_update_lbl_slot()
{
    static const QStringList cycle = {QStringLiteral("Обновление"), QStringLiteral("Обновление."),
                                      QStringLiteral("Обновление.."),
                                      QStringLiteral("Обновление...")};
    static const QStringList starts = {QStringLiteral("Обновление"), QStringLiteral("Modbus TCP"),
                                       QStringLiteral("USB"), QStringLiteral("SNMP")};
    step_indicator(cycle, starts);
}

void MainWindow::update_exchange_counter_label()
{
    // the text follows every exchange; the label is drawn at most every 100 ms
    Label_Repaint_Limiter::set_text(exchange_counter_label,
                                    three_digits(link_status->requests_sent()) + QLatin1Char('/')
                                        + three_digits(link_status->responses_received()));
}

void MainWindow::show_link_status(Link_Status_Model::Link link,
                                  Link_Status_Model::Transport transport)
{
    using Link = Link_Status_Model::Link;
    const QString type_style =
        QStringLiteral("QLabel{padding-left:6px; padding-top: 6px; color: %1; font: bold}");
    // Connecting is the only state that runs the 500 ms animation; every other state stops the
    // timer first so a pending tick cannot overwrite the text written below.
    if (link == Link::Connecting) {
        connection_type_label->setStyleSheet(type_style.arg(QLatin1String("blue")));
        connection_type_label->setText(QStringLiteral("Подключение"));
        connection_indicator_timer->start(500);
        return;
    }
    connection_indicator_timer->stop();
    if (link == Link::Not_Connected) {
        status_label->setText(QStringLiteral("Не подключен"));
        status_label->setStyleSheet(QStringLiteral("QLabel{color : blue; padding-left: 6px}"));
        connection_type_label->setText(QStringLiteral("Не подключен"));
        connection_type_label->setStyleSheet(type_style.arg(QLatin1String("blue")));
        return;
    }
    // Any other transport leaves both labels untouched, although the animation has already been
    // stopped.
    if (transport != Link_Kind::Usb && transport != Link_Kind::Modbus_Tcp
        && transport != Link_Kind::Snmp)
        return;
    const Link_Texts &texts = Link_Texts::of(transport);
    const bool up = link == Link::Connected;
    status_label->setText(up ? texts.connected_status : texts.lost_status);
    status_label->setStyleSheet(up ? texts.connected_status_style : texts.lost_status_style);
    connection_type_label->setText(up ? texts.connected_type : texts.lost_type);
    connection_type_label->setStyleSheet(type_style.arg(up ? QLatin1String("green")
                                                           : QLatin1String("red")));
}
