// MainWindow: the USB operations of the event log and the battery tests. Each button's slot
// checks, locks what the operation needs locked and hands the operation to the mode core, which
// starts it when the running pass has ended and reads the settings again before the poll
// resumes. One of these operations is queued or runs at a time; a second request is refused.

#include "app/MainWindow.h"

#include "app/Monitoring_Pass_Input_Widget.h"
#include "journal/AB_Work_Usb_Command.h"
#include "journal/Battery_Tests_Page.h"
#include "journal/Battery_Tests_Settings.h"
#include "journal/Control_Points_Usb_Read.h"
#include "journal/Event_Log_Model.h"
#include "journal/Event_Log_Usb_Read.h"
#include "journal/Eventlog_Block.h"
#include "journal/Short_Tests_Window.h"
#include "journal/Test_Summary_Usb_Read.h"
#include "journal/Tests_Window.h"
#include "link/Read_Settings_Block.h"
#include "parameters/Battery_Procedure_State.h"
#include "parameters/General_Parameters_Tab.h"
#include "parameters/Input_Register_Map.h"
#include "parameters/Live_Settings.h"
#include "parameters/Live_Values_Model.h"
#include "parameters/Parameters_Page.h"
#include "parameters/Poll_Block_Table.h"
#include "settings/Monitoring_Page.h"
#include "settings/Settings_Page.h"
#include "settings/Time_Widget.h"
#include "widgets/Modal_Dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <memory>

namespace {

using Operation = Usb_Journal_Links::Operation;

// calls handler once, the first time sender emits signal, with the signal's argument
template <class Sender, class Arg, class Handler>
void once(Sender *sender, void (Sender::*signal)(Arg), QObject *context, Handler handler)
{
    // the connection handle lives in a shared pointer so that the lambda, built before connect
    // returns, can still reach the handle that is stored into it afterwards.
    auto link = std::make_shared<QMetaObject::Connection>();
    *link = QObject::connect(sender, signal, context, [link, handler](Arg value) {
        // the handler is disconnected before it runs, so a later emission of the same signal, even
        // one caused by the handler itself, never reaches it a second time.
        QObject::disconnect(*link);
        handler(value);
    });
}

}

// ---- wiring ----

void MainWindow::build_journal()
{
    // the three readers and the command all talk through the one usb_link;
    // usb_journal_request_allowed refuses a request while any of them is busy, so at most one of
    // them is in use.
    usb_journal.eventlog_read = new Event_Log_Usb_Read(usb_link, this);
    usb_journal.tests_read = new Test_Summary_Usb_Read(usb_link, this);
    usb_journal.points_read = new Control_Points_Usb_Read(usb_link, this);
    usb_journal.command = new AB_Work_Usb_Command(usb_link, this);

    Tests_Window *tests = battery_tests_page->tests_window;
    Short_Tests_Window *short_tests = battery_tests_page->short_tests_window;
    Battery_Tests_Settings *form = battery_tests_page->settings_widget;
    connect(eventlog_block->read_button, &QPushButton::clicked, this,
            &MainWindow::usb_read_eventlog_slot);
    connect(tests->read_button, &QPushButton::clicked, this,
            &MainWindow::usb_read_standart_battery_tests_slot);
    connect(tests, &Tests_Window::points_requested, this,
            &MainWindow::usb_read_standart_battery_tests_group_slot);
    connect(short_tests->read_button, &QPushButton::clicked, this,
            &MainWindow::usb_read_short_battery_tests_slot);
    // the five buttons share one slot, which tells them apart by sender(); a button added here
    // needs its own branch there, or the slot returns without doing anything.
    for (QPushButton *button : {form->start_standart_button, form->stop_standart_button,
                                form->start_short_button, form->stop_short_button,
                                parameters_page->general_tab->equalize_button})
        connect(button, &QPushButton::clicked, this, &MainWindow::usb_ab_work_request_slot);

    connect(usb_journal.eventlog_read, &Event_Log_Usb_Read::progress, eventlog_block,
            &Eventlog_Block::update_progress_slot);
    connect(usb_journal.points_read, &Control_Points_Usb_Read::progress, tests->progress_bar,
            &QProgressBar::setValue);

    // the controller's procedures: the run and stop buttons and the running test of each window
    const int alarm_block = Poll_Block_Table::index_of(Input_Register_Map::alarms);
    // block_changed arrives for every poll block; only a change of the alarms block updates the
    // procedure state and the running flags of the two windows.
    connect(live_values, &Live_Values_Model::block_changed, this, [this, alarm_block](int index) {
        if (index != alarm_block)
            return;
        const Battery_Procedure_State state =
            Battery_Procedure_State::from(live_values->values().alarms.live);
        battery_tests_page->settings_widget->show_procedure_state(state);
        battery_tests_page->tests_window->test_running = state.standard_running;
        battery_tests_page->short_tests_window->test_running = state.short_running;
    });

    // every state change of the core re-evaluates the event log button; idle or busy, queued or
    // not, all depend on the core's state.
    connect(usb_core, &Connection_Mode_Core::state_changed, this,
            &MainWindow::usb_journal_follow_state);
    // the test read buttons come back only after a settings read, because their slots take the
    // time zone and the battery group count from read_settings_block->settings_image.
    connect(usb_core, &Connection_Mode_Core::settings_read_finished, this, [tests, short_tests]() {
        tests->read_button->setEnabled(true);
        short_tests->read_button->setEnabled(true);
    });
    connect(usb_core, &Connection_Mode_Core::torn_down, this, &MainWindow::usb_journal_torn_down);
}

