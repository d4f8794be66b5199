// MainWindow: the event log and battery-test operations of any connection mode. Each button
// checks, locks what the operation needs locked and hands the operation to the mode, which
// starts it when the running pass has ended and reads the settings again before the poll
// resumes. One of these operations is queued or runs at a time; a second request is refused.

#include "app/MainWindow.h"

#include "app/Monitoring_Pass_Input_Widget.h"
#include "journal/Battery_Tests_Page.h"
#include "journal/Battery_Tests_Settings.h"
#include "app/Link_Texts.h"
#include "journal/Event_Log_Model.h"
#include "journal/Eventlog_Block.h"
#include "journal/Short_Tests_Window.h"
#include "journal/Tests_Window.h"
#include "link/Settings_Model.h"
#include "parameters/Battery_Procedure_State.h"
#include "parameters/General_Parameters_Tab.h"
#include "parameters/Live_Settings.h"
#include "parameters/Live_Values_Model.h"
#include "parameters/Parameters_Page.h"
#include "widgets/Modal_Dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

// ---- wiring ----

void MainWindow::build_journal()
{
    Tests_Window *tests = battery_tests_page->tests_window;
    Short_Tests_Window *short_tests = battery_tests_page->short_tests_window;
    Battery_Tests_Settings *form = battery_tests_page->settings_widget;
    connect(eventlog_block->read_button, &QPushButton::clicked, this,
            [this]() { read_eventlog(active_mode()); });
    connect(tests->read_button, &QPushButton::clicked, this,
            [this]() { read_standard_tests(active_mode()); });
    connect(tests, &Tests_Window::points_requested, this,
            [this](int place) { read_control_points(active_mode(), place); });
    connect(short_tests->read_button, &QPushButton::clicked, this,
            [this]() { read_short_tests(active_mode()); });
    for (QPushButton *button : {form->start_standart_button, form->stop_standart_button,
                                form->start_short_button, form->stop_short_button,
                                parameters_page->general_tab->equalize_button})
        connect(button, &QPushButton::clicked, this,
                [this, button]() { ab_work_request(active_mode(), button); });

    // a read's rows reach the table a batch at a time; the read has ended once all are in
    connect(eventlog_block, &Eventlog_Block::rows_shown, this,
            [this]() { eventlog_read_done(Journal_End::Done); });
    for (Connection_Mode *mode : connection_modes) {
        connect(mode, &Connection_Mode::event_log_progress, eventlog_block,
                &Eventlog_Block::update_progress_slot);
        connect(mode, &Connection_Mode::points_progress, tests->progress_bar,
                &QProgressBar::setValue);
    }

    // the controller's procedures: the run and stop buttons and the running test of each window
    connect(live_values, &Live_Values_Model::block_changed, this, [this](Live_Block key) {
        if (key != Live_Block::Alarms)
            return;
        const Battery_Procedure_State state =
            Battery_Procedure_State::from(live_values->values().alarms.live);
        battery_tests_page->settings_widget->show_procedure_state(state);
        battery_tests_page->tests_window->test_running = state.standard_running;
        battery_tests_page->short_tests_window->test_running = state.short_running;
    });
}

// the event log's read button: usable while the mode polls with nothing queued, and as
// "Отмена" while its own read is queued or runs
void MainWindow::journal_follow_state()
{
    Connection_Mode *mode = active_mode();
    if (!mode) {
        eventlog_block->read_button->setEnabled(false);
        return;
    }
    const bool own_read = mode->operation() == Connection_Mode::Operation::Event_Log;
    eventlog_block->read_button->setEnabled(
        (own_read && !mode->event_log_cancelled())
        || (mode->polling_idle() && mode->supports(Connection_Mode::Operation::Event_Log)
            && !eventlog_block->applying()));
}

void MainWindow::journal_torn_down()
{
    eventlog_block->set_reading(false);
    eventlog_block->progress_bar->setValue(0);
    eventlog_block->read_button->setEnabled(false);
    Tests_Window *tests = battery_tests_page->tests_window;
    tests->hide_results();
    tests->progress_bar->setValue(0);
    tests->read_button->setEnabled(false);
    battery_tests_page->short_tests_window->hide_results();
    battery_tests_page->short_tests_window->read_button->setEnabled(false);
}

