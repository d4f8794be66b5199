/*
 * Builds the main window and keeps the connection cache between runs. The constructor reads the
 * cache first. It then makes the navigation column, the page stack, the settings dock, the models
 * and links, and one client object per Modbus TCP and SNMP operation. It wires the buttons of each
 * connection sub-page and of the settings panel to the window's slots. The clients are child
 * widgets kept hidden. Pages other than the connection page start disabled, and the destructor
 * writes the fields and selector indices back to the cache.
 */
#include "app/MainWindow.h"

#include "link/Register_Operations.h"

#include "app/Connection_Cache.h"
#include "app/Connection_Field_Check.h"
#include "app/Connection_Widget.h"
#include "app/Local_Connection.h"
#include "app/Modbus_Connection_Widget.h"
#include "app/Monitoring_Pass_Input_Widget.h"
#include "app/SNMP_Connection_Widget.h"
#include "app/Tool_Bar_Button_With_Icon.h"
#include "app/USB_Connection_Widget.h"
#include "journal/Battery_Tests_Page.h"
#include "journal/Battery_Tests_Settings.h"
#include "journal/Eventlog_Block.h"
#include "app/Read_Settings_Block.h"
#include "app/Write_Settings_Block.h"
#include "modbus/Modbus_TCP_AB_work_object.h"
#include "modbus/Modbus_TCP_Client_For_Read_Eventlog.h"
#include "modbus/Modbus_TCP_Client_For_Read_Parameters.h"
#include "modbus/Modbus_TCP_Client_For_Read_Settings.h"
#include "modbus/Modbus_TCP_Client_For_Read_Short_Battery_Tests.h"
#include "modbus/Modbus_TCP_Client_For_Read_Standart_Battery_Tests.h"
#include "modbus/Modbus_TCP_Client_For_Write_Settings.h"
#include "modbus/Modbus_TCP_Set_Time_object.h"
#include "parameters/Accidents_And_Events_Widget.h"
#include "parameters/General_Parameters_Tab.h"
#include "parameters/Parameters_Page.h"
#include "parameters/Read_Parameters_Block.h"
#include "settings/AB_Widget.h"
#include "settings/Accident_Masks_Widget.h"
#include "settings/Contactors_Widget.h"
#include "settings/DZU_Widget.h"
#include "settings/Dry_Contacts_Widget.h"
#include "settings/General_Monitoring.h"
#include "settings/General_Settings_Widget.h"
#include "settings/Load_Widget.h"
#include "settings/Monitoring_Page.h"
#include "settings/Network_Widget.h"
#include "settings/SNMP_Monitoring_Widget.h"
#include "settings/Settings_Page.h"
#include "settings/Temperature_Widget.h"
#include "settings/Time_Widget.h"
#include "snmp/SNMP_Client_For_Read_Eventlog.h"
#include "snmp/SNMP_Client_For_Read_Parameters.h"
#include "snmp/SNMP_Client_For_Read_Settings.h"
#include "snmp/SNMP_Client_For_Read_Short_Battery_Tests.h"
#include "snmp/SNMP_Client_For_Read_Standart_Battery_Tests.h"
#include "snmp/SNMP_Client_For_Read_Standart_Battery_Tests_Points.h"
#include "snmp/SNMP_Client_For_Write_Time.h"
#include "snmp/SNMP_Contactors_Control.h"
#include "snmp/SNMP_Run_Stop_Battery_Tests.h"
#include "snmp/SNMP_Write_Request_Container.h"
#include "snmp/SNMP_Write_Request_Control.h"
#include "widgets/CustomComboBox.h"
#include "widgets/CustomSpinBox.h"
#include "widgets/Modal_Dialogs.h"
#include "widgets/Pictures.h"
#include "widgets/Tool_Bar_Button.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Blue bold style of connection_type_label while not connected.
const char *const not_connected_label_style =
    "QLabel{padding-left:6px; padding-top: 6px; color: blue; font: bold}";

// a cached selector index outside the selector's items falls back to its first item
int checked_index(const QComboBox *combo, qint32 index)
{
    // A cached index of 5 with three items, or of -1, gives 0.
    return index >= 0 && index < combo->count() ? index : 0;
}

// Hides a freshly made child widget so that a helper parented to the main window never shows over
// its pages; it returns the pointer so a new expression can be wrapped.
template <class T> T *hidden(T *widget)
{
    widget->hide();
    return widget;
}

} // namespace

