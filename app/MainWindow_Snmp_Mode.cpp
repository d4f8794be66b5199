// MainWindow: the SNMP connection mode. The mode (Connection_Mode over the SNMP transport) runs
// the settings read, the poll, the rectifier and BMS tables and the clock into the models; here
// the SNMP page is read and locked while connected, and the window shows what only the agent
// tells: which settings objects it has, the alarms as it divides them, the battery state.

#include "app/MainWindow.h"

#include "app/Connection_Widget.h"
#include "app/Monitoring_Pass_Input_Widget.h"
#include "app/SNMP_Connection_Widget.h"
#include "journal/Battery_Tests_Page.h"
#include "journal/Battery_Tests_Settings.h"
#include "journal/Eventlog_Block.h"
#include "journal/Short_Tests_Window.h"
#include "journal/Tests_Window.h"
#include "link/Program_Path.h"
#include "link/Settings_Model.h"
#include "parameters/Accidents_And_Events_Widget.h"
#include "parameters/Battery_Procedure_State.h"
#include "parameters/Custom_Check_Box.h"
#include "parameters/General_Parameters_Tab.h"
#include "parameters/Live_Values_Model.h"
#include "parameters/Parameters_Page.h"
#include "settings/General_Monitoring.h"
#include "settings/General_Settings_Widget.h"
#include "settings/Monitoring_Page.h"
#include "settings/SNMP_Monitoring_Widget.h"
#include "settings/Settings_Page.h"
#include "settings/Time_Widget.h"
#include "snmp/Snmp_Operations.h"
#include "snmp/Snmp_Transport.h"
#include "snmp/Snmp_Walk_Jobs.h"
#include "widgets/Modal_Dialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

void MainWindow::snmp_disconnect_slot() { disconnect_mode(snmp_connection); }
void MainWindow::snmp_pre_parameters_read_slot() { mode_established(snmp_connection); }
void MainWindow::snmp_save_settings_slot() { save_settings(snmp_connection); }
void MainWindow::snmp_update_settings_read_slot() { refresh_settings(snmp_connection); }
void MainWindow::snmp_restart_read_slot()
{
    if (snmp_connection->operation_allowed())
        snmp_connection->core->mark_settings_stale();
}

void MainWindow::build_snmp_mode()
{
    snmp_transport = new Snmp_Transport(settings_model, live_values, link_status);
    snmp_operations = new Snmp_Operations;
    snmp_connection = new Connection_Mode(snmp_transport, snmp_operations, settings_model,
                                          live_values, link_status, Mode_Policy::snmp(), this);
    snmp_transport->setParent(snmp_connection);
    snmp_transport->set_core(snmp_connection->core);
    connection_modes.append(snmp_connection);
    // the tests' files by the newest slots of the general information as last shown
    snmp_operations->walk_jobs->newest_slot = [this](Test_Files::Kind kind) {
        const General_Information_Record &general = live_values->general_information();
        return int(kind == Test_Files::Kind::Standard ? general.newest_standard_test_slot
                                                      : general.newest_short_test_slot);
    };

    connect(snmp_transport, &Snmp_Transport::pass_read, this, &MainWindow::show_snmp_pass);
    // the date-and-time page shows every clock read, not only the clock of a pass's start
    connect(snmp_transport, &Snmp_Transport::clock_read, this,
            [this]() { mode_poll_pass(snmp_connection); });
}

void MainWindow::build_snmp_page()
{
    SNMP_Connection_Widget *page = connection_widget->snmp_page;
    Mode_Page &snmp = mode_pages[snmp_connection];
    snmp.disconnect_button = page->disconnect_button;
    snmp.show_connected = [this, page](Connection_Mode *changing, bool connected) {
        page->connect_button->setEnabled(!connected);
        if (changing == snmp_connection)
            set_snmp_page_connected(connected);
    };
    // the agent has no summer-time object
    snmp.connecting = [this]() {
        settings_page->general_widget->summer_time_check->setEnabled(false);
    };
    snmp.established = [this]() { snmp_established(); };
    snmp.prepare_write = [this]() { return snmp_write_access_taken(); };
}

bool MainWindow::snmp_write_access_taken()
{
    Snmp_Connection_Settings access = snmp_page_settings();
    access.timeout_seconds = snmp_transport->timeout_seconds;
    access.retries = snmp_transport->retries;
    return snmp_access_accepted(int(snmp_operations->set_access(
        access, Program_Path::beside_application(QStringLiteral("mibs")))));
}

