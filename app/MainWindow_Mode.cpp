// MainWindow: the window's side of the connection modes. A mode (link, transport, core and the
// operations) runs without the window; here its state is followed: the connection page, the
// pages' lock, the status labels' animations and the boxes of a failed connection.

#include "app/MainWindow.h"

#include "app/Connection_Widget.h"
#include "app/CustomMessageBox.h"
#include "app/Link_Texts.h"
#include "app/Local_Connection.h"
#include "app/Monitoring_Pass_Input_Widget.h"
#include "journal/Battery_Tests_Page.h"
#include "journal/Battery_Tests_Settings.h"
#include "journal/Eventlog_Block.h"
#include "journal/Short_Tests_Window.h"
#include "journal/Tests_Window.h"
#include "app/Guarded_Write_Report.h"
#include "app/Read_Settings_Block.h"
#include "link/Settings_Model.h"
#include "link/Usb_Link.h"
#include "app/Write_Settings_Block.h"
#include "parameters/General_Parameters_Tab.h"
#include "parameters/Live_Settings.h"
#include "parameters/Live_Values_Model.h"
#include "parameters/Parameters_Page.h"
#include "settings/General_Monitoring.h"
#include "settings/General_Settings_Widget.h"
#include "settings/Monitoring_Page.h"
#include "settings/SNMP_Monitoring_Widget.h"
#include "settings/Settings_Page.h"
#include "settings/Time_Widget.h"
#include "widgets/Modal_Dialogs.h"

#include <QCheckBox>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

// Creates the three shared models first, because each Register_Mode::build call takes them. A
// given USB link is used in place of a new Usb_Link, and setParent(this) makes the window its Qt
// parent in either case.
void MainWindow::build_models_and_links(Register_Link *given_usb_link)
{
    link_status = new Link_Status_Model(this);
    live_values = new Live_Values_Model(this);
    settings_model = new Settings_Model(this);
    usb_link = given_usb_link ? given_usb_link : new Usb_Link(this);
    usb_link->setParent(this);
    usb_parts = Register_Mode::build(usb_link, settings_model, live_values, link_status,
                                     Mode_Policy::usb(), this);
    usb_connection = usb_parts.mode;
    usb_core = usb_connection->core;
    // The assignment drops any previous entries, so USB is the first mode and Modbus is appended
    // after it; active_mode scans in that order.
    connection_modes = {usb_connection};
    build_modbus_mode();

    connect(link_status, &Link_Status_Model::link_changed, this, &MainWindow::show_link_status);
    connect(link_status, &Link_Status_Model::counters_changed, this,
            &MainWindow::update_exchange_counter_label);
    connect(live_values, &Live_Values_Model::general_information_changed, this,
            &MainWindow::show_general_information);
    build_snmp_mode();
}

// Returns the first mode whose active() is true, or nullptr. Callers read nullptr as "no
// connection": connect_mode refuses while this is non-null, and the journal buttons pass it on
// unchecked.
Connection_Mode *MainWindow::active_mode() const
{
    for (Connection_Mode *mode : connection_modes)
        if (mode->active())
            return mode;
    return nullptr;
}