// Delegates with no USB link given; build_models_and_links receives the null pointer.
MainWindow::MainWindow(QWidget *parent) : MainWindow(nullptr, parent)
{
}

MainWindow::MainWindow(Register_Link *given_usb_link, QWidget *parent) : QMainWindow(parent)
{
    // Must run before fill_connection_page below, which copies these cached values into the
    // fields.
    read_connection_cache();

    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MainWindow"));
    menu_bar = new QMenuBar(this);
    menu_bar->setObjectName(QStringLiteral("menubar"));
    setMenuBar(menu_bar);
    status_bar = new QStatusBar(this);
    status_bar->setObjectName(QStringLiteral("statusbar"));
    setStatusBar(status_bar);

    setWindowIcon(QIcon(Pictures::path(QStringLiteral("icons/win_icon.png"))));
    // The label keeps its own copy of the pixmap; the heap pixmap is deleted in the destructor.
    logo_pixmap = new QPixmap(Pictures::path(QStringLiteral("images/zelmor_logo.png")));
    logo_label = new QLabel(QString());
    logo_label->setPixmap(*logo_pixmap);
    version_label = new QLabel(QStringLiteral("Версия 1.4"));
    version_label->setAlignment(Qt::AlignCenter);

    setWindowTitle(QStringLiteral("КРД-7 Контроль"));
    // The window opens at 1150 by 720; only the height has a lower bound, of 600.
    resize(1150, 720);
    setMinimumHeight(600);

    page_stack = new QStackedWidget(this);

    connection_widget = new Connection_Widget;
    fill_connection_page();

    parameters_page = new Parameters_Page;
    // These pages start disabled; nothing in this constructor enables them.
    parameters_page->setEnabled(false);
    alarms_widget = new Accidents_And_Events_Widget;
    battery_tests_page = new Battery_Tests_Page;
    battery_tests_page->setEnabled(false);
    settings_page = new Settings_Page;
    settings_page->setEnabled(false);
    monitoring_page = new Monitoring_Page;
    monitoring_page->setEnabled(false);
    time_widget = new Time_Widget(this);
    time_widget->setEnabled(false);

    // The three labels are made here but placed in the navigation column by build_navigation, so
    // they must exist before it runs.
    connection_type_label = new QLabel(QStringLiteral("Не подключен"));
    connection_type_label->setStyleSheet(QLatin1String(not_connected_label_style));
    device_info_label = new QLabel(QStringLiteral("Серийный номер:\nВерсия ПО:\nВерсия протокола:"));
    device_info_label->setStyleSheet(QStringLiteral(
        "QLabel{padding-left:6px; padding-top: 20px; padding-bottom: 20px; color: #646464}"));
    exchange_counter_label = new QLabel(QStringLiteral("0/0"));
    exchange_counter_label->setStyleSheet(
        QStringLiteral("QLabel{padding-left:6px; padding-top: 6px; color: blue}"));
    info_pad_long = QString(15, QLatin1Char(' '));
    info_pad_short = QString(2, QLatin1Char(' '));

    status_label = new QLabel(QStringLiteral("Не подключен"));
    status_label->setAlignment(Qt::AlignLeft);
    status_label->setStyleSheet(QStringLiteral("QLabel{color : blue; padding-left: 6px}"));
    status_bar->addWidget(status_label);
    status_bar->setStyleSheet(QStringLiteral("QStatusBar::item { border: none; }"));
    // The status bar, and with it status_label, starts hidden.
    status_bar->hide();

    build_navigation();

    // The three indicator timers exist before build_models_and_links and are connected to their
    // label slots near the end of the constructor; nothing here starts them.
    connection_indicator_timer = new QTimer(this);
    write_indicator_timer = new QTimer(this);
    update_indicator_timer = new QTimer(this);
    build_models_and_links(given_usb_link);
    // Both blocks take settings_model as it stands after build_models_and_links.
    read_settings_block = hidden(new Read_Settings_Block(settings_model, this));
    write_settings_block = hidden(new Write_Settings_Block(settings_model, this));
    eventlog_block = new Eventlog_Block(this);

    settings_dock = new QDockWidget(QStringLiteral("Сохранение настроек контроллера"), this);
    // With no dock features the panel cannot be moved, floated or closed, and its context menu is
    // suppressed.
    settings_dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    settings_dock->setContextMenuPolicy(Qt::PreventContextMenu);
    settings_panel = new Monitoring_Pass_Input_Widget;
    settings_dock->setWidget(settings_panel);
    addDockWidget(Qt::BottomDockWidgetArea, settings_dock);
    // The dock is hidden and its panel disabled at start, like the settings pages.
    settings_dock->hide();
    settings_panel->setEnabled(false);

    // The order of addWidget sets the stack indices: 0 connection, 1 parameters, 2 alarms, 3 event
    // log, 4 battery tests, 5 settings, 6 monitoring, 7 time. The first one added is the current
    // page, matching the active connection button.
    page_stack->addWidget(connection_widget);
    page_stack->addWidget(parameters_page);
    page_stack->addWidget(alarms_widget);
    page_stack->addWidget(eventlog_block);
    page_stack->addWidget(battery_tests_page);
    page_stack->addWidget(settings_page);
    page_stack->addWidget(monitoring_page);
    page_stack->addWidget(time_widget);
    setCentralWidget(page_stack);

    connect(connection_widget->usb_page->connect_button, &QPushButton::clicked, this,
            &MainWindow::usb_connect_slot);
    connect(connection_widget->usb_page->disconnect_button, &QPushButton::clicked, this,
            &MainWindow::usb_disconnect_slot);
    // The form list wraps the settings, monitoring and battery-test settings forms;
    // read_settings_block keeps a pointer to this member, which lives as long as the window.
    settings_forms = Settings_Form_List(*settings_page, *monitoring_page,
                                        battery_tests_page->settings_widget);
    read_settings_block->forms = &settings_forms;
    wire_settings_forms();
    // Each revert button reverts only its own form, which the lambda captures by pointer.
    for (Settings_Form *form : settings_forms.forms())
        connect(form->form_revert_button(), &QPushButton::clicked, this,
                [this, form]() { revert_form(form); });
    connect(settings_panel->cancel_all_button, &QPushButton::clicked, this,
            &MainWindow::usb_settings_cancel_btn_slot);
    // a refused password is asked for again at the next guarded write
    connect(write_settings_block, &Write_Settings_Block::password_refused, this,
            [this]() { settings_panel->password_entered = false; });
    // the operation buttons act on the mode that runs
    connect(settings_panel->apply_button, &QPushButton::clicked, this,
            [this]() { save_settings(active_mode()); });
    connect(settings_panel->refresh_button, &QPushButton::clicked, this,
            [this]() { refresh_settings(active_mode()); });
    // Like the apply and refresh buttons, the time button resolves active_mode() only when
    // clicked, not when wired.
    connect(time_widget->set_button, &QPushButton::clicked, this,
            [this]() { set_time(active_mode()); });
    // Each entry of connection_modes is wired by wire_mode before the mode pages are built.
    for (Connection_Mode *mode : connection_modes)
        wire_mode(mode);
    build_mode_pages();

    // A change of the element count on the battery settings tab goes to
    // battery_tests_settings_update_voltage_coef.
    connect(settings_page->ab_widget->element_count_spin,
            QOverload<int>::of(&QSpinBox::valueChanged), this,
            &MainWindow::battery_tests_settings_update_voltage_coef);
    connect(battery_tests_page->tab_widget, &QTabWidget::currentChanged, this,
            &MainWindow::battery_tests_tab_change_slot);
    // The contactor mode selector of the settings page drives the parameters page's hand-change
    // block, a link across two pages made here.
    connect(settings_page->contactors_widget->mode_combo,
            QOverload<int>::of(&QComboBox::currentIndexChanged), parameters_page->general_tab,
            &General_Parameters_Tab::contactors_hand_change_block_slot);
    build_live_pages();
    build_journal();
    wire_exports();

    // The Modbus clients are handed modbus_parts and modbus_connection as they stand after
    // build_models_and_links.
    modbus_read_parameters_client = hidden(new Modbus_TCP_Client_For_Read_Parameters(modbus_parts.poll, this));
    modbus_read_settings_client = hidden(new Modbus_TCP_Client_For_Read_Settings(modbus_parts.settings_read, this));
    modbus_write_settings_client = hidden(new Modbus_TCP_Client_For_Write_Settings(modbus_connection, this));
    modbus_read_eventlog_client = hidden(new Modbus_TCP_Client_For_Read_Eventlog(modbus_connection, this));
    modbus_read_standart_tests_client =
        hidden(new Modbus_TCP_Client_For_Read_Standart_Battery_Tests(modbus_connection, this));
    modbus_read_short_tests_client =
        hidden(new Modbus_TCP_Client_For_Read_Short_Battery_Tests(modbus_connection, this));
    // Every Modbus client except the parameters and settings readers shares the one
    // modbus_connection.
    modbus_ab_work_object = hidden(new Modbus_TCP_AB_work_object(modbus_connection, this));
    modbus_set_time_object = hidden(new Modbus_TCP_Set_Time_object(modbus_connection, this));
    connect(connection_widget->modbus_page->connect_button, &QPushButton::clicked, this,
            &MainWindow::modbus_connect_btn_click_slot);
    connect(connection_widget->modbus_page->disconnect_button, &QPushButton::clicked, this,
            &MainWindow::modbus_disconnect_slot);

    // The SNMP clients take no link object and have only the window as parent.
    snmp_read_settings_client = hidden(new SNMP_Client_For_Read_Settings(this));
    snmp_read_parameters_client = hidden(new SNMP_Client_For_Read_Parameters(this));
    snmp_read_eventlog_client = hidden(new SNMP_Client_For_Read_Eventlog(this));
    snmp_read_standart_tests_client = hidden(new SNMP_Client_For_Read_Standart_Battery_Tests(this));
    // One reader of standard-test points is made per test number, "1" to "4", and kept in
    // snmp_test_points_readers in that order.
    for (int i = 1; i <= 4; ++i) {
        auto *reader = hidden(new SNMP_Client_For_Read_Standart_Battery_Tests_Points(this));
        reader->test_number = QString::number(i);
        snmp_test_points_readers.append(reader);
    }
    snmp_read_short_tests_client = hidden(new SNMP_Client_For_Read_Short_Battery_Tests(this));
    snmp_write_time_client = hidden(new SNMP_Client_For_Write_Time(this));
    snmp_run_stop_tests = hidden(new SNMP_Run_Stop_Battery_Tests(this));
    snmp_contactors_control = hidden(new SNMP_Contactors_Control(this));
    snmp_write_container = hidden(new SNMP_Write_Request_Container(this));
    snmp_write_control = hidden(new SNMP_Write_Request_Control(this));
    // The SNMP connect button starts with the settings read, through snmp_read_settings_slot.
    connect(connection_widget->snmp_page->connect_button, &QPushButton::clicked, this,
            &MainWindow::snmp_read_settings_slot);
    connect(connection_widget->snmp_page->disconnect_button, &QPushButton::clicked, this,
            &MainWindow::snmp_disconnect_slot);
    connect(settings_panel->save_file_button, &QPushButton::clicked, this,
            &MainWindow::save_settings_to_file_slot);
    connect(settings_panel->load_file_button, &QPushButton::clicked, this,
            &MainWindow::load_settings_from_file_slot);
    connect(settings_panel->pdf_export_button, &QPushButton::clicked, this,
            &MainWindow::save_settings_to_pdf_slot);

    // Each timer tick runs one indicator slot: loading, writing or updating.
    connect(connection_indicator_timer, &QTimer::timeout, this,
            &MainWindow::connection_indicator_load_lbl_slot);
    connect(write_indicator_timer, &QTimer::timeout, this,
            &MainWindow::connection_indicator_write_lbl_slot);
    connect(update_indicator_timer, &QTimer::timeout, this,
            &MainWindow::connection_indicator_update_lbl_slot);

    connect(connection_widget->local_page->connect_button, &QPushButton::clicked, this,
            &MainWindow::local_connection_slot);
    connect(connection_widget->local_page->disconnect_button, &QPushButton::clicked, this,
            &MainWindow::local_disconnect_slot);

    // Shows the counter's first text from the current state.
    update_exchange_counter_label();

    // the SNMP fields follow the selectors even where a cached index equals the preset and so
    // raised no change signal
    SNMP_Connection_Widget *snmp = connection_widget->snmp_page;
    snmp->auth_proto_combo_change_slot(snmp->auth_protocol_combo->currentIndex());
    snmp->snmp_version_change_slot(snmp->version_combo->currentIndex());
}