void MainWindow::show_no_answer_box()
{
    Modal_Dialogs::critical(this, QStringLiteral("Ошибка"),
                            QStringLiteral("Нет ответа от контроллера\nПроверьте подключение"));
}

// ---- the event log ----

void MainWindow::read_eventlog(Connection_Mode *mode)
{
    if (!mode)
        return;
    if (mode->operation() == Connection_Mode::Operation::Event_Log) {
        cancel_eventlog(mode);
        return;
    }
    // the rows of the last read are still going into the table
    if (!mode->idle_for_operation() || eventlog_block->applying())
        return;
    eventlog_block->set_reading(true);
    eventlog_block->progress_bar->setValue(0);
    if (!mode->read_event_log())
        eventlog_block->set_reading(false);
}

void MainWindow::cancel_eventlog(Connection_Mode *mode)
{
    if (!mode || mode->operation() != Connection_Mode::Operation::Event_Log
        || mode->event_log_cancelled())
        return;
    eventlog_block->set_reading(false);
    mode->cancel_event_log();
}

void MainWindow::eventlog_ended(Connection_Mode *mode, Journal_End end)
{
    // a read that brought nothing leaves the table as it was
    if (end == Journal_End::Done) {
        eventlog_block->show_rows(mode->event_log());
        return;
    }
    eventlog_read_done(end);
}

void MainWindow::eventlog_read_done(Journal_End end)
{
    eventlog_block->progress_bar->setValue(0);
    eventlog_block->set_reading(false);
    emit eventlog_block->read_finish();
    journal_follow_state();
    if (end == Journal_End::Failed)
        show_no_answer_box();
}

// ---- the standard tests ----

void MainWindow::read_standard_tests(Connection_Mode *mode)
{
    if (!mode || !mode->idle_for_operation()
        || !mode->supports(Connection_Mode::Operation::Standard_Tests))
        return;
    Tests_Window *tests = battery_tests_page->tests_window;
    const Settings_File_Image &image = settings_model->image;
    tests->serial_number = live_values->general_information().serial_number;
    tests->battery_group_count = quint16(Live_Settings::battery_group_count(image));
    // the boxes, their points and save buttons stay as they are until the read brings tests
    mode->read_tests(Test_Files::Kind::Standard);
}

void MainWindow::tests_ended(Connection_Mode *mode, Test_Files::Kind kind, Journal_End end)
{
    // a read that brought nothing leaves the window as it was
    if (end == Journal_End::Done) {
        const Test_Summary_List &found = mode->tests();
        // the windows show the tests in the form and the time zone of the link they were read
        // over
        const bool agent_form = found.source == Link_Kind::Snmp;
        if (kind == Test_Files::Kind::Standard) {
            Tests_Window *tests = battery_tests_page->tests_window;
            tests->clear_places();
            tests->time_zone = found.time_zone;
            tests->snmp_mode = agent_form;
            tests->show_tests(found);
        } else {
            Short_Tests_Window *short_tests = battery_tests_page->short_tests_window;
            short_tests->clear_places();
            short_tests->time_zone = found.time_zone;
            short_tests->snmp_mode = agent_form;
            short_tests->show_tests(found);
        }
    }
    if (end == Journal_End::Failed)
        show_no_answer_box();
}

void MainWindow::read_control_points(Connection_Mode *mode, int place)
{
    Tests_Window *tests = battery_tests_page->tests_window;
    if (!mode || place < 0 || place >= Tests_Window::places)
        return;
    // points read before: shown at once, without a request
    if (tests->place(place).points_loaded) {
        tests->show_control_points(place);
        return;
    }
    std::optional<Test_Summary> summary;
    if (tests->place(place).shown)
        summary = tests->place(place).summary;
    // another test's button while the read still waits: the button pressed last is read
    if (mode->retarget_control_points(place, summary))
        return;
    if (!mode->idle_for_operation())
        return;
    mode->read_control_points(place, summary);
}

