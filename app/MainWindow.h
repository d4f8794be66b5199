#pragma once

#include "app/Connection_Params.h"
#include "journal/AB_Work_Command.h"
#include "journal/Journal_End.h"
#include "journal/Test_Files.h"
#include "link/Connection_Mode.h"
#include "link/Connection_Mode_Core.h"
#include "link/Link_Status_Model.h"
#include "link/Register_Mode.h"
#include "link/Settings_Write_Check.h"
#include "reports/Export_Source.h"
#include "settings/Settings_Form_List.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class Accidents_And_Events_Widget;
class Battery_Tests_Page;
class Connection_Widget;
class Eventlog_Block;
class General_Information_Record;
class Live_Values_Model;
class Modbus_Link;
class Modbus_TCP_AB_work_object;
class Modbus_TCP_Client_For_Read_Eventlog;
class Modbus_TCP_Client_For_Read_Parameters;
class Modbus_TCP_Client_For_Read_Settings;
class Modbus_TCP_Client_For_Read_Short_Battery_Tests;
class Modbus_TCP_Client_For_Read_Standart_Battery_Tests;
class Modbus_TCP_Client_For_Write_Settings;
class Modbus_TCP_Set_Time_object;
class Monitoring_Page;
class Monitoring_Pass_Input_Widget;
class Parameters_Page;
class QCloseEvent;
class QDockWidget;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPixmap;
class QPushButton;
class QStackedWidget;
class QStatusBar;
class QTimer;
class QToolBar;
class QVBoxLayout;
class Read_Settings_Block;
class Register_Link;
class SNMP_Client_For_Read_Eventlog;
class SNMP_Client_For_Read_Parameters;
class SNMP_Client_For_Read_Settings;
class SNMP_Client_For_Read_Short_Battery_Tests;
class SNMP_Client_For_Read_Standart_Battery_Tests;
class SNMP_Client_For_Read_Standart_Battery_Tests_Points;
class SNMP_Client_For_Write_Time;
class SNMP_Contactors_Control;
class SNMP_Run_Stop_Battery_Tests;
class SNMP_Write_Request_Container;
class SNMP_Write_Request_Control;
class Settings_Model;
class Settings_Page;
class Snmp_Operations;
class Snmp_Transport;
struct Snmp_Connection_Settings;
struct Snmp_Poll_Result;
class Time_Widget;
class Tool_Bar_Button;
class Tool_Bar_Button_With_Icon;
class Write_Settings_Block;