MainWindow::~MainWindow()
{
    // Runs in the body, before the child widgets are destroyed, because the cache is filled from
    // their fields; a failed write is ignored.
    write_connection_cache();
    delete logo_pixmap;
}

void MainWindow::read_connection_cache()
{
    Connection_Cache cache;
    // The result is ignored: Missing and Corrupt leave the defaults, Truncated keeps the fields
    // read before the end, and empty ports are then filled in by fill_connection_page.
    cache.read(Connection_Cache::folder_path() + QLatin1Char('/') + Connection_Cache::file_name());
    connection_params = cache.params;
    snmp_version_index = cache.snmp_version_index;
    snmp_auth_index = cache.snmp_auth_index;
    snmp_priv_index = cache.snmp_priv_index;
}

// Stores what the fields hold at closing, whether checked or not, together with the current
// selector indices.
void MainWindow::write_connection_cache()
{
    Connection_Cache cache;
    const Modbus_Connection_Widget *modbus = connection_widget->modbus_page;
    const SNMP_Connection_Widget *snmp = connection_widget->snmp_page;
    cache.params.modbus_address = modbus->ip_edit->text();
    cache.params.modbus_port = modbus->port_edit->text();
    cache.params.snmp_address = snmp->ip_edit->text();
    cache.params.snmp_port = snmp->port_edit->text();
    cache.snmp_version_index = snmp->version_combo->currentIndex();
    cache.snmp_auth_index = snmp->auth_protocol_combo->currentIndex();
    cache.snmp_priv_index = snmp->privacy_protocol_combo->currentIndex();
    cache.write(Connection_Cache::folder_path());
}

