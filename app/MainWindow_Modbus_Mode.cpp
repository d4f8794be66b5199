// MainWindow: the Modbus TCP connection mode's entry points. The mode itself (Connection_Mode
// over the Modbus TCP link) runs the settings read, the poll and every operation; these slots
// hand the buttons' requests to it.

#include "app/MainWindow.h"

#include "app/Connection_Widget.h"
#include "app/Modbus_Connection_Widget.h"
#include "link/Connection_Mode.h"
#include "link/Connection_Mode_Core.h"
#include "modbus/Modbus_Link.h"

#include <QLineEdit>
#include <QPushButton>

void MainWindow::build_modbus_mode()
{
    modbus_link = new Modbus_Link(this);
    modbus_parts = Register_Mode::build(modbus_link, settings_model, live_values, link_status,
                                        Mode_Policy::modbus_tcp(), this);
    modbus_connection = modbus_parts.mode;
    connection_modes.append(modbus_connection);
}

void MainWindow::build_modbus_page()
{
    Modbus_Connection_Widget *page = connection_widget->modbus_page;
    Mode_Page &modbus = mode_pages[modbus_connection];
    modbus.disconnect_button = page->disconnect_button;
    modbus.show_connected = [this, page](Connection_Mode *changing, bool connected) {
        const bool own = connected && changing == modbus_connection;
        page->disconnect_button->setEnabled(own);
        page->connect_button->setEnabled(!connected);
        // the address and port stay as the session connected to
        page->ip_edit->setEnabled(!own);
        page->port_edit->setEnabled(!own);
    };
    modbus.established = [this]() { set_direct_connection_rules(); };
}

void MainWindow::modbus_connect_btn_click_slot()
{
    Modbus_Connection_Widget *page = connection_widget->modbus_page;
    if (active_mode() || offline_mode
        || !connection_fields_accepted(page->ip_edit, page->port_edit, QStringLiteral("502"),
                                       &Modbus_Address::names_host)
        || !Modbus_Link::check_address(page->ip_edit->text(), page->port_edit->text()))
        return;
    modbus_link->address = Modbus_Address::from_text(page->ip_edit->text(), page->port_edit->text());
    connect_mode(modbus_connection);
}

void MainWindow::modbus_disconnect_slot()
{
    disconnect_mode(modbus_connection);
    // Modbus TCP ends at once: the exchange under way is dropped with its connection, so its
    // chain ends now (a guarded write that was not answered reports that it was not confirmed)
    // and the session with it; nothing of that exchange comes back later
    if (modbus_connection->core->disconnect_requested())
        modbus_link->cancel_all();
}
void MainWindow::modbus_read_settings_finish_slot() { mode_established(modbus_connection); }
void MainWindow::modbus_save_settings_slot() { save_settings(modbus_connection); }
void MainWindow::modbus_update_settings_read_slot() { refresh_settings(modbus_connection); }
void MainWindow::modbus_set_time_slot() { set_time(modbus_connection); }
void MainWindow::modbus_read_eventlog_slot() { read_eventlog(modbus_connection); }
void MainWindow::modbus_cancel_read_eventlog_slot() { cancel_eventlog(modbus_connection); }
void MainWindow::modbus_read_standart_battery_tests_slot() { read_standard_tests(modbus_connection); }
void MainWindow::modbus_read_short_battery_tests_slot() { read_short_tests(modbus_connection); }
void MainWindow::modbus_ab_work_request_slot() { ab_work_request(modbus_connection, sender()); }