// the event log's read button: usable while the mode polls with nothing queued, and as
// "Отмена" while its own read is queued or runs
void MainWindow::usb_journal_follow_state()
{
    // for example, state Polling with nothing queued and nothing busy gives an enabled "read"
    // button, and while its own read waits the button stays enabled as "Отмена" until that read is
    // cancelled.
    const bool own_read = usb_journal.operation == Operation::Event_Log;
    const bool idle = usb_core->state() == Connection_Mode_Core::State::Polling
                      && usb_core->queued_operations() == 0 && !usb_journal.busy();
    eventlog_block->read_button->setEnabled((own_read && !usb_journal.eventlog_cancelled) || idle);
}

bool MainWindow::usb_journal_request_allowed() const
{
    const Connection_Mode_Core::State state = usb_core->state();
    // any mode operation pending or running blocks a journal request, not only journal ones, for
    // example a contactor hand change queued on the same core.
    return usb_operation_allowed() && !usb_journal.busy()
           && state != Connection_Mode_Core::State::Operation_Pending
           && state != Connection_Mode_Core::State::Operation_Running;
}

bool MainWindow::usb_journal_request(Operation operation, const QString &name,
                                     std::function<void(const Mode_Operation::Finish &)> start,
                                     std::function<void()> cancel)
{
    // the operation is recorded before the request so that usb_journal_follow_state and the start
    // both see which journal operation is queued; a refusal clears it again below.
    usb_journal.operation = operation;
    // started stays false until the core actually calls start; the control points slot relies on
    // it to redirect a still-waiting read to another place.
    usb_journal.started = false;
    // each request bumps the serial, so a finished signal from an earlier run, for example one
    // torn down mid-read, fails the serial check of its handler and is dropped.
    ++usb_journal.serial;
    Mode_Operation op;
    op.name = name;
    op.start = [this, start](const Mode_Operation::Finish &finish) {
        usb_journal.started = true;
        start(finish);
    };
    // the cancel callback may be empty; the battery command passes none.
    op.cancel = std::move(cancel);
    if (usb_core->request_operation(op)) {
        usb_journal_follow_state();
        return true;
    }
    // on refusal nothing is queued; the caller is the one that restores whatever it disabled.
    usb_journal.operation = Operation::None;
    return false;
}

// the journal state is reset before finish is called, so anything that finish sets off, such as a
// state change reaching usb_journal_follow_state, already sees no journal operation.
void MainWindow::usb_journal_end(const Mode_Operation::Finish &finish)
{
    usb_journal.operation = Operation::None;
    usb_journal.started = false;
    usb_journal.eventlog_cancelled = false;
    usb_journal.points_place = -1;
    finish();
}