// Every lambda captures the mode, so one handler serves all modes and still knows which one spoke.
// Each call adds a fresh set of connections, so a second call for the same mode would run every
// handler twice.
void MainWindow::wire_mode(Connection_Mode *mode)
{
    connect(mode, &Connection_Mode::established, this, [this, mode]() { mode_established(mode); });
    connect(mode, &Connection_Mode::read_failed, this,
            [this, mode]() { show_connection_no_answer(mode); });
    connect(mode, &Connection_Mode::outdated, this,
            [this]() { CustomMessageBox::show_outdated_protocol(this); });
    // The clock label is refreshed both when a pass starts and when it ends answered, each time
    // from the values the model holds at that moment.
    connect(mode->core, &Connection_Mode_Core::pass_started, this,
            [this, mode]() { mode_poll_pass(mode); });
    // an operation that follows a pass, and the files it names, take the clock that pass read
    connect(mode->core, &Connection_Mode_Core::pass_finished, this, [this, mode](Pass_End end) {
        // A pass that ends in any other way leaves the shown clock unchanged.
        if (end == Pass_End::Answered)
            mode_poll_pass(mode);
    });
    // The window is reset first: buttons, the hand-change flag and the journal widgets. The modal
    // no-answer box opens only after that, so while it waits the window already shows the
    // disconnected state.
    connect(mode, &Connection_Mode::torn_down, this,
            [this, mode](Connection_Mode_Core::Teardown reason, Connection_Mode::Operation dropped) {
                mode_torn_down(mode);
                // a hand change that never started leaves the switches free
                contactors_hand_change_end();
                journal_torn_down();
                // an event log read cut off by the teardown has ended
                if (dropped == Connection_Mode::Operation::Event_Log)
                    emit eventlog_block->read_finish();
                if (reason == Connection_Mode_Core::Teardown::Link_Lost
                    && mode->policy.report_link_lost)
                    show_connection_no_answer(mode);
            });
    connect(mode, &Connection_Mode::operation_state_changed, this, [this, mode]() {
        follow_mode_state(mode);
        journal_follow_state();
    });
    connect(mode, &Connection_Mode::operation_began, this,
            [this, mode](Connection_Mode::Operation operation) {
                Tests_Window *tests = battery_tests_page->tests_window;
                // The test buttons are locked only for a place in 0..places-1 that is shown. A
                // place of -1, or one whose place is hidden, leaves them as they are.
                if (operation == Connection_Mode::Operation::Control_Points) {
                    const int place = mode->points_place();
                    if (place >= 0 && place < Tests_Window::places && tests->place(place).shown)
                        tests->set_test_buttons_enabled(false);
                }
            });
    connect(mode, &Connection_Mode::settings_written, this,
            [this, mode](Guarded_Write_Outcome outcome) { settings_written(mode, outcome); });
    connect(mode, &Connection_Mode::setting_not_written, this,
            [this, mode](const QString &label) {
                // The texts are chosen per link kind. An empty setting_refused_before means that
                // link shows no box for a refused setting.
                const Link_Texts &texts = Link_Texts::of(mode->policy.kind);
                if (!texts.setting_refused_before.isEmpty())
                    Modal_Dialogs::critical(this, QStringLiteral("Ошибка"),
                                            texts.setting_refused_before + label
                                                + texts.setting_refused_after);
            });
    connect(mode, &Connection_Mode::clock_set, this, [this, mode](Guarded_Write_Outcome outcome) {
        // A refusal clears password_entered, so the entered password no longer counts as entered.
        if (outcome == Guarded_Write_Outcome::Refused)
            settings_panel->password_entered = false;
        // a link may tell the controller's refusal of the clock, or its silence, with a text
        // of its own
        const Link_Texts &texts = Link_Texts::of(mode->policy.kind);
        // Example: Lost with an empty clock_lost_text falls through to Guarded_Write_Report::show.
        // Accepted always uses the report, because its own text is an empty QString. The finish
        // signal below is emitted in every outcome.
        const QString &own = outcome == Guarded_Write_Outcome::Refused ? texts.clock_refused_text
                             : outcome == Guarded_Write_Outcome::Lost  ? texts.clock_lost_text
                                                                       : QString();
        if (!own.isEmpty())
            Modal_Dialogs::critical(this, QStringLiteral("Ошибка"), own);
        else
            Guarded_Write_Report::show(this, outcome);
        emit time_widget->finish_set_new_date_time();
    });
    connect(mode, &Connection_Mode::command_sent, this,
            [this, mode](AB_Work_Command command, Guarded_Write_Outcome outcome) {
                command_sent(mode, command, outcome);
            });
    connect(mode, &Connection_Mode::contactor_changed, this, [this, mode](Guarded_Write_Outcome outcome) {
        // The pending flag is cleared before any box opens, whatever the outcome, so the switches
        // take new changes again.
        contactors_hand_change_end();
        const Link_Texts::Box &failed = Link_Texts::of(mode->policy.kind).contactor_failed;
        // A link with its own contactor_failed text shows that text for both Refused and Lost. The
        // branches below are then skipped, so on Refused password_entered stays as it was for such
        // a link. Accepted shows nothing at all.
        if (outcome != Guarded_Write_Outcome::Accepted && !failed.text.isEmpty()) {
            Modal_Dialogs::critical(this, failed.title, failed.text);
        } else if (outcome == Guarded_Write_Outcome::Refused) {
            settings_panel->password_entered = false;
            Guarded_Write_Report::show(this, outcome);
        } else if (outcome == Guarded_Write_Outcome::Lost) {
            Modal_Dialogs::critical(this, QStringLiteral("Ошибка"),
                                    QStringLiteral("Данные на записаны\nНет ответа от устройства"));
        }
    });
    connect(mode, &Connection_Mode::event_log_ended, this,
            [this, mode](Journal_End end) { eventlog_ended(mode, end); });
    connect(mode, &Connection_Mode::tests_ended, this,
            [this, mode](Test_Files::Kind kind, Journal_End end) { tests_ended(mode, kind, end); });
    connect(mode, &Connection_Mode::points_ended, this,
            [this, mode](int place, Journal_End end) { points_ended(mode, place, end); });
}