void MainWindow::fill_connection_page()
{
    Modbus_Connection_Widget *modbus = connection_widget->modbus_page;
    SNMP_Connection_Widget *snmp = connection_widget->snmp_page;
    modbus->ip_edit->setText(connection_params.modbus_address);
    // An empty cached port, as on a first run, shows the standard default: 502 for Modbus TCP here
    // and 161 for SNMP below.
    modbus->port_edit->setText(connection_params.modbus_port.isEmpty()
                                   ? QStringLiteral("502")
                                   : connection_params.modbus_port);
    snmp->ip_edit->setText(connection_params.snmp_address);
    snmp->port_edit->setText(connection_params.snmp_port.isEmpty() ? QStringLiteral("161")
                                                                   : connection_params.snmp_port);
    snmp->version_combo->setCurrentIndex(checked_index(snmp->version_combo, snmp_version_index));
    snmp->auth_protocol_combo->setCurrentIndex(
        checked_index(snmp->auth_protocol_combo, snmp_auth_index));
    snmp->privacy_protocol_combo->setCurrentIndex(
        checked_index(snmp->privacy_protocol_combo, snmp_priv_index));
}

// Builds the left tool bar: one container holds the navigation column at the top, a stretch, and
// the logo column at the bottom. Both columns are 190 pixels wide and cannot be moved.
void MainWindow::build_navigation()
{
    nav_layout = new QVBoxLayout;
    nav_layout->setContentsMargins(0, 0, 0, 0);
    nav_grid = new QGridLayout;
    logo_grid = new QGridLayout;
    nav_container = new QWidget;
    nav_container->setContextMenuPolicy(Qt::PreventContextMenu);

    left_toolbar = new QToolBar(this);
    addToolBar(Qt::LeftToolBarArea, left_toolbar);
    left_toolbar->setMovable(false);
    left_toolbar->setStyleSheet(QStringLiteral("QToolBar{background-color: #dde4e4}"));
    const QString column_style = QStringLiteral(
        "QToolBar{background-color: #dde4e4} QToolBar::separator {background-color: white; "
        "height: 1px;}");
    nav_toolbar = new QToolBar;
    logo_toolbar = new QToolBar;
    for (QToolBar *bar : {nav_toolbar, logo_toolbar}) {
        bar->setMovable(false);
        bar->setOrientation(Qt::Vertical);
        bar->setFixedWidth(190);
        bar->setStyleSheet(column_style);
    }

    // Makes a navigation button and connects its btn_clicked to the given page slot.
    const auto make_button = [this](const QString &text, void (MainWindow::*slot)()) {
        Tool_Bar_Button *button = new Tool_Bar_Button;
        button->set_text(text);
        connect(button, &Tool_Bar_Button::btn_clicked, this, slot);
        return button;
    };
    connection_button =
        make_button(QStringLiteral("Подключение"), &MainWindow::set_connection_widget_to_central);
    // The connection button starts active, matching the connection page shown first.
    connection_button->set_active_color();
    parameters_button =
        make_button(QStringLiteral("Параметры"), &MainWindow::set_parameters_page_to_central);
    alarms_button = make_button(QStringLiteral("Аварии и события"),
                                &MainWindow::set_accidents_and_events_widget_to_central);
    eventlog_button =
        make_button(QStringLiteral("Журнал событий"), &MainWindow::set_eventlog_widget_to_central);
    battery_tests_button = make_button(QStringLiteral("Батарейные тесты"),
                                       &MainWindow::set_battery_tests_widget_to_central);
    settings_button =
        make_button(QStringLiteral("Настройки"), &MainWindow::set_setting_widget_to_central);
    // Monitoring uses the button type with an icon, whose caption label also clicks it, so it is
    // built by hand rather than by make_button.
    monitoring_button = new Tool_Bar_Button_With_Icon;
    monitoring_button->set_text(QStringLiteral("Мониторинг"));
    connect(monitoring_button, &Tool_Bar_Button_With_Icon::btn_clicked, this,
            &MainWindow::set_monitoring_widget_to_central);
    time_button =
        make_button(QStringLiteral("Дата и время"), &MainWindow::set_time_widget_to_central);

    // The connection type, exchange counter and device labels head the column, above the first
    // separator.
    nav_toolbar->addWidget(connection_type_label);
    nav_toolbar->addWidget(exchange_counter_label);
    nav_toolbar->addWidget(device_info_label);
    nav_toolbar->addSeparator();
    // This list gives the column order from top to bottom.
    const QList<QWidget *> buttons = {connection_button,    parameters_button, alarms_button,
                                      eventlog_button,      battery_tests_button,
                                      settings_button,      monitoring_button, time_button};
    for (QWidget *button : buttons) {
        nav_toolbar->addWidget(button);
        // A separator follows each button except settings, so settings and monitoring sit together
        // with no line between them.
        if (button != settings_button)
            nav_toolbar->addSeparator();
    }
    logo_toolbar->addWidget(logo_label);
    logo_toolbar->addWidget(version_label);

    nav_grid->addWidget(nav_toolbar);
    logo_grid->addWidget(logo_toolbar);
    nav_layout->addLayout(nav_grid);
    nav_layout->addStretch(1);
    nav_layout->addLayout(logo_grid);
    nav_container->setLayout(nav_layout);
    left_toolbar->addWidget(nav_container);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Closing asks first: Да accepts the event, while Нет ignores it and the window stays open.
    if (Modal_Dialogs::ask(this, QStringLiteral("Подтверждение"),
                           QStringLiteral("Вы уверены, что хотите закрыть программу?"),
                           QStringLiteral("Да"), QStringLiteral("Нет")))
        event->accept();
    else
        event->ignore();
}

