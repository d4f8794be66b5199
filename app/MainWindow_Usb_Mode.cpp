// MainWindow: the USB connection mode. The mode core runs it (settings read with the version
// check, poll passes, operations between passes, teardown); these slots wire it to the pages.

#include "app/MainWindow.h"

#include "app/Connection_Widget.h"
#include "app/CustomMessageBox.h"
#include "app/Local_Connection.h"
#include "app/Modbus_Connection_Widget.h"
#include "app/Monitoring_Pass_Input_Widget.h"
#include "app/SNMP_Connection_Widget.h"
#include "app/USB_Connection_Widget.h"
#include "journal/Battery_Tests_Page.h"
#include "journal/Battery_Tests_Settings.h"
#include "journal/Tests_Window.h"
#include "link/Read_Settings_Block.h"
#include "link/Usb_Link.h"
#include "link/Usb_Settings_Read.h"
#include "link/Usb_Transport.h"
#include "link/Write_Settings_Block.h"
#include "parameters/Live_Settings.h"
#include "parameters/Live_Values_Model.h"
#include "parameters/Parameters_Page.h"
#include "parameters/Read_Parameters_Block.h"
#include "reports/XML_Save_Obj.h"
#include "settings/AB_Widget.h"
#include "settings/Contactors_Widget.h"
#include "settings/General_Settings_Widget.h"
#include "settings/Monitoring_Page.h"
#include "settings/Settings_Page.h"
#include "settings/Time_Widget.h"
#include "widgets/CustomComboBox.h"
#include "widgets/CustomSpinBox.h"
#include "widgets/Modal_Dialogs.h"

#include <QCheckBox>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {
// passes in a row whose heartbeat is missed that the link still bears
constexpr int usb_missed_poll_limit = 10;
}

void MainWindow::build_models_and_links()
{
    link_status = new Link_Status_Model(this);
    live_values = new Live_Values_Model(this);
    usb_link = new Usb_Link(this);
    usb_settings_read = new Usb_Settings_Read(usb_link, this);
    read_parameters_block = new Read_Parameters_Block(usb_link, live_values, this);
    usb_transport = new Usb_Transport(usb_link, read_parameters_block, usb_settings_read, this);
    usb_core = new Connection_Mode_Core(usb_transport, usb_missed_poll_limit, this);
    usb_transport->set_core(usb_core);

    connect(link_status, &Link_Status_Model::link_changed, this, &MainWindow::show_link_status);
    connect(link_status, &Link_Status_Model::counters_changed, this,
            &MainWindow::update_exchange_counter_label);
    connect(usb_link, &Usb_Link::request_sent, link_status, &Link_Status_Model::count_request);
    connect(usb_link, &Usb_Link::reply_received, link_status, &Link_Status_Model::count_reply);
    connect(live_values, &Live_Values_Model::general_information_changed, this,
            &MainWindow::show_general_information);

    connect(read_parameters_block, &Read_Parameters_Block::link_answered, this, [this](bool answered) {
        link_status->set_link(answered ? Link_Status_Model::Link::Connected
                                       : Link_Status_Model::Link::No_Answer,
                              Link_Status_Model::Transport::Usb);
    });
    connect(usb_transport, &Usb_Transport::settings_data_read, read_settings_block,
            &Read_Settings_Block::parse_settings_image);
    connect(usb_core, &Connection_Mode_Core::settings_read_finished, this,
            &MainWindow::usb_setting_read_finish_slot);
    connect(usb_core, &Connection_Mode_Core::settings_read_failed, this,
            &MainWindow::usb_setting_read_failed_slot);
    connect(usb_core, &Connection_Mode_Core::protocol_outdated, this,
            [this]() { CustomMessageBox::show_outdated_protocol(this); });
    connect(usb_core, &Connection_Mode_Core::pass_started, this, &MainWindow::usb_poll_pass);
    connect(usb_core, &Connection_Mode_Core::torn_down, this,
            &MainWindow::usb_disconnect_singleShot);
    // the counter shows the exchanges of the running pass, read or operation
    connect(usb_core, &Connection_Mode_Core::settings_read_finished, link_status,
            &Link_Status_Model::reset_counters);
    connect(usb_core, &Connection_Mode_Core::operation_finished, link_status,
            &Link_Status_Model::reset_counters);
    connect(usb_core, &Connection_Mode_Core::pass_finished, link_status,
            &Link_Status_Model::reset_counters);
}