// ---- connect ----

void MainWindow::build_mode_pages()
{
    // Fills the mode_pages entries for USB, Modbus and SNMP; the entry's callbacks are what
    // set_connection_buttons, connect_mode and mode_established call.
    build_usb_page();
    build_modbus_page();
    build_snmp_page();
}

void MainWindow::set_direct_connection_rules()
{
    // over a direct link the monitoring tabs are usable without the SNMP warning
    monitoring_page->snmp_tab->set_direct_connection_rules();
    monitoring_page->general_tab->set_direct_connection_rules();
}

// Every page's show_connected is called with the changing mode, so each page decides whether the
// connection is its own. The local page's connect button is disabled whenever any mode is
// connected.
void MainWindow::set_connection_buttons(Connection_Mode *mode, bool connected)
{
    for (const Mode_Page &page : qAsConst(mode_pages))
        if (page.show_connected)
            page.show_connected(mode, connected);
    connection_widget->local_page->connect_button->setEnabled(!connected);
}

// The result depends on two flags. With no_answer_labels_while_open and no active mode, the labels
// show No_Answer only while the box is open and then go back to Not_Connected. With
// no_answer_marks_labels, the indicator timer is stopped and No_Answer stays. With both set,
// No_Answer is what remains.
void MainWindow::show_connection_no_answer(Connection_Mode *mode)
{
    const Link_Texts &texts = Link_Texts::of(mode->policy.kind);
    const bool marked = texts.no_answer_labels_while_open && !active_mode();
    if (marked)
        show_link_status(Link_Status_Model::Link::No_Answer, mode->policy.kind);
    Modal_Dialogs::critical(this, texts.no_answer_title, texts.no_answer_text);
    // active_mode is checked again because the modal box runs an event loop, and a new connection
    // may have started during it.
    if (marked && !active_mode())
        show_link_status(Link_Status_Model::Link::Not_Connected, Link_Kind::None);
    // unless a new connection started meanwhile
    if (!texts.no_answer_marks_labels || active_mode())
        return;
    connection_indicator_timer->stop();
    show_link_status(Link_Status_Model::Link::No_Answer, mode->policy.kind);
}

void MainWindow::set_pages_enabled(bool enabled)
{
    parameters_page->setEnabled(enabled);
    battery_tests_page->setEnabled(enabled);
    // A child that was disabled on its own, as lock_pages_for_points does with the form, is not
    // re-enabled by its parent, so it is enabled explicitly here.
    if (enabled)
        battery_tests_page->settings_widget->setEnabled(true);
    settings_page->setEnabled(enabled);
    monitoring_page->setEnabled(enabled);
    settings_panel->setEnabled(enabled);
    time_widget->setEnabled(enabled);
}

