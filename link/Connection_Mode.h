#pragma once

#include "journal/AB_Work_Command.h"
#include "journal/Journal_End.h"
#include "journal/Test_Files.h"
#include "link/Connection_Mode_Core.h"
#include "link/Guarded_Write_Outcome.h"
#include "link/Mode_Operations.h"
#include "link/Mode_Policy.h"

#include <QObject>
#include <QString>

#include <optional>

class Link_Status_Model;
class Live_Values_Model;
class Settings_Model;

// One connection mode, without a window: the mode core with its transport (the settings read and
// the poll), and every user operation written once over the transport's operations: the settings
// write and refresh, the clock, the battery-test and equalizing-charge commands, the contactor
// hand change, and the reads of the event log, the stored tests and their control points. One
// operation is queued or runs at a time; a second is refused. The transport fills the settings,
// live-values and link-status models; the operations' results come as signals, after the
// operation has ended, and stay readable here for the window to show.
class Connection_Mode : public QObject
{
    Q_OBJECT
public:
    enum class Operation {
        None,
        Settings_Write,
        Refresh,
        Clock,
        Battery_Command,
        Contactor_Change,
        Event_Log,
        Standard_Tests,
        Control_Points,
        Short_Tests
    };
    Q_ENUM(Operation)

    // the mode takes the operations over; the caller hands the transport the core and keeps the
    // transport alive as long as the mode
    Connection_Mode(Connection_Transport *transport, Mode_Operations *operations,
                    Settings_Model *settings, Live_Values_Model *values, Link_Status_Model *status,
                    const Mode_Policy &policy, QObject *parent = nullptr);
    ~Connection_Mode() override;

    const Mode_Policy policy;
    Settings_Model *const settings;
    Live_Values_Model *const values;
    Link_Status_Model *const status;
    Connection_Transport *const transport;
    Mode_Operations *const operations;
    Connection_Mode_Core *const core;

    // the pause between two steps of every chain and between two passes
    void set_step_gap(int ms);

    // connect: the version check and the settings read, then the poll
    bool start();
    // the teardown follows the exchange that is running, which ends early where the transport
    // can end it (Mode_Operations::cancel); queued operations never start
    void request_disconnect();

    bool active() const;
    // the mode can run this operation at all: the refresh always, the others as the
    // operations can
    bool supports(Operation operation) const;
    // an operation may be asked for: the mode runs and is not ending
    bool operation_allowed() const;
    // nothing is queued or runs: a journal read or a command may be asked for
    bool idle_for_operation() const;
    // polling, with nothing queued or running
    bool polling_idle() const;
    Operation operation() const { return current; }
    // the queued operation has begun
    bool operation_started() const { return started; }

    // the settings model's register image, with its write flags and password
    bool apply();
    // the running pass ends after its running step; the settings are read again
    bool refresh();
    bool set_clock(const QString &monitoring_password, const Mode_Operations::Clock_Setting &clock);
    bool battery_command(const QString &monitoring_password, AB_Work_Command code);
    // contactor 0..3 closed or opened; the others as the controller last reported them
    bool contactor_change(const QString &monitoring_password, int contactor, bool close);
    bool read_event_log();
    // the event log read ends early (Mode_Operations::cancel), or does not begin
    void cancel_event_log();
    bool event_log_cancelled() const { return eventlog_cancelled; }
    bool read_tests(Test_Files::Kind kind);
    // the points of the test at place that this summary describes; none: nothing to read
    bool read_control_points(int place, const std::optional<Test_Summary> &summary);
    // before the queued points read has begun: another place is read instead
    bool retarget_control_points(int place, const std::optional<Test_Summary> &summary);
    int points_place() const { return place_read; }
    AB_Work_Command command_code() const { return code; }

    // what the last read of each kind that ended Done brought (see Mode_Operations)
    const Event_Log_Rows &event_log() const { return operations->event_log(); }
    const Test_Summary_List &tests() const { return operations->tests(); }
    const Control_Points &points() const { return operations->points(); }
    // of the last settings write and battery command (see Mode_Operations)
    const QStringList &not_written() const { return operations->not_written(); }
    const QStringList &not_confirmed() const { return operations->not_confirmed(); }
    const std::optional<AB_Work_Command> &confirmed_command() const
    {
        return operations->confirmed_command();
    }
    // the file of the points read last
    int points_file() const { return file_read_last; }

signals:
    // a settings read brought the image: the mode polls (again)
    void established();
    // the mode has ended already when these two come
    void read_failed();
    void outdated();
    // dropped: the operation that was queued or running, which ends with the session
    void torn_down(Connection_Mode_Core::Teardown reason, Connection_Mode::Operation dropped);
    // an operation was queued, began or ended, or the core's state moved
    void operation_state_changed();
    // a queued operation begins
    void operation_began(Connection_Mode::Operation operation);
    void settings_written(Guarded_Write_Outcome outcome);
    void clock_set(Guarded_Write_Outcome outcome);
    void command_sent(AB_Work_Command code, Guarded_Write_Outcome outcome);
    void contactor_changed(Guarded_Write_Outcome outcome);
    void event_log_ended(Journal_End end);
    void tests_ended(Test_Files::Kind kind, Journal_End end);
    void points_ended(int place, Journal_End end);
    // progress of the running event-log or points read, in its page bar's scale
    void event_log_progress(int value);
    void points_progress(int value);
    // one setting of a running settings write was refused; the write goes on afterwards
    void setting_not_written(const QString &label);
    // the pause between two steps changed: the transport's chains take it
    void step_gap_changed(int ms);

private:
    bool request(Operation operation, const QString &name,
                 std::function<void(const Mode_Operation::Finish &)> start,
                 std::function<void()> cancel = {}, bool cut_pass = false,
                 bool reread_checks_version = true);
    // the operation ends: nothing is marked as running any more, then the core hears of it
    void end(const Mode_Operation::Finish &finish, Operation_End how);
    // a settings write, clock set or battery command ends after the policy's settling time,
    // at once when the session is ending
    void settle_then_end(const Mode_Operation::Finish &finish, Operation_End how);
    void torn(Connection_Mode_Core::Teardown reason);
    // what every mode does with its core's and its operations' reports
    void wire_core();
    void wire_operations();
    // the finish of the running operation when it is this one and has begun (then taken);
    // empty otherwise
    Mode_Operation::Finish take_finish(Operation operation);

    Operation current = Operation::None;
    quint64 serial = 0;  // moves on with every operation and every teardown
    bool started = false;
    bool eventlog_cancelled = false;
    int place_read = -1;
    std::optional<Test_Summary> summary_read;
    int file_read_last = -1;
    Mode_Operation::Finish running_finish; // the running operation's
    Epoch_Single_Shot settle{this};        // moves on with every operation and teardown
    AB_Work_Command code = AB_Work_Command::Stop_Standard_Test;
};
