// MainWindow: the slots the constructor wires to the connection page, the settings tabs and the
// settings dock. The connection modes, the reverts and the settings files fill them in.

#include "app/MainWindow.h"

#include "app/Connection_Widget.h"
#include "app/Modbus_Connection_Widget.h"
#include "app/SNMP_Connection_Widget.h"

#include <QLineEdit>

void MainWindow::modbus_connect_btn_click_slot()
{
    Modbus_Connection_Widget *page = connection_widget->modbus_page;
    if (!connection_fields_accepted(page->ip_edit, page->port_edit, QStringLiteral("502")))
        return;
}

void MainWindow::modbus_disconnect_slot() {}

void MainWindow::snmp_read_settings_slot()
{
    SNMP_Connection_Widget *page = connection_widget->snmp_page;
    if (!connection_fields_accepted(page->ip_edit, page->port_edit, QStringLiteral("161")))
        return;
}

void MainWindow::snmp_disconnect_slot() {}

void MainWindow::local_connection_slot() {}

void MainWindow::local_disconnect_slot() {}

void MainWindow::usb_settings_cancel_btn_slot() {}

void MainWindow::update_general_widget() {}

void MainWindow::update_events_widget() {}

void MainWindow::update_ab_widget() {}

void MainWindow::update_load_widget() {}

void MainWindow::update_contactors_widget() {}

void MainWindow::update_dzu_widget() {}

void MainWindow::update_network_widget() {}

void MainWindow::update_temperature_widget() {}

void MainWindow::update_dry_contacts_widget() {}

void MainWindow::update_monitoring_general_widget() {}

void MainWindow::update_monitoring_snmp_widget() {}

void MainWindow::update_battery_tests_settings_widget() {}

void MainWindow::save_settings_to_file_slot() {}

void MainWindow::load_settings_from_file_slot() {}

void MainWindow::save_settings_to_pdf_slot() {}