// The hub of KRD-7_Control. The constructor builds, once, everything the program shows or uses
// and wires it together; the connection modes run in their mode cores, and the pages show the
// models the transports fill.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    // the USB mode over this register link instead of the dravex one (the window takes it
    // over); tests give it a link to the simulated controller in the test process
    explicit MainWindow(Register_Link *usb_link, QWidget *parent = nullptr);
    ~MainWindow() override;

    // redraws the exchange counter: requests sent "/" replies handled, three digits each
    void update_exchange_counter_label();

    // empty port: the default; then refuses (with an "Ошибка" box) an address or port that
    // cannot be a host or a port, or an address the transport's own host check refuses; true
    // when the connection may start
    bool connection_fields_accepted(QLineEdit *address_edit, QLineEdit *port_edit,
                                    const QString &default_port,
                                    bool (*host_check)(const QString &) = nullptr);

    QPixmap *logo_pixmap = nullptr;
    QLabel *logo_label = nullptr;
    QLabel *version_label = nullptr;
    Connection_Params connection_params;
    qint32 snmp_version_index = 0;
    qint32 snmp_auth_index = 0;
    qint32 snmp_priv_index = 0;
    Tool_Bar_Button *connection_button = nullptr;
    Tool_Bar_Button *parameters_button = nullptr;
    Tool_Bar_Button *alarms_button = nullptr;
    Tool_Bar_Button *eventlog_button = nullptr;
    Tool_Bar_Button *battery_tests_button = nullptr;
    Tool_Bar_Button *settings_button = nullptr;
    Tool_Bar_Button_With_Icon *monitoring_button = nullptr;
    Tool_Bar_Button *time_button = nullptr;
    QDockWidget *settings_dock = nullptr;
    Monitoring_Pass_Input_Widget *settings_panel = nullptr;
    QStackedWidget *page_stack = nullptr;
    QLabel *connection_type_label = nullptr;
    QLabel *device_info_label = nullptr;
    QString info_pad_long;
    QString info_pad_short;
    QLabel *exchange_counter_label = nullptr;
    QLabel *status_label = nullptr;
    Connection_Widget *connection_widget = nullptr;
    Parameters_Page *parameters_page = nullptr;
    Accidents_And_Events_Widget *alarms_widget = nullptr;
    Battery_Tests_Page *battery_tests_page = nullptr;
    Settings_Page *settings_page = nullptr;
    Monitoring_Page *monitoring_page = nullptr;
    Write_Settings_Block *write_settings_block = nullptr;
    Read_Settings_Block *read_settings_block = nullptr;
    Eventlog_Block *eventlog_block = nullptr;
    Time_Widget *time_widget = nullptr;
    QToolBar *left_toolbar = nullptr;
    QToolBar *nav_toolbar = nullptr;
    QToolBar *logo_toolbar = nullptr;
    QVBoxLayout *nav_layout = nullptr;
    QGridLayout *nav_grid = nullptr;
    QGridLayout *logo_grid = nullptr;
    QWidget *nav_container = nullptr;
    Modbus_TCP_Client_For_Read_Parameters *modbus_read_parameters_client = nullptr;
    Modbus_TCP_Client_For_Read_Settings *modbus_read_settings_client = nullptr;
    Modbus_TCP_Client_For_Write_Settings *modbus_write_settings_client = nullptr;
    Modbus_TCP_Client_For_Read_Eventlog *modbus_read_eventlog_client = nullptr;
    Modbus_TCP_Client_For_Read_Standart_Battery_Tests *modbus_read_standart_tests_client = nullptr;
    Modbus_TCP_Client_For_Read_Short_Battery_Tests *modbus_read_short_tests_client = nullptr;
    Modbus_TCP_AB_work_object *modbus_ab_work_object = nullptr;
    Modbus_TCP_Set_Time_object *modbus_set_time_object = nullptr;
    SNMP_Client_For_Read_Settings *snmp_read_settings_client = nullptr;
    SNMP_Client_For_Read_Parameters *snmp_read_parameters_client = nullptr;
    SNMP_Client_For_Read_Eventlog *snmp_read_eventlog_client = nullptr;
    SNMP_Client_For_Read_Standart_Battery_Tests *snmp_read_standart_tests_client = nullptr;
    QVector<SNMP_Client_For_Read_Standart_Battery_Tests_Points *> snmp_test_points_readers;
    SNMP_Client_For_Read_Short_Battery_Tests *snmp_read_short_tests_client = nullptr;
    SNMP_Client_For_Write_Time *snmp_write_time_client = nullptr;
    SNMP_Run_Stop_Battery_Tests *snmp_run_stop_tests = nullptr;
    SNMP_Contactors_Control *snmp_contactors_control = nullptr;
    SNMP_Write_Request_Container *snmp_write_container = nullptr;
    SNMP_Write_Request_Control *snmp_write_control = nullptr;
    QTimer *connection_indicator_timer = nullptr;
    QTimer *write_indicator_timer = nullptr;
    QTimer *update_indicator_timer = nullptr;
    bool offline_mode = false;
    QObject *last_test_button = nullptr;
    QMenuBar *menu_bar = nullptr;
    QStatusBar *status_bar = nullptr;

    // the settings forms in the collectors' order
    Settings_Form_List settings_forms;
    // the link as the status labels and the exchange counter show it
    Link_Status_Model *link_status = nullptr;
    // the live values the poll decodes, whatever the transport
    Live_Values_Model *live_values = nullptr;
    // the settings as last read, the editable record and what a write sends
    Settings_Model *settings_model = nullptr;
    // USB: the one dravex link and the connection mode over it (usb_core is its mode core)
    Register_Link *usb_link = nullptr;
    Register_Mode usb_parts;
    Connection_Mode *usb_connection = nullptr;
    Connection_Mode_Core *usb_core = nullptr;
    // Modbus TCP: the link (a connection per request) and the connection mode over it
    Modbus_Link *modbus_link = nullptr;
    Register_Mode modbus_parts;
    Connection_Mode *modbus_connection = nullptr;
    // every connection mode of the window; at most one is active
    QList<Connection_Mode *> connection_modes;
    // the connection mode that runs, or nullptr
    Connection_Mode *active_mode() const;
    // SNMP: the transport (tool runs against the agent) and the connection mode over it
    Snmp_Transport *snmp_transport = nullptr;
    Snmp_Operations *snmp_operations = nullptr;
    Connection_Mode *snmp_connection = nullptr;

    // re-enables the settings editors that an SNMP settings read may have disabled
    void enable_all_settings_controls();

    // every per-tab "Отменить" button
    void set_tab_revert_buttons_enabled(bool enabled);
    // "Отменить" of one form: confirmed, the form shows the settings as last read again
    void revert_form(Settings_Form *form);