void MainWindow::usb_journal_torn_down()
{
    // each worker is stopped first, and the serial bump after it makes any finished handler still
    // connected return without calling usb_journal_end, so the finish of the torn-down run is not
    // called from here.
    usb_journal.eventlog_read->stop();
    usb_journal.tests_read->stop();
    usb_journal.points_read->stop();
    usb_journal.command->stop();
    ++usb_journal.serial;
    // taken before the reset so that read_finish is emitted only when an event log read was queued
    // or running.
    const bool eventlog_was_read = usb_journal.operation == Operation::Event_Log;
    usb_journal.operation = Operation::None;
    usb_journal.started = false;
    usb_journal.eventlog_cancelled = false;
    usb_journal.points_place = -1;
    eventlog_block->set_reading(false);
    eventlog_block->progress_bar->setValue(0);
    if (eventlog_was_read)
        emit eventlog_block->read_finish();
    // the read buttons stay disabled after teardown; the test buttons come back with the next
    // settings_read_finished.
    eventlog_block->read_button->setEnabled(false);
    Tests_Window *tests = battery_tests_page->tests_window;
    tests->hide_results();
    tests->progress_bar->setValue(0);
    tests->read_button->setEnabled(false);
    battery_tests_page->short_tests_window->hide_results();
    battery_tests_page->short_tests_window->read_button->setEnabled(false);
}

void MainWindow::usb_journal_show_failure()
{
    Modal_Dialogs::critical(this, QStringLiteral("Ошибка"),
                            QStringLiteral("Нет ответа от контроллера\nПроверьте подключение"));
}

// ---- the event log ----

void MainWindow::usb_read_eventlog_slot()
{
    // while its own read is queued or runs, the same button acts as cancel.
    if (usb_journal.operation == Operation::Event_Log) {
        usb_cancel_read_eventlog_slot();
        return;
    }
    if (!usb_journal_request_allowed())
        return;
    usb_journal.eventlog_cancelled = false;
    usb_set_pages_enabled(false);
    eventlog_block->set_reading(true);
    eventlog_block->progress_bar->setValue(0);
    const bool queued = usb_journal_request(
        Operation::Event_Log, QStringLiteral("event log read"),
        [this](const Mode_Operation::Finish &finish) { usb_read_eventlog_start(finish); },
        [this]() { usb_cancel_read_eventlog_slot(); });
    // refused by the core: the reading look and the pages are restored at once.
    if (!queued) {
        eventlog_block->set_reading(false);
        usb_set_pages_enabled(true);
    }
}

void MainWindow::usb_cancel_read_eventlog_slot()
{
    // this slot is also the core's cancel callback, so the button and the core can both reach it;
    // the flag makes the second call do nothing.
    if (usb_journal.operation != Operation::Event_Log || usb_journal.eventlog_cancelled)
        return;
    usb_journal.eventlog_cancelled = true;
    eventlog_block->set_reading(false);
    // the reader is told to cancel even if it has not started; a start that comes later sees
    // eventlog_cancelled and reads nothing.
    usb_journal.eventlog_read->cancel();
    // with the read cancelled but still the current operation, the button turns disabled until the
    // operation ends.
    usb_journal_follow_state();
}

void MainWindow::usb_read_eventlog_start(const Mode_Operation::Finish &finish)
{
    const auto end = [this, finish]() {
        eventlog_block->progress_bar->setValue(0);
        eventlog_block->set_reading(false);
        usb_journal_end(finish);
        emit eventlog_block->read_finish();
    };
    // cancelled while it waited for the pass to end: nothing is read
    if (usb_journal.eventlog_cancelled) {
        end();
        return;
    }
    // the serial is taken at start, after usb_journal_request bumped it, so only this run's
    // finished signal is shown.
    const quint64 serial = usb_journal.serial;
    once(usb_journal.eventlog_read, &Event_Log_Usb_Read::finished, this,
         [this, end, serial](Event_Log_Usb_Read::End how) {
             if (serial != usb_journal.serial)
                 return;
             if (how == Event_Log_Usb_Read::End::Done) {
                 // the records are shown in the time zone of the settings as last read, not as the
                 // forms show them now.
                 const qint16 zone = Live_Settings::time_zone(read_settings_block->settings_image);
                 eventlog_block->model->show_ring(usb_journal.eventlog_read->records(),
                                                  usb_journal.eventlog_read->newest_index(), zone);
             }
             end();
             // the failure dialog opens after end, so the operation is already finished while the
             // modal dialog runs its event loop.
             if (how == Event_Log_Usb_Read::End::Failed)
                 usb_journal_show_failure();
         });
    // started only after the one-shot handler is connected, so a finished signal emitted from
    // inside start is not missed.
    usb_journal.eventlog_read->start();
}

// ---- the standard tests ----