bool MainWindow::snmp_access_accepted(int problem)
{
    switch (Snmp_Command_Line::Problem(problem)) {
    case Snmp_Command_Line::Problem::None:
        return true;
    case Snmp_Command_Line::Problem::Secret:
        // a line break or another control character cannot reach the tools
        Modal_Dialogs::critical(this, QStringLiteral("Ошибка"),
                                QStringLiteral("Недопустимый символ в данных аутентификации"));
        return false;
    case Snmp_Command_Line::Problem::Host:
    case Snmp_Command_Line::Problem::Port:
        break;
    }
    Modal_Dialogs::critical(this, QStringLiteral("Ошибка"),
                            QStringLiteral("Неверно указан IP-адрес\n"
                                           "Проверьте поле \"IP-адрес\""));
    return false;
}

Snmp_Connection_Settings MainWindow::snmp_page_settings() const
{
    const SNMP_Connection_Widget *page = connection_widget->snmp_page;
    Snmp_Connection_Settings s;
    s.version = page->version_combo->currentIndex() == 1 ? Snmp_Connection_Settings::Version::V3
                                                         : Snmp_Connection_Settings::Version::V2c;
    s.host = page->ip_edit->text().trimmed();
    s.port = page->port_edit->text().trimmed();
    s.user_name = page->user_name_edit->text();
    s.auth_protocol = page->auth_protocol_combo->currentIndex();
    s.privacy_protocol = page->privacy_protocol_combo->currentIndex();
    s.auth_password = page->auth_password_edit->text();
    s.privacy_password = page->privacy_password_edit->text();
    s.read_community = page->read_community_edit->text();
    s.write_community = page->write_community_edit->text();
    return s;
}

void MainWindow::snmp_read_settings_slot()
{
    if (active_mode() || offline_mode)
        return;
    SNMP_Connection_Widget *page = connection_widget->snmp_page;
    if (!connection_fields_accepted(page->ip_edit, page->port_edit, QStringLiteral("161")))
        return;
    if (!snmp_access_accepted(int(snmp_transport->set_access(snmp_page_settings()))))
        return;
    // the reads of the session go with the access it was connected with
    snmp_operations->set_access(snmp_page_settings(), Program_Path::beside_application(QStringLiteral("mibs")));
    connect_mode(snmp_connection);
}

void MainWindow::set_snmp_page_connected(bool connected)
{
    SNMP_Connection_Widget *page = connection_widget->snmp_page;
    page->disconnect_button->setEnabled(connected);
    const bool v3 = page->version_combo->currentIndex() == 1;
    if (connected) {
        // the write community stays editable
        for (QWidget *w : std::initializer_list<QWidget *>{
                 page->version_combo, page->ip_edit, page->port_edit, page->auth_protocol_combo,
                 page->privacy_protocol_combo, page->user_name_edit, page->auth_password_edit,
                 page->privacy_password_edit, page->read_community_edit})
            w->setEnabled(false);
        // the eye buttons of the version's secrets
        const QVector<QPushButton *> eyes =
            v3 ? QVector<QPushButton *>{page->auth_password_eye, page->privacy_password_eye}
               : QVector<QPushButton *>{page->read_community_eye, page->write_community_eye};
        for (QPushButton *eye : eyes)
            eye->setEnabled(false);
        return;
    }
    for (QWidget *w : {static_cast<QWidget *>(page->version_combo),
                       static_cast<QWidget *>(page->ip_edit), static_cast<QWidget *>(page->port_edit)})
        w->setEnabled(true);
    // the fields of the chosen version, as the version selector enables them
    page->snmp_version_change_slot(page->version_combo->currentIndex());
}

void MainWindow::snmp_established()
{
    // the network and agent settings can be edited only after "Принять" under the warning
    monitoring_page->snmp_tab->set_snmp_connection_rules();
    monitoring_page->general_tab->set_snmp_connection_rules();
    apply_snmp_presence();
}

void MainWindow::apply_snmp_presence()
{
    settings_forms.enable_all_controls();
    settings_forms.disable_absent(settings_model->agent);
}

void MainWindow::show_snmp_pass(const Snmp_Poll_Result &pass)
{
    if (pass.has_alarms || pass.has_relay_event_amounts)
        alarms_widget->update_tables(pass.alarm_table(alarms_widget->relay_count));
    Battery_Tests_Settings *form = battery_tests_page->settings_widget;
    // a controller without battery objects: the battery controls are left alone
    if (!pass.has_battery_state || form->battery_control_unavailable)
        return;
    const Battery_Procedure_State state =
        Battery_Procedure_State::from_battery_state(pass.battery_state);
    form->show_procedure_state(state);
    parameters_page->general_tab->show_procedure_state(state);
    battery_tests_page->tests_window->test_running = state.standard_running;
    battery_tests_page->short_tests_window->test_running = state.short_running;
}