// battery_tests_page itself stays enabled, so the standard tests window keeps working. Only the
// short tests read button and the form are disabled inside it.
void MainWindow::lock_pages_for_points()
{
    // the standard tests window stays usable while the read waits
    parameters_page->setEnabled(false);
    battery_tests_page->short_tests_window->read_button->setEnabled(false);
    battery_tests_page->settings_widget->setEnabled(false);
    settings_page->setEnabled(false);
    monitoring_page->setEnabled(false);
    settings_panel->setEnabled(false);
    time_widget->setEnabled(false);
}

// Polling with nothing queued enables the pages. Pending or Running locks them: partly for
// Control_Points, fully for any other operation. Any other state leaves them as they are;
// mode_torn_down disables them on teardown.
void MainWindow::follow_mode_state(Connection_Mode *mode)
{
    using State = Connection_Mode_Core::State;
    const State state = mode->core->state();
    if (state == State::Polling && mode->polling_idle()) {
        set_pages_enabled(true);
        return;
    }
    if (state != State::Operation_Pending && state != State::Operation_Running)
        return;
    if (mode->operation() == Connection_Mode::Operation::Control_Points)
        lock_pages_for_points();
    else
        set_pages_enabled(false);
}

void MainWindow::connect_mode(Connection_Mode *mode)
{
    // Refused while any mode is active or the window is offline, so only one mode runs at a time.
    if (active_mode() || offline_mode)
        return;
    forget_procedure_state();
    enable_all_settings_controls();
    // The buttons show the connected state before start(), so the connect buttons are already
    // disabled when the mode begins.
    set_connection_buttons(mode, true);
    settings_page->general_widget->summer_time_check->setEnabled(true);
    // QMap::value returns a default Mode_Page for a mode without an entry. Its empty connecting
    // function is then skipped.
    const Mode_Page page = mode_pages.value(mode);
    if (page.connecting)
        page.connecting();
    mode->start();
}

void MainWindow::enable_all_settings_controls()
{
    settings_forms.enable_all_controls();
}

// ---- the poll ----

void MainWindow::mode_poll_pass(Connection_Mode *mode)
{
    Q_UNUSED(mode)
    // the clock as the previous pass read it, in the zone of the settings as last read
    time_widget->time_zone = Live_Settings::time_zone(settings_model->image);
    time_widget->show_controller_time(live_values->general_information().controller_time);
}

void MainWindow::show_general_information(const General_Information_Record &record)
{
    device_info_label->setText(record.device_info_text(info_pad_long, info_pad_short));
}

// ---- settings read ----

void MainWindow::mode_established(Connection_Mode *mode)
{
    // If a write or update animation was running, it is stopped, and the label is redrawn from
    // link_status.
    if (write_indicator_timer->isActive() || update_indicator_timer->isActive()) {
        write_indicator_timer->stop();
        update_indicator_timer->stop();
        // the label shows the link again, not the animation's last frame
        show_link_status(link_status->link(), link_status->transport());
    }
    set_pages_enabled(true);
    // the switches take the controller's positions again
    parameters_page->general_tab->boxes_synced = false;
    battery_tests_page->tests_window->read_button->setEnabled(true);
    battery_tests_page->short_tests_window->read_button->setEnabled(true);
    const Mode_Page page = mode_pages.value(mode);
    if (page.established)
        page.established();
}

// ---- disconnect ----

void MainWindow::disconnect_mode(Connection_Mode *mode)
{
    // Refused while the mode does not allow operations, so a second request does nothing while a
    // teardown is already under way.
    if (!mode->operation_allowed())
        return;
    // taken at once; the teardown follows the exchange that is running
    if (QPushButton *button = mode_pages.value(mode).disconnect_button)
        button->setEnabled(false);
    // The password is forgotten here and again in mode_torn_down. A teardown that was not
    // requested from here still clears it.
    settings_panel->forget_entered_password();
    mode->request_disconnect();
}

void MainWindow::mode_torn_down(Connection_Mode *mode)
{
    settings_panel->forget_entered_password();
    set_pages_enabled(false);
    set_connection_buttons(mode, false);
    // an operation cut off by the teardown never reaches the settings read that stops these
    write_indicator_timer->stop();
    update_indicator_timer->stop();
    qDebug() << "disconnected";
}
