// MainWindow: the offline mode ("Автономно"). The settings, monitoring and battery-test pages
// become editable without a controller, so that a settings file can be loaded, inspected, edited
// and saved; nothing is sent anywhere: no poll, no timer, no exchange.

#include "app/MainWindow.h"

#include "app/Connection_Widget.h"
#include "app/Local_Connection.h"
#include "app/Modbus_Connection_Widget.h"
#include "app/Monitoring_Pass_Input_Widget.h"
#include "app/SNMP_Connection_Widget.h"
#include "app/USB_Connection_Widget.h"
#include "journal/Battery_Tests_Page.h"
#include "journal/Battery_Tests_Settings.h"
#include "settings/General_Monitoring.h"
#include "settings/Monitoring_Page.h"
#include "settings/SNMP_Monitoring_Widget.h"
#include "settings/Settings_Page.h"

#include <QLabel>
#include <QPushButton>

namespace {

// the "Подключиться" buttons of the four sub-pages
QVector<QPushButton *> connect_buttons(Connection_Widget *page)
{
    // Order: Modbus, USB, SNMP, local; callers only toggle all four together.
    return {page->modbus_page->connect_button, page->usb_page->connect_button,
            page->snmp_page->connect_button, page->local_page->connect_button};
}

} // namespace

void MainWindow::local_connection_slot()
{
    // Repeated clicks are ignored, so the page state below is set once per offline session.
    if (offline_mode)
        return;
    // With every connect button disabled, no link can start while offline; only the local
    // disconnect button is left to end the mode.
    for (QPushButton *button : connect_buttons(connection_widget))
        button->setEnabled(false);
    connection_widget->local_page->disconnect_button->setEnabled(true);

    Battery_Tests_Settings *tests = battery_tests_page->settings_widget;
    battery_tests_page->setEnabled(true);
    tests->setEnabled(true);
    // Test start and stop buttons stay disabled because they would need a controller; the rest of
    // the test settings form stays editable.
    for (QPushButton *button : {tests->start_standart_button, tests->start_short_button,
                                tests->stop_standart_button, tests->stop_short_button})
        button->setEnabled(false);

    settings_page->setEnabled(true);
    monitoring_page->setEnabled(true);
    settings_panel->setEnabled(true);
    // These remain disabled while offline_mode is set, because show_page and
    // battery_tests_tab_change_slot re-enable them only outside offline mode.
    settings_panel->apply_button->setEnabled(false);
    settings_panel->refresh_button->setEnabled(false);
    set_tab_revert_buttons_enabled(false);
    offline_mode = true;

    monitoring_page->snmp_tab->set_direct_connection_rules();
    monitoring_page->general_tab->set_direct_connection_rules();

    connection_type_label->setText(QStringLiteral("Автономно"));
    connection_type_label->setStyleSheet(
        QStringLiteral("QLabel{padding-left:6px; padding-top: 6px; color: green; font: bold}"));
}

void MainWindow::local_disconnect_slot()
{
    // Does nothing unless offline mode is active, which keeps the two slots strictly paired.
    if (!offline_mode)
        return;
    for (QPushButton *button : connect_buttons(connection_widget))
        button->setEnabled(true);
    connection_widget->local_page->disconnect_button->setEnabled(false);

    battery_tests_page->setEnabled(false);
    settings_page->setEnabled(false);
    monitoring_page->setEnabled(false);
    settings_panel->setEnabled(false);
    // These are enabled inside a panel that has just been disabled, so they become usable as soon
    // as a connection enables the panel again.
    settings_panel->apply_button->setEnabled(true);
    settings_panel->refresh_button->setEnabled(true);
    offline_mode = false;

    connection_type_label->setText(QStringLiteral("Не подключен"));
    connection_type_label->setStyleSheet(
        QStringLiteral("QLabel{padding-left:6px; padding-top: 6px; color: blue; font: bold}"));
}
