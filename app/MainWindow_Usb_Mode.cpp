// MainWindow: the USB connection mode's entry points. The mode itself (Connection_Mode over the
// USB link) runs the settings read, the poll and every operation; these slots hand the buttons'
// requests to it.

#include "app/MainWindow.h"

void MainWindow::usb_connect_slot() { connect_mode(usb_connection); }
void MainWindow::usb_disconnect_slot() { disconnect_mode(usb_connection); }
void MainWindow::usb_disconnect_singleShot() { mode_torn_down(usb_connection); }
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
void MainWindow::usb_ab_work_request_slot() { ab_work_request(usb_connection, sender()); }
