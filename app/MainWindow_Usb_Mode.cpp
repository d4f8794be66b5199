// MainWindow: the USB connection mode. Every request runs dravex through a block's runner; the
// mode itself is a chain of signal links and 10 ms steps on the GUI thread: connect, settings read
// with the version check, poll passes one after the other, operations slotted between passes,
// and the teardown once the exchange that is running has ended.

#include "app/MainWindow.h"

#include "app/Connection_Widget.h"
#include "app/CustomComboBox.h"
#include "app/CustomSpinBox.h"
#include "app/Local_Connection.h"
#include "app/Modal_Dialogs.h"
#include "app/Modbus_Connection_Widget.h"
#include "app/Monitoring_Pass_Input_Widget.h"
#include "app/SNMP_Connection_Widget.h"
#include "app/USB_Connection_Widget.h"
#include "journal/Battery_Tests_Page.h"
#include "journal/Battery_Tests_Settings.h"
#include "link/Read_Settings_Block.h"
#include "link/Settings_Layout.h"
#include "link/Write_Settings_Block.h"
#include "parameters/Parameters_Page.h"
#include "parameters/Read_Parameters_Block.h"
#include "settings/AB_Widget.h"
#include "settings/Contactors_Widget.h"
#include "settings/General_Settings_Widget.h"
#include "settings/Monitoring_Page.h"
#include "settings/Settings_Page.h"
#include "settings/Time_Widget.h"

#include <QCheckBox>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {
const char *const blue_bold_style =
    "QLabel{padding-left:6px; padding-top: 6px; color: blue; font: bold}";
// Device_Settings offset of the controller's time zone (quarter hours)
constexpr int time_zone_offset = 12;
}

void MainWindow::usb_after_gap(void (MainWindow::*step)())
{
    const quint64 session = usb_session;
    QTimer::singleShot(10, this, [this, session, step]() {
        if (session == usb_session && usb_link_active)
            (this->*step)();
    });
}

// ---- links of the mode ----

void MainWindow::usb_make_mode_links()
{
    // the operation buttons, then the loop link
    connect(settings_panel->apply_button, &QPushButton::clicked, this,
            &MainWindow::usb_save_settings_slot, Qt::UniqueConnection);
    connect(settings_panel->refresh_button, &QPushButton::clicked, this,
            &MainWindow::usb_update_settings_read_slot, Qt::UniqueConnection);
    connect(time_widget->set_button, &QPushButton::clicked, this, &MainWindow::usb_set_time_slot,
            Qt::UniqueConnection);
    usb_make_loop_link();
}

void MainWindow::usb_remove_mode_links()
{
    disconnect(settings_panel->apply_button, &QPushButton::clicked, this,
               &MainWindow::usb_save_settings_slot);
    disconnect(settings_panel->refresh_button, &QPushButton::clicked, this,
               &MainWindow::usb_update_settings_read_slot);
    disconnect(time_widget->set_button, &QPushButton::clicked, this,
               &MainWindow::usb_set_time_slot);
    usb_remove_loop_link();
}

void MainWindow::usb_make_loop_link()
{
    connect(read_parameters_block, &Read_Parameters_Block::read_all_parameters_finish, this,
            &MainWindow::usb_read_data_slot, Qt::UniqueConnection);
}

void MainWindow::usb_remove_loop_link()
{
    disconnect(read_parameters_block, &Read_Parameters_Block::read_all_parameters_finish, this,
               &MainWindow::usb_read_data_slot);
}

void MainWindow::usb_remove_operation_finish_links()
{
    for (const QMetaObject::Connection &link : qAsConst(usb_operation_finish_links))
        disconnect(link);
    usb_operation_finish_links.clear();
}

void MainWindow::usb_set_connection_buttons(bool connected)
{
    connection_widget->usb_page->connect_button->setEnabled(!connected);
    connection_widget->usb_page->disconnect_button->setEnabled(connected);
    connection_widget->modbus_page->connect_button->setEnabled(!connected);
    connection_widget->snmp_page->connect_button->setEnabled(!connected);
    connection_widget->local_page->connect_button->setEnabled(!connected);
}

void MainWindow::usb_set_pages_enabled(bool enabled)
{
    parameters_page->setEnabled(enabled);
    battery_tests_page->setEnabled(enabled);
    if (enabled)
        battery_tests_page->settings_widget->setEnabled(true);
    settings_page->setEnabled(enabled);
    monitoring_page->setEnabled(enabled);
    settings_panel->setEnabled(enabled);
    time_widget->setEnabled(enabled);
}

// ---- connect ----

void MainWindow::usb_connect_slot()
{
    if (usb_link_active)
        return;
    usb_link_active = true;
    usb_disconnect_pending = false;
    usb_no_answer_count = 0;
    usb_settings_reread_pending = true;
    ++usb_session;

    connection_type_label->setStyleSheet(QLatin1String(blue_bold_style));
    connection_type_label->setText(QStringLiteral("Подключение"));
    connection_indicator_timer->start(500);

    enable_all_settings_controls();

    connect(read_settings_block, &Read_Settings_Block::read_failed, this,
            &MainWindow::usb_setting_read_failed_slot, Qt::UniqueConnection);
    usb_make_mode_links();

    usb_read_data_slot();

    usb_set_connection_buttons(true);
    settings_page->general_widget->summer_time_check->setEnabled(true);
}