void MainWindow::points_ended(Connection_Mode *mode, int place, Journal_End end)
{
    Tests_Window *tests = battery_tests_page->tests_window;
    if (end == Journal_End::Done && place >= 0 && place < Tests_Window::places
        && tests->place(place).shown && mode->points_file() == tests->place(place).summary.file)
        tests->take_control_points(place, mode->points());
    tests->progress_bar->setValue(0);
    tests->set_test_buttons_enabled(true);
    battery_tests_page->short_tests_window->read_button->setEnabled(true);
    if (end == Journal_End::Failed)
        show_no_answer_box();
}

// ---- the short tests ----

void MainWindow::read_short_tests(Connection_Mode *mode)
{
    if (!mode || !mode->idle_for_operation())
        return;
    mode->read_tests(Test_Files::Kind::Short);
}

// ---- battery-test and equalizing-charge commands ----

void MainWindow::ab_work_request(Connection_Mode *mode, QObject *button)
{
    const Battery_Tests_Settings *form = battery_tests_page->settings_widget;
    const General_Parameters_Tab *general = parameters_page->general_tab;
    AB_Work_Command command;
    if (button == form->start_standart_button)
        command = AB_Work_Command::Start_Standard_Test;
    else if (button == form->stop_standart_button)
        command = AB_Work_Command::Stop_Standard_Test;
    else if (button == form->start_short_button)
        command = AB_Work_Command::Start_Short_Test;
    else if (button == form->stop_short_button)
        command = AB_Work_Command::Stop_Short_Test;
    else if (button == general->equalize_button)
        command = AB_Work_Texts::equalizing_command(general->equalize_running);
    else
        return;
    if (!mode || !mode->idle_for_operation()
        || !mode->supports(Connection_Mode::Operation::Battery_Command))
        return;
    if (mode->policy.monitoring_password) {
        if (!settings_panel->password_gate())
            return;
        // the password dialog ran an event loop: the mode may have ended or moved on meanwhile
        if (!mode->idle_for_operation())
            return;
    }
    if (!write_ready(mode))
        return;
    mode->battery_command(monitoring_password(mode), command);
}

void MainWindow::command_sent(Connection_Mode *mode, AB_Work_Command command,
                              Guarded_Write_Outcome outcome)
{
    Q_UNUSED(command)
    const Link_Texts &texts = Link_Texts::of(mode->policy.kind);
    const auto show = [this](const Link_Texts::Box &box) {
        if (box.information)
            Modal_Dialogs::information(this, box.title, box.text);
        else
            Modal_Dialogs::critical(this, box.title, box.text);
    };
    switch (outcome) {
    case Guarded_Write_Outcome::Accepted: {
        // the answer may confirm another command than the one sent, or none of them
        const std::optional<AB_Work_Command> confirmed = mode->confirmed_command();
        if (!confirmed)
            break;
        if (texts.command_confirmed_sets_buttons)
            show_command_confirmed(*confirmed);
        show(texts.confirmed_box(*confirmed));
        break;
    }
    case Guarded_Write_Outcome::Refused:
        settings_panel->password_entered = false;
        show({texts.command_failure_information ? texts.command_lost.title
                                                : QStringLiteral("Ошибка"),
              texts.command_refused_text, texts.command_failure_information});
        break;
    case Guarded_Write_Outcome::Lost:
        show(texts.command_lost.text.isEmpty()
                 ? Link_Texts::Box{QStringLiteral("Ошибка"),
                                   QStringLiteral("Нет соединения с контроллером")}
                 : texts.command_lost);
        break;
    }
}

void MainWindow::show_command_confirmed(AB_Work_Command command)
{
    // the buttons take the confirmed command as the controller's state last known; the charge's
    // button names the command its next click sends
    battery_tests_page->settings_widget->show_command_confirmed(command);
    if (command == AB_Work_Command::Start_Equalizing_Charge
        || command == AB_Work_Command::Stop_Equalizing_Charge)
        parameters_page->general_tab->show_equalizing(command
                                                      == AB_Work_Command::Start_Equalizing_Charge);
}

void MainWindow::forget_procedure_state()
{
    battery_tests_page->settings_widget->forget_procedure_state();
    parameters_page->general_tab->forget_procedure_state();
}