void MainWindow::usb_read_standart_battery_tests_slot()
{
    if (!usb_journal_request_allowed())
        return;
    Tests_Window *tests = battery_tests_page->tests_window;
    const Settings_File_Image &image = read_settings_block->settings_image;
    // the time zone, serial number and group count are fixed when the button is pressed, from the
    // settings and general information as last read.
    tests->time_zone = Live_Settings::time_zone(image);
    tests->serial_number = live_values->general_information().serial_number;
    tests->battery_group_count = quint16(Live_Settings::battery_group_count(image));
    // every place's save button and label is hidden before the read, so none is left from earlier
    // results.
    for (int p = 0; p < Tests_Window::places; ++p) {
        tests->save_buttons[size_t(p)]->hide();
        tests->save_labels[size_t(p)]->hide();
    }
    usb_set_pages_enabled(false);
    if (!usb_journal_request(Operation::Standard_Tests, QStringLiteral("standard tests read"),
                             [this](const Mode_Operation::Finish &finish) {
                                 usb_read_standart_tests_start(finish);
                             },
                             [this]() { usb_journal.tests_read->cancel(); }))
        usb_set_pages_enabled(true);
}

void MainWindow::usb_read_standart_tests_start(const Mode_Operation::Finish &finish)
{
    Tests_Window *tests = battery_tests_page->tests_window;
    // the places are cleared only when the read really starts; until then the earlier results stay
    // visible.
    tests->clear_places();
    const quint64 serial = usb_journal.serial;
    once(usb_journal.tests_read, &Test_Summary_Usb_Read::finished, this,
         [this, tests, finish, serial](Test_Summary_Usb_Read::End how) {
             if (serial != usb_journal.serial)
                 return;
             if (how == Test_Summary_Usb_Read::End::Done)
                 tests->show_tests(usb_journal.tests_read->result());
             usb_journal_end(finish);
             if (how == Test_Summary_Usb_Read::End::Failed)
                 usb_journal_show_failure();
         });
    usb_journal.tests_read->start(Test_Files::Kind::Standard);
}

void MainWindow::usb_read_standart_battery_tests_group_slot(int place)
{
    Tests_Window *tests = battery_tests_page->tests_window;
    // a place outside 0 to places-1 is ignored.
    if (place < 0 || place >= Tests_Window::places)
        return;
    // points read before: shown at once, without a request
    if (tests->place(place).points_loaded) {
        tests->show_control_points(place);
        return;
    }
    // another test's button while the read still waits: the button pressed last is read
    if (usb_journal.operation == Operation::Control_Points && !usb_journal.started) {
        usb_journal.points_place = place;
        return;
    }
    if (!usb_journal_request_allowed())
        return;
    usb_journal.points_place = place;
    // the standard tests window stays usable while the read waits
    parameters_page->setEnabled(false);
    battery_tests_page->short_tests_window->read_button->setEnabled(false);
    battery_tests_page->settings_widget->setEnabled(false);
    settings_page->setEnabled(false);
    monitoring_page->setEnabled(false);
    settings_panel->setEnabled(false);
    time_widget->setEnabled(false);
    if (!usb_journal_request(Operation::Control_Points, QStringLiteral("control points read"),
                             [this](const Mode_Operation::Finish &finish) {
                                 read_standart_test_start(finish);
                             },
                             [this]() { usb_journal.points_read->cancel(); })) {
        // refused: the place is dropped and the pages and the short tests button, disabled
        // separately above, are restored.
        usb_journal.points_place = -1;
        usb_set_pages_enabled(true);
        battery_tests_page->short_tests_window->read_button->setEnabled(true);
    }
}

void MainWindow::read_standart_test_start(const Mode_Operation::Finish &finish)
{
    Tests_Window *tests = battery_tests_page->tests_window;
    Short_Tests_Window *short_tests = battery_tests_page->short_tests_window;
    // the place is read at start, not at request, so the place pressed last while waiting is the
    // one read.
    const int place = usb_journal.points_place;
    // end re-enables what this read disabled: the test buttons of the window and the short tests
    // read button.
    const auto end = [this, tests, short_tests, finish]() {
        tests->progress_bar->setValue(0);
        tests->set_test_buttons_enabled(true);
        short_tests->read_button->setEnabled(true);
        usb_journal_end(finish);
    };
    // a place without a shown test has nothing to read: the poll resumes
    if (place < 0 || place >= Tests_Window::places || !tests->place(place).shown) {
        end();
        return;
    }
    tests->set_test_buttons_enabled(false);
    const quint64 serial = usb_journal.serial;
    once(usb_journal.points_read, &Control_Points_Usb_Read::finished, this,
         [this, tests, place, end, serial](Control_Points_Usb_Read::End how) {
             if (serial != usb_journal.serial)
                 return;
             if (how == Control_Points_Usb_Read::End::Done)
                 tests->take_control_points(place, usb_journal.points_read->result());
             end();
             if (how == Control_Points_Usb_Read::End::Failed)
                 usb_journal_show_failure();
         });
    // the file to read comes from the summary shown for that place.
    usb_journal.points_read->start(tests->place(place).summary.file);
}