void MainWindow::enable_all_settings_controls()
{
    General_Settings_Widget *general = settings_page->general_widget;
    for (QWidget *editor : std::initializer_list<QWidget *>{
             general->serial_edit, general->description_edit, general->time_zone_combo,
             general->menu_password_edit, settings_page->ab_widget->element_count_spin,
             settings_page->contactors_widget->mode_combo})
        editor->setEnabled(true);
}

// ---- the hub: every pass and every operation returns here ----

void MainWindow::usb_read_data_slot()
{
    usb_remove_operation_finish_links();
    if (!usb_link_active)
        return;
    if (usb_disconnect_pending) {
        usb_disconnect_singleShot();
        return;
    }
    if (usb_settings_reread_pending) {
        read_settings_block->start_read_with_version_check();
        connect(read_settings_block, &Read_Settings_Block::read_finish, this,
                &MainWindow::usb_setting_read_finish_slot, Qt::UniqueConnection);
        usb_settings_reread_pending = false;
        return;
    }
    usb_after_gap(&MainWindow::usb_poll_pass);
}

void MainWindow::usb_poll_pass()
{
    if (usb_disconnect_pending) {
        usb_disconnect_singleShot();
        return;
    }
    read_parameters_block->read_all_parameters_slot();
    // the clock as the previous pass read it, in the zone of the settings as last read
    time_widget->time_zone = read_settings_block->settings_image.int16_at(
        Settings_Layout::image_offset(time_zone_offset));
    time_widget->show_controller_time(read_parameters_block->general_information.controller_time);
}

// ---- the opening settings read ----

void MainWindow::usb_setting_read_finish_slot()
{
    if (!usb_link_active)
        return;
    if (usb_disconnect_pending) {
        usb_disconnect_singleShot();
        return;
    }
    modbus_mode = false;
    usb_mode = true;
    snmp_mode = false;
    write_indicator_timer->stop();
    update_indicator_timer->stop();
    usb_set_pages_enabled(true);
    // no secret field goes out with a later write unless its apply sets it again
    write_settings_block->write_flags.clear_all();
    write_settings_block->password.clear();
    usb_after_gap(&MainWindow::usb_poll_pass);
}

void MainWindow::usb_setting_read_failed_slot()
{
    if (!usb_link_active)
        return;
    const bool asked = usb_disconnect_pending;
    usb_settings_reread_pending = true;
    usb_disconnect_singleShot();
    if (!asked)
        Modal_Dialogs::critical(this, QStringLiteral("Ошибка"),
                                QStringLiteral("Нет ответа от контроллера\nПроверьте подключение"));
}

// ---- disconnect ----

void MainWindow::usb_disconnect_slot()
{
    if (!usb_link_active || usb_disconnect_pending)
        return;
    usb_disconnect_pending = true;
    usb_settings_reread_pending = true;
    disconnect(read_settings_block, &Read_Settings_Block::read_finish, this,
               &MainWindow::usb_setting_read_finish_slot);
    settings_panel->forget_entered_password();
    // the end of the running pass tears down; an operation still waiting for it never starts
    disconnect(read_parameters_block, &Read_Parameters_Block::read_all_parameters_finish, this,
               nullptr);
    connect(read_parameters_block, &Read_Parameters_Block::read_all_parameters_finish, this,
            &MainWindow::usb_disconnect_singleShot, Qt::UniqueConnection);
    // so does the end of a settings read that is running
    connect(read_settings_block, &Read_Settings_Block::read_finish, this,
            &MainWindow::usb_disconnect_singleShot, Qt::UniqueConnection);
}

void MainWindow::usb_disconnect_singleShot()
{
    disconnect(read_parameters_block, &Read_Parameters_Block::read_all_parameters_finish, this,
               &MainWindow::usb_disconnect_singleShot);
    disconnect(read_settings_block, &Read_Settings_Block::read_finish, this,
               &MainWindow::usb_disconnect_singleShot);
    if (!usb_link_active)
        return;
    usb_remove_mode_links();
    disconnect(read_settings_block, &Read_Settings_Block::read_finish, this,
               &MainWindow::usb_setting_read_finish_slot);
    disconnect(read_settings_block, &Read_Settings_Block::read_failed, this,
               &MainWindow::usb_setting_read_failed_slot);
    usb_remove_operation_finish_links();
    usb_remove_refresh_links();
    // whatever still answers now reaches nobody
    read_parameters_block->stop_pass();
    read_settings_block->cancel_read();
    usb_link_active = false;
    usb_disconnect_pending = false;
    usb_settings_reread_pending = true;
    ++usb_session;

    settings_panel->forget_entered_password();
    usb_set_pages_enabled(false);
    usb_set_connection_buttons(false);

    status_label->setText(QStringLiteral("Не подключен"));
    status_label->setStyleSheet(QStringLiteral("QLabel{color : blue; padding-left: 6px}"));
    connection_type_label->setText(QStringLiteral("Не подключен"));
    connection_type_label->setStyleSheet(QLatin1String(blue_bold_style));
    connection_indicator_timer->stop();
    // an operation cut off by the request never reaches the settings read that would stop these
    write_indicator_timer->stop();
    update_indicator_timer->stop();

    requests_sent = 0;
    responses_received = 0;
    update_exchange_counter_label();
    qDebug() << "USB disconnected";
}
