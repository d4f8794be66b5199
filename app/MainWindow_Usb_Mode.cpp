// MainWindow: the USB connection mode's entry points. The mode itself (Connection_Mode over the
// USB link) runs the settings read, the poll and every operation; these slots hand the buttons'
// requests to it.

#include "app/MainWindow.h"

#include "app/Connection_Widget.h"
#include "app/USB_Connection_Widget.h"

#include <QPushButton>

// Fills the USB entry of mode_pages: the disconnect button it uses, a show_connected callback that
// sets both of its buttons, and an established callback that applies the direct-connection rules
// once the mode is up.
void MainWindow::build_usb_page()
{
    USB_Connection_Widget *page = connection_widget->usb_page;
    Mode_Page &usb = mode_pages[usb_connection];
    usb.disconnect_button = page->disconnect_button;
    // Takes the mode whose state changed. Disconnect is enabled only while connected and the
    // changing mode is USB. Connect follows connected alone, whichever mode changed, so connecting
    // another mode also disables this page's connect button.
    usb.show_connected = [this, page](Connection_Mode *changing, bool connected) {
        page->disconnect_button->setEnabled(connected && changing == usb_connection);
        page->connect_button->setEnabled(!connected);
    };
    usb.established = [this]() { set_direct_connection_rules(); };
}

void MainWindow::usb_connect_slot() { connect_mode(usb_connection); }
void MainWindow::usb_disconnect_slot() { disconnect_mode(usb_connection); }
void MainWindow::usb_disconnect_singleShot() { mode_torn_down(usb_connection); }
// The end of the settings read is what marks the USB mode established; a failed read only shows
// the no-answer box.
void MainWindow::usb_setting_read_finish_slot() { mode_established(usb_connection); }
void MainWindow::usb_setting_read_failed_slot() { show_no_answer_box(); }
void MainWindow::usb_save_settings_slot() { save_settings(usb_connection); }
void MainWindow::usb_update_settings_read_slot() { refresh_settings(usb_connection); }
void MainWindow::usb_set_time_slot() { set_time(usb_connection); }
void MainWindow::usb_read_eventlog_slot() { read_eventlog(usb_connection); }
void MainWindow::usb_cancel_read_eventlog_slot() { cancel_eventlog(usb_connection); }
void MainWindow::usb_read_standart_battery_tests_slot() { read_standard_tests(usb_connection); }
void MainWindow::usb_read_standart_battery_tests_group_slot(int place)
{
    read_control_points(usb_connection, place);
}
void MainWindow::usb_read_short_battery_tests_slot() { read_short_tests(usb_connection); }
// sender() passes the emitting object, so ab_work_request can tell which control asked.
void MainWindow::usb_ab_work_request_slot() { ab_work_request(usb_connection, sender()); }