public slots:
    // page switching, status labels
    void connection_indicator_load_lbl_slot();
    void connection_indicator_write_lbl_slot();
    void connection_indicator_update_lbl_slot();
    void set_connection_widget_to_central();
    void set_parameters_page_to_central();
    void set_accidents_and_events_widget_to_central();
    void set_eventlog_widget_to_central();
    void set_battery_tests_widget_to_central();
    void set_setting_widget_to_central();
    void set_monitoring_widget_to_central();
    void set_time_widget_to_central();
    void battery_tests_tab_change_slot(int index);
    void battery_tests_settings_update_voltage_coef();

    // USB connection mode
    void usb_connect_slot();
    void usb_disconnect_slot();
    void usb_disconnect_singleShot();
    void usb_setting_read_finish_slot();
    // the settings read got no proper answer: the box (the mode has ended already)
    void usb_setting_read_failed_slot();

    // USB settings apply ("Применить"), refresh ("Обновить") and the controller's clock
    // ("Установить"): each waits for the running pass (refresh: the running step) to end
    void usb_save_settings_slot();
    void usb_update_settings_read_slot();
    void usb_set_time_slot();

    // USB event log and battery tests: the reads and the battery command, each an operation
    // between two passes; "Считать журнал" during an event log read cancels it
    void usb_read_eventlog_slot();
    void usb_cancel_read_eventlog_slot();
    void usb_read_standart_battery_tests_slot();
    void usb_read_standart_battery_tests_group_slot(int place);
    void usb_read_short_battery_tests_slot();
    void usb_ab_work_request_slot();
    // a hand-control switch was pressed: confirmed and checked, the change is sent between passes
    void contactors_hand_change_slot();

    // per-tab revert and cancel-all
    void usb_settings_cancel_btn_slot();
    void update_general_widget();
    void update_events_widget();
    void update_ab_widget();
    void update_load_widget();
    void update_contactors_widget();
    void update_dzu_widget();
    void update_network_widget();
    void update_temperature_widget();
    void update_dry_contacts_widget();
    void update_monitoring_general_widget();
    void update_monitoring_snmp_widget();
    void update_battery_tests_settings_widget();

    // Modbus TCP connection mode: "Подключиться" checks the address and port first
    void modbus_connect_btn_click_slot();
    void modbus_disconnect_slot();
    void modbus_read_settings_finish_slot();
    void modbus_save_settings_slot();
    void modbus_update_settings_read_slot();
    void modbus_set_time_slot();
    void modbus_read_eventlog_slot();
    void modbus_cancel_read_eventlog_slot();
    void modbus_read_standart_battery_tests_slot();
    void modbus_read_short_battery_tests_slot();
    void modbus_ab_work_request_slot();

    // SNMP connection mode: "Подключиться" reads the SNMP page, checks it and connects; the
    // restart point reads the settings again at the next pass boundary
    void snmp_read_settings_slot();
    void snmp_disconnect_slot();
    void snmp_restart_read_slot();
    void snmp_pre_parameters_read_slot();
    void snmp_save_settings_slot();
    void snmp_update_settings_read_slot();

    // offline mode
    void local_connection_slot();
    void local_disconnect_slot();

    // settings files and the PDF report
    void save_settings_to_file_slot();
    void load_settings_from_file_slot();
    void save_settings_to_pdf_slot();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void build_models_and_links(Register_Link *given_usb_link);
    // the Modbus TCP link and mode over it
    void build_modbus_mode();
    // the SNMP transport and mode, and what the window shows of them beside the models
    void build_snmp_mode();
    // the SNMP page's fields as the tools take them
    Snmp_Connection_Settings snmp_page_settings() const;
    // the SNMP page's current write community or v3 credentials handed to the writes; false
    // after the box of what the tools cannot take
    bool snmp_write_access_taken();
    // the box of a problem of the SNMP page's fields; true for none
    bool snmp_access_accepted(int problem);
    // the SNMP page while its mode is connected (fields locked) or not
    void set_snmp_page_connected(bool connected);
    // the SNMP mode is established: the monitoring tabs' SNMP rules, what the agent lacks
    // disabled
    void snmp_established();
    // the editors of the objects the agent does not have disabled, the others enabled
    void apply_snmp_presence();
    // a pass: the alarm columns and relay counts as the agent divides them, the battery state
    void show_snmp_pass(const Snmp_Poll_Result &pass);
    // the settings read of this mode got no answer, or its link was lost: the box of its kind
    // of link (the mode has ended already)
    void show_connection_no_answer(Connection_Mode *mode);
    // the window's side of a connection mode: its results shown, its state followed
    void wire_mode(Connection_Mode *mode);
    // what the window does for one mode beyond what it does for every mode: its connection
    // page, and its own steps at connect and once established
    struct Mode_Page
    {
        // a mode connected or disconnected (changing): the page's fields and buttons
        std::function<void(Connection_Mode *changing, bool connected)> show_connected;
        QPushButton *disconnect_button = nullptr;
        std::function<void()> connecting;
        std::function<void()> established;
        // before a write or command goes to the mode: what it needs now handed over (the SNMP
        // page: its write access); false, after its box: nothing goes out
        std::function<bool()> prepare_write;
    };
    QHash<const Connection_Mode *, Mode_Page> mode_pages;
    void build_mode_pages();
    void build_usb_page();
    void build_modbus_page();
    void build_snmp_page();
    // the monitoring tabs as a direct link (no SNMP warning) uses them
    void set_direct_connection_rules();
    // connect and disconnect in any mode
    void connect_mode(Connection_Mode *mode);
    void disconnect_mode(Connection_Mode *mode);
    void mode_established(Connection_Mode *mode);
    void mode_torn_down(Connection_Mode *mode);
    void mode_poll_pass(Connection_Mode *mode);
    // the pages follow the mode: enabled while it polls with nothing waiting, locked for an
    // operation (a control-points read leaves the standard tests usable)
    void follow_mode_state(Connection_Mode *mode);
    // the operations of any mode, as the buttons and the per-mode slots ask for them
    void save_settings(Connection_Mode *mode);
    // a mode that writes the changed settings one by one: checks on the enabled editors, the
    // forms' set requests, "Нет данных для записи" or the question, then the write
    void save_changed_settings(Connection_Mode *mode);
    // the mode's page has handed over what a write needs (see Mode_Page::prepare_write)
    bool write_ready(Connection_Mode *mode);
    void settings_written(Connection_Mode *mode, Guarded_Write_Outcome outcome);
    // after the controller refused the password: asked again, the same settings written again
    void retry_refused_write(Connection_Mode *mode);
    void refresh_settings(Connection_Mode *mode);
    void set_time(Connection_Mode *mode);
    // the monitoring password a write or command of this mode carries: the one entered, or none
    // where the transport has no monitoring password
    QString monitoring_password(const Connection_Mode *mode) const;
    void build_journal();
    void journal_follow_state();
    void journal_torn_down();
    void show_no_answer_box();
    void read_eventlog(Connection_Mode *mode);
    void cancel_eventlog(Connection_Mode *mode);
    void eventlog_ended(Connection_Mode *mode, Journal_End end);
    // the event log read has ended and its rows, if any, are in the table
    void eventlog_read_done(Journal_End end);
    void read_standard_tests(Connection_Mode *mode);
    void read_control_points(Connection_Mode *mode, int place);
    void points_ended(Connection_Mode *mode, int place, Journal_End end);
    void read_short_tests(Connection_Mode *mode);
    void tests_ended(Connection_Mode *mode, Test_Files::Kind kind, Journal_End end);
    void ab_work_request(Connection_Mode *mode, QObject *button);
    void command_sent(Connection_Mode *mode, AB_Work_Command command, Guarded_Write_Outcome outcome);
    // the run and stop buttons as a confirmed command leaves them until the next pass
    void show_command_confirmed(AB_Work_Command command);
    // a new session: the command buttons wait for the controller's procedures
    void forget_procedure_state();
    void contactors_hand_change(Connection_Mode *mode, QObject *box);
    void set_connection_buttons(Connection_Mode *mode, bool connected);
    void set_pages_enabled(bool enabled);
    // a control-points read locks everything but the standard tests
    void lock_pages_for_points();
    // what the apply checks read of the editors
    Settings_Write_Inputs settings_write_inputs() const;
    // the settings forms' links to the other pages and to the connection modes
    void wire_settings_forms();
    // the addresses the forms would collect; false (after an "Ошибка" box) for one that is not
    // a valid address
    bool settings_addresses_accepted();
    // SNMP mode: the agent lets this user save (or load) the settings; false after the box
    bool snmp_settings_file_rights(bool load);
    // what an export names and titles its file with, as the window shows it now
    Export_Source export_source() const;
    // the exporters of the pages take their source from the window
    void wire_exports();
    void show_link_status(Link_Status_Model::Link link, Link_Status_Model::Transport transport);
    void show_general_information(const General_Information_Record &record);
    // the live pages bound to the live values and the settings as last read
    void build_live_pages();
    void contactors_hand_change_end();

    void read_connection_cache();
    void write_connection_cache();
    void build_navigation();
    void fill_connection_page();
    void show_page(int index, bool dock_shown, bool settings_buttons);
    void recolour_navigation(int index);
    void step_indicator(const QStringList &cycle, const QStringList &starts);
};