// Checks an address and port pair before connecting; at the first failure it shows one error box
// and returns false. host_check, when given, is an extra test of the trimmed address.
bool MainWindow::connection_fields_accepted(QLineEdit *address_edit, QLineEdit *port_edit,
                                            const QString &default_port,
                                            bool (*host_check)(const QString &))
{
    // An empty port is filled with the default first, so it is never an error and the filled value
    // stays in the field.
    if (port_edit->text().isEmpty())
        port_edit->setText(default_port);
    if (!Connection_Field_Check::address_ok(address_edit->text())
        || (host_check && !host_check(address_edit->text().trimmed()))) {
        Modal_Dialogs::critical(this, QStringLiteral("Ошибка"),
                                QStringLiteral("Неверно указан IP-адрес\n"
                                               "Проверьте поле \"IP-адрес\""));
        return false;
    }
    // "70000" fails port_ok and gets the 1 to 65535 box; the address is checked first, so when
    // both are wrong only the address error shows.
    if (!Connection_Field_Check::port_ok(port_edit->text())) {
        Modal_Dialogs::critical(this, QStringLiteral("Ошибка"),
                                QStringLiteral("Неверно указан порт\n"
                                               "Поле \"Порт\": число от 1 до 65535"));
        return false;
    }
    return true;
}