// ---- the short tests ----

void MainWindow::usb_read_short_battery_tests_slot()
{
    if (!usb_journal_request_allowed())
        return;
    battery_tests_page->short_tests_window->time_zone =
        Live_Settings::time_zone(read_settings_block->settings_image);
    usb_set_pages_enabled(false);
    if (!usb_journal_request(Operation::Short_Tests, QStringLiteral("short tests read"),
                             [this](const Mode_Operation::Finish &finish) {
                                 usb_read_short_tests_start(finish);
                             },
                             [this]() { usb_journal.tests_read->cancel(); }))
        usb_set_pages_enabled(true);
}

void MainWindow::usb_read_short_tests_start(const Mode_Operation::Finish &finish)
{
    Short_Tests_Window *short_tests = battery_tests_page->short_tests_window;
    // as with the standard tests, the places are cleared only once the read starts.
    short_tests->clear_places();
    const quint64 serial = usb_journal.serial;
    once(usb_journal.tests_read, &Test_Summary_Usb_Read::finished, this,
         [this, short_tests, finish, serial](Test_Summary_Usb_Read::End how) {
             if (serial != usb_journal.serial)
                 return;
             if (how == Test_Summary_Usb_Read::End::Done)
                 short_tests->show_tests(usb_journal.tests_read->result());
             usb_journal_end(finish);
             if (how == Test_Summary_Usb_Read::End::Failed)
                 usb_journal_show_failure();
         });
    usb_journal.tests_read->start(Test_Files::Kind::Short);
}

// ---- battery-test and equalizing-charge commands ----

void MainWindow::usb_ab_work_request_slot()
{
    const Battery_Tests_Settings *form = battery_tests_page->settings_widget;
    const General_Parameters_Tab *general = parameters_page->general_tab;
    const QObject *button = sender();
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
    // checked before the password dialog, so a refused request asks for nothing.
    if (!usb_journal_request_allowed())
        return;
    if (!settings_panel->password_gate())
        return;
    // the password dialog ran an event loop: the mode may have ended or moved on meanwhile
    if (!usb_journal_request_allowed())
        return;
    // the command is kept in usb_journal because the start runs later, once the pass has ended.
    usb_journal.command_code = command;
    // the result is not checked: this slot disabled no pages, so a refusal leaves nothing to
    // restore.
    usb_journal_request(Operation::Battery_Command, QStringLiteral("battery command"),
                        [this](const Mode_Operation::Finish &finish) { usb_ab_work_start(finish); });
}

void MainWindow::usb_ab_work_start(const Mode_Operation::Finish &finish)
{
    // the command stored at request time is the one sent, even if another button was pressed
    // meanwhile.
    const AB_Work_Command command = usb_journal.command_code;
    const quint64 serial = usb_journal.serial;
    once(usb_journal.command, &AB_Work_Usb_Command::finished, this,
         [this, command, finish, serial](Guarded_Write_Outcome outcome) {
             if (serial != usb_journal.serial)
                 return;
             switch (outcome) {
             case Guarded_Write_Outcome::Accepted:
                 Modal_Dialogs::information(this, QStringLiteral("Информация"),
                                            AB_Work_Texts::accepted_text(command));
                 break;
             case Guarded_Write_Outcome::Refused:
                 // a refusal marks the monitoring password as not entered, so it counts as unknown
                 // for the next guarded operation.
                 settings_panel->password_entered = false;
                 Modal_Dialogs::critical(this, QStringLiteral("Ошибка"),
                                         QStringLiteral("Команда не отправлена\nУбедитесь что "
                                                        "пароль мониторинга введен верно"));
                 break;
             case Guarded_Write_Outcome::Lost:
                 Modal_Dialogs::critical(this, QStringLiteral("Ошибка"),
                                         QStringLiteral("Нет соединения с контроллером"));
                 break;
             }
             // the operation ends only after the result dialog is closed, so the core keeps it
             // running while the message is shown.
             usb_journal_end(finish);
         });
    // sent only after the one-shot handler is connected, so an answer reported from inside send is
    // still received.
    usb_journal.command->send(settings_panel->password_edit->text(), command);
}