// ---- links of the mode ----

void MainWindow::usb_make_mode_links()
{
    connect(settings_panel->apply_button, &QPushButton::clicked, this,
            &MainWindow::usb_save_settings_slot, Qt::UniqueConnection);
    connect(settings_panel->refresh_button, &QPushButton::clicked, this,
            &MainWindow::usb_update_settings_read_slot, Qt::UniqueConnection);
    connect(time_widget->set_button, &QPushButton::clicked, this, &MainWindow::usb_set_time_slot,
            Qt::UniqueConnection);
}

void MainWindow::usb_remove_mode_links()
{
    disconnect(settings_panel->apply_button, &QPushButton::clicked, this,
               &MainWindow::usb_save_settings_slot);
    disconnect(settings_panel->refresh_button, &QPushButton::clicked, this,
               &MainWindow::usb_update_settings_read_slot);
    disconnect(time_widget->set_button, &QPushButton::clicked, this,
               &MainWindow::usb_set_time_slot);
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

bool MainWindow::usb_operation_allowed() const
{
    return usb_core->active() && !usb_core->disconnect_requested();
}

// ---- connect ----

void MainWindow::usb_connect_slot()
{
    if (usb_core->active())
        return;
    link_status->set_link(Link_Status_Model::Link::Connecting, Link_Status_Model::Transport::Usb);
    enable_all_settings_controls();
    usb_make_mode_links();
    usb_set_connection_buttons(true);
    settings_page->general_widget->summer_time_check->setEnabled(true);
    // tests read from now on are read over USB
    for (XML_Save_Obj *exporter : battery_tests_page->tests_window->exporters)
        exporter->snmp_mode = false;
    usb_core->start();
}

void MainWindow::enable_all_settings_controls()
{
    settings_forms.enable_all_controls();
}

// ---- the poll ----

void MainWindow::usb_poll_pass()
{
    // the clock as the previous pass read it, in the zone of the settings as last read
    time_widget->time_zone = Live_Settings::time_zone(read_settings_block->settings_image);
    time_widget->show_controller_time(live_values->general_information().controller_time);
}

void MainWindow::show_general_information(const General_Information_Record &record)
{
    device_info_label->setText(record.device_info_text(info_pad_long, info_pad_short));
    if (!General_Information_Record::is_outdated_protocol(record.protocol_version))
        return;
    // over USB the settings read that follows this pass refuses the controller, ends the
    // connection and tells the user; over Modbus TCP the connection ends here
    if (usb_core->active())
        usb_core->mark_settings_stale();
    if (modbus_mode) {
        modbus_disconnect_slot();
        CustomMessageBox::show_outdated_protocol(this);
    }
}

// ---- settings read ----

void MainWindow::usb_setting_read_finish_slot()
{
    modbus_mode = false;
    usb_mode = true;
    snmp_mode = false;
    if (write_indicator_timer->isActive() || update_indicator_timer->isActive()) {
        write_indicator_timer->stop();
        update_indicator_timer->stop();
        // the label shows the link again, not the animation's last frame
        show_link_status(link_status->link(), link_status->transport());
    }
    usb_set_pages_enabled(true);
    // no secret field goes out with a later write unless its apply sets it again
    write_settings_block->write_flags.clear_all();
    write_settings_block->password.clear();
}

void MainWindow::usb_setting_read_failed_slot()
{
    Modal_Dialogs::critical(this, QStringLiteral("Ошибка"),
                            QStringLiteral("Нет ответа от контроллера\nПроверьте подключение"));
}

// ---- disconnect ----

void MainWindow::usb_disconnect_slot()
{
    if (!usb_operation_allowed())
        return;
    // taken at once; the teardown follows the exchange that is running
    connection_widget->usb_page->disconnect_button->setEnabled(false);
    settings_panel->forget_entered_password();
    usb_core->request_disconnect();
}

void MainWindow::usb_disconnect_singleShot()
{
    usb_remove_mode_links();
    settings_panel->forget_entered_password();
    usb_set_pages_enabled(false);
    usb_set_connection_buttons(false);
    link_status->set_link(Link_Status_Model::Link::Not_Connected,
                          Link_Status_Model::Transport::None);
    // an operation cut off by the teardown never reaches the settings read that stops these
    write_indicator_timer->stop();
    update_indicator_timer->stop();
    link_status->reset_counters();
    qDebug() << "USB disconnected";
}
