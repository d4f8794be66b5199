/*
 * Runs the operations of one connection session on top of Connection_Mode_Core and
 * Mode_Operations. Each public operation goes through request(), which allows one current
 * operation at a time, queues it in the core and wraps its start so a start that comes after a
 * teardown does nothing. When the core starts it, the start stores the core's finish in
 * running_finish and hands the work to Mode_Operations. The handlers wired in wire_operations take
 * that finish back with take_finish, re-emit the result and end the operation, some after a settle
 * delay. A teardown from the core stops the operations, moves serial on and clears all
 * per-operation state.
 */
#include "link/Connection_Mode.h"

#include "link/Link_Status_Model.h"
#include "link/Settings_Model.h"
#include "parameters/Live_Values_Model.h"

namespace {

// Maps a journal read's end onto the core's operation end one to one; a value outside the three
// listed falls back to Done.
Operation_End operation_end_of(Journal_End end)
{
    switch (end) {
    case Journal_End::Done:
        return Operation_End::Done;
    case Journal_End::Failed:
        return Operation_End::Failed;
    case Journal_End::Cancelled:
        return Operation_End::Cancelled;
    }
    return Operation_End::Done;
}

// Every operation not listed, including Settings_Write, Refresh and None, maps to Settings_Write;
// supports() handles None and Refresh before it asks this.
Mode_Operations::Job job_of(Connection_Mode::Operation operation)
{
    using Job = Mode_Operations::Job;
    using Operation = Connection_Mode::Operation;
    switch (operation) {
    case Operation::Clock:
        return Job::Clock;
    case Operation::Battery_Command:
        return Job::Battery_Command;
    case Operation::Contactor_Change:
        return Job::Contactor_Change;
    case Operation::Event_Log:
        return Job::Event_Log;
    case Operation::Standard_Tests:
        return Job::Standard_Tests;
    case Operation::Short_Tests:
        return Job::Short_Tests;
    case Operation::Control_Points:
        return Job::Control_Points;
    default:
        return Job::Settings_Write;
    }
}

}

Connection_Mode::Connection_Mode(Connection_Transport *transport, Mode_Operations *operations,
                                 Settings_Model *settings, Live_Values_Model *values,
                                 Link_Status_Model *status, const Mode_Policy &policy,
                                 QObject *parent)
    : QObject(parent), policy(policy), settings(settings), values(values), status(status),
      transport(transport), operations(operations),
      core(new Connection_Mode_Core(transport, policy.missed_poll_limit, this))
{
    // This object takes ownership of operations by reparenting it, so it is deleted with this
    // object.
    operations->setParent(this);
    wire_core();
    wire_operations();
    set_step_gap(policy.step_gap_ms);
}

Connection_Mode::~Connection_Mode() = default;

void Connection_Mode::wire_core()
{
    connect(core, &Connection_Mode_Core::settings_read_finished, this, [this]() {
        // no secret field goes out with a later write unless its apply sets it again
        this->settings->forget_write();
        emit established();
    });
    connect(core, &Connection_Mode_Core::settings_read_failed, this, &Connection_Mode::read_failed);
    connect(core, &Connection_Mode_Core::protocol_outdated, this, &Connection_Mode::outdated);
    connect(core, &Connection_Mode_Core::torn_down, this, &Connection_Mode::torn);
    connect(core, &Connection_Mode_Core::state_changed, this,
            &Connection_Mode::operation_state_changed);

    // a controller seen with a refused protocol is checked by the next settings read, which
    // refuses it and ends the session
    connect(values, &Live_Values_Model::general_information_changed, this,
            [this](const General_Information_Record &record) {
                if (core->active()
                    && General_Information_Record::is_outdated_protocol(record.protocol_version))
                    core->mark_settings_stale();
            });

    // status is optional; without it no counter is wired.
    if (status) {
        // the counter shows the exchanges of the running pass, read or operation
        connect(core, &Connection_Mode_Core::settings_read_finished, status,
                &Link_Status_Model::reset_counters);
        connect(core, &Connection_Mode_Core::operation_finished, status,
                &Link_Status_Model::reset_counters);
        connect(core, &Connection_Mode_Core::pass_finished, status,
                &Link_Status_Model::reset_counters);
    }
}

// One value sets the operations' step gap and both of the core's pass and step gaps, then tells
// listeners.
void Connection_Mode::set_step_gap(int ms)
{
    operations->set_step_gap(ms);
    core->timing.pass_gap_ms = ms;
    core->timing.step_gap_ms = ms;
    emit step_gap_changed(ms);
}

// Refuses a second start while a session is active; otherwise shows Connecting with the policy's
// link kind and returns what the core's start returns.
bool Connection_Mode::start()
{
    if (core->active())
        return false;
    if (status)
        status->set_link(Link_Status_Model::Link::Connecting, policy.kind);
    // nothing an earlier session read shows as live: every live table starts empty
    values->forget_live_blocks();
    return core->start();
}

// Ignored when no session is active or a disconnect is already requested.
void Connection_Mode::request_disconnect()
{
    if (operation_allowed())
        core->request_disconnect();
}

bool Connection_Mode::active() const
{
    return core->active();
}

// None is never supported and Refresh always is; every other operation is asked of operations
// through job_of.
bool Connection_Mode::supports(Operation operation) const
{
    if (operation == Operation::None)
        return false;
    return operation == Operation::Refresh || operations->supports(job_of(operation));
}

bool Connection_Mode::operation_allowed() const
{
    return core->active() && !core->disconnect_requested();
}

// Stricter than operation_allowed: no operation may be current here, and the core may not hold a
// pending or running one.
bool Connection_Mode::idle_for_operation() const
{
    const Connection_Mode_Core::State state = core->state();
    return operation_allowed() && current == Operation::None
           && state != Connection_Mode_Core::State::Operation_Pending
           && state != Connection_Mode_Core::State::Operation_Running;
}

// True only while the core polls with nothing queued and no operation current here.
bool Connection_Mode::polling_idle() const
{
    return core->state() == Connection_Mode_Core::State::Polling && core->queued_operations() == 0
           && current == Operation::None;
}

// Queues one operation. It returns false and changes nothing when the session allows no
// operations, another one is current, or this one is unsupported. The serial taken here is checked
// when the core starts the operation; any later request or teardown moves serial on, so a stale
// start neither marks started nor runs the work. If the core refuses, current goes back to None.
bool Connection_Mode::request(Operation operation, const QString &name,
                              std::function<void(const Mode_Operation::Finish &)> start,
                              std::function<void()> cancel, bool cut_pass,
                              bool reread_checks_version)
{
    if (!operation_allowed() || current != Operation::None || !supports(operation))
        return false;
    current = operation;
    started = false;
    const quint64 at = ++serial;
    Mode_Operation op;
    op.name = name;
    op.cut_pass = cut_pass;
    op.reread_checks_version = reread_checks_version;
    op.start = [this, at, operation, start](const Mode_Operation::Finish &finish) {
        if (at != serial)
            return;
        started = true;
        emit operation_began(operation);
        start(finish);
    };
    op.cancel = std::move(cancel);
    if (!core->request_operation(op)) {
        current = Operation::None;
        return false;
    }
    emit operation_state_changed();
    return true;
}

// Hands the stored finish over once, and only when this operation is current, has started and has
// a finish stored. Otherwise an empty function comes back and the caller drops the result; for
// example, a clock_set signal during a settings write is ignored.
Mode_Operation::Finish Connection_Mode::take_finish(Operation operation)
{
    if (current != operation || !started || !running_finish)
        return {};
    Mode_Operation::Finish finish = std::move(running_finish);
    running_finish = nullptr;
    return finish;
}

// State is cleared before finish is called, so anything finish triggers sees no current operation;
// place_read is reset here too, which is why the points handler reads it first.
void Connection_Mode::end(const Mode_Operation::Finish &finish, Operation_End how)
{
    current = Operation::None;
    started = false;
    eventlog_cancelled = false;
    place_read = -1;
    summary_read.reset();
    finish(how);
    emit operation_state_changed();
}

// With guarded_write_settle_ms of 0 or less the end is always immediate; otherwise end waits on
// settle for that many milliseconds.
void Connection_Mode::settle_then_end(const Mode_Operation::Finish &finish, Operation_End how)
{
    // refused: nothing changed on the controller; ending: nothing is read again
    if (policy.guarded_write_settle_ms <= 0 || how == Operation_End::Unchanged
        || core->disconnect_requested()) {
        end(finish, how);
        return;
    }
    // the controller applies what it accepted before the settings are read again
    settle.after(policy.guarded_write_settle_ms, [this, finish, how]() { end(finish, how); });
}

// Handles every teardown reason the core reports. Moving serial on makes any queued start a no-op,
// and clearing running_finish makes take_finish refuse any result Mode_Operations still emits. The
// dropped operation, possibly None, is reported with the reason.
void Connection_Mode::torn(Connection_Mode_Core::Teardown reason)
{
    operations->stop();
    // a write that can no longer run leaves no secret or set request behind
    settings->forget_write();
    ++serial;
    settle.move_on();
    running_finish = nullptr;
    const Operation dropped = current;
    current = Operation::None;
    started = false;
    eventlog_cancelled = false;
    place_read = -1;
    summary_read.reset();
    if (status) {
        status->set_link(Link_Status_Model::Link::Not_Connected, Link_Kind::None);
        status->reset_counters();
    }
    emit torn_down(reason, dropped);
}

void Connection_Mode::wire_operations()
{
    connect(operations, &Mode_Operations::settings_written, this,
            [this](Guarded_Write_Outcome outcome) {
                // Each result handler first takes the finish of its own operation; no finish means
                // no matching operation is running, and the result is dropped.
                const Mode_Operation::Finish finish = take_finish(Operation::Settings_Write);
                if (!finish)
                    return;
                // refused: nothing was written, the edits stay as they are
                emit settings_written(outcome);
                settle_then_end(finish, outcome == Guarded_Write_Outcome::Refused
                                            ? Operation_End::Unchanged
                                            : Operation_End::Done);
            });
    connect(operations, &Mode_Operations::clock_set, this, [this](Guarded_Write_Outcome outcome) {
        const Mode_Operation::Finish finish = take_finish(Operation::Clock);
        if (!finish)
            return;
        emit clock_set(outcome);
        settle_then_end(finish, Operation_End::Done);
    });
    connect(operations, &Mode_Operations::command_sent, this,
            [this](AB_Work_Command what, Guarded_Write_Outcome outcome) {
                const Mode_Operation::Finish finish = take_finish(Operation::Battery_Command);
                if (!finish)
                    return;
                emit command_sent(what, outcome);
                settle_then_end(finish, Operation_End::Done);
            });
    connect(operations, &Mode_Operations::contactor_changed, this,
            [this](Guarded_Write_Outcome outcome) {
                const Mode_Operation::Finish finish = take_finish(Operation::Contactor_Change);
                if (!finish)
                    return;
                emit contactor_changed(outcome);
                // A contactor change ends at once, without the settle wait used after the other
                // guarded writes.
                end(finish, Operation_End::Done);
            });
    connect(operations, &Mode_Operations::event_log_ended, this, [this](Journal_End how) {
        const Mode_Operation::Finish finish = take_finish(Operation::Event_Log);
        if (!finish)
            return;
        emit event_log_ended(how);
        end(finish, operation_end_of(how));
    });
    connect(operations, &Mode_Operations::tests_ended, this,
            [this](Test_Files::Kind kind, Journal_End how) {
                const Mode_Operation::Finish finish =
                    take_finish(kind == Test_Files::Kind::Standard ? Operation::Standard_Tests
                                                                   : Operation::Short_Tests);
                if (!finish)
                    return;
                emit tests_ended(kind, how);
                end(finish, operation_end_of(how));
            });
    connect(operations, &Mode_Operations::points_ended, this, [this](Journal_End how) {
        // Read before take_finish and end, since end resets place_read to -1.
        const int place = place_read;
        const Mode_Operation::Finish finish = take_finish(Operation::Control_Points);
        if (!finish)
            return;
        emit points_ended(place, how);
        end(finish, operation_end_of(how));
    });
    connect(operations, &Mode_Operations::event_log_progress, this,
            &Connection_Mode::event_log_progress);
    connect(operations, &Mode_Operations::points_progress, this,
            &Connection_Mode::points_progress);
    connect(operations, &Mode_Operations::setting_not_written, this,
            &Connection_Mode::setting_not_written);
    // the exchange counter counts every operation's requests and replies, whatever the transport
    if (status) {
        connect(operations, &Mode_Operations::request_sent, status,
                &Link_Status_Model::count_request);
        connect(operations, &Mode_Operations::reply_received, status,
                &Link_Status_Model::count_reply);
    }
}

// ---- settings ----

bool Connection_Mode::apply()
{
    // The settings model is read when the operation starts, not when it is queued, so edits made
    // while it waits are the ones written.
    return request(
        Operation::Settings_Write, QStringLiteral("settings write"),
        [this](const Mode_Operation::Finish &finish) {
            running_finish = finish;
            operations->write_settings(*settings);
        },
        [this]() { operations->cancel(); });
}

bool Connection_Mode::refresh()
{
    // The refresh's start ends at once with Done and has no cancel; it is queued with cut_pass set
    // and with the policy's version check flag.
    return request(
        Operation::Refresh, QStringLiteral("settings refresh"),
        [this](const Mode_Operation::Finish &finish) { end(finish, Operation_End::Done); }, {},
        true, policy.refresh_checks_version);
}

// ---- guarded writes ----

bool Connection_Mode::set_clock(const QString &monitoring_password,
                                const Mode_Operations::Clock_Setting &clock)
{
    return request(
        Operation::Clock, QStringLiteral("clock set"),
        [this, monitoring_password, clock](const Mode_Operation::Finish &finish) {
            running_finish = finish;
            operations->set_clock(clock, monitoring_password);
        },
        [this]() { operations->cancel(); });
}

bool Connection_Mode::battery_command(const QString &monitoring_password, AB_Work_Command what)
{
    // code records the command only once it is queued; a refused request leaves the previous
    // value.
    const bool queued =
        request(Operation::Battery_Command, QStringLiteral("battery command"),
                [this, monitoring_password, what](const Mode_Operation::Finish &finish) {
                    running_finish = finish;
                    operations->battery_command(what, monitoring_password);
                },
                [this]() { operations->cancel(); });
    if (queued)
        code = what;
    return queued;
}

bool Connection_Mode::contactor_change(const QString &monitoring_password, int contactor,
                                       bool close)
{
    // Only contactors 0 to 3 are accepted; any other number is refused before anything is queued.
    if (contactor < 0 || contactor > 3)
        return false;
    return request(Operation::Contactor_Change, QStringLiteral("contactor hand change"),
                   [this, monitoring_password, contactor, close](const Mode_Operation::Finish &finish) {
                       Mode_Operations::Contactor_Setting change;
                       change.contactor = contactor;
                       change.close = close;
                       // the controller's positions as last read
                       change.closed_mask = values->values().contactors.closed_mask();
                       running_finish = finish;
                       operations->change_contactor(change, monitoring_password);
                   },
                   [this]() { operations->cancel(); });
}

// ---- the event log and the battery tests ----

bool Connection_Mode::read_event_log()
{
    // eventlog_cancelled is cleared only after a successful queue. If cancel_event_log sets it
    // before the start, the start ends the read as Cancelled without reading.
    const bool queued = request(
        Operation::Event_Log, QStringLiteral("event log read"),
        [this](const Mode_Operation::Finish &finish) {
            // cancelled while it waited for the pass to end: nothing is read
            if (eventlog_cancelled) {
                emit event_log_ended(Journal_End::Cancelled);
                end(finish, Operation_End::Cancelled);
                return;
            }
            running_finish = finish;
            operations->read_event_log();
        },
        [this]() { operations->cancel(); });
    if (queued)
        eventlog_cancelled = false;
    return queued;
}

// Acts only on the current event log read, and only once. Before the start it just sets the flag
// for the start to see; after the start it also cancels the running read in Mode_Operations.
void Connection_Mode::cancel_event_log()
{
    if (current != Operation::Event_Log || eventlog_cancelled)
        return;
    eventlog_cancelled = true;
    if (started)
        operations->cancel();
    emit operation_state_changed();
}

// Standard and short test reads share this path; they differ only in the operation, its name and
// the kind passed to operations.
bool Connection_Mode::read_tests(Test_Files::Kind kind)
{
    const Operation operation =
        kind == Test_Files::Kind::Standard ? Operation::Standard_Tests : Operation::Short_Tests;
    const QString name = kind == Test_Files::Kind::Standard ? QStringLiteral("standard tests read")
                                                            : QStringLiteral("short tests read");
    return request(
        operation, name,
        [this, kind](const Mode_Operation::Finish &finish) {
            running_finish = finish;
            operations->read_tests(kind);
        },
        [this]() { operations->cancel(); });
}

// The place and summary are stored only once the request is queued, and the start reads them from
// the members, so retarget_control_points can still change them before the start. An empty summary
// ends the read at once as Done for that place. file_read_last keeps the file of the last points
// read that started.
bool Connection_Mode::read_control_points(int place, const std::optional<Test_Summary> &summary)
{
    const bool queued = request(
        Operation::Control_Points, QStringLiteral("control points read"),
        [this](const Mode_Operation::Finish &finish) {
            const int place = place_read;
            // a place without a test has nothing to read: the poll resumes
            if (!summary_read) {
                emit points_ended(place, Journal_End::Done);
                end(finish, Operation_End::Done);
                return;
            }
            file_read_last = summary_read->file;
            running_finish = finish;
            operations->read_control_points(*summary_read);
        },
        [this]() { operations->cancel(); });
    if (queued) {
        place_read = place;
        summary_read = summary;
    }
    return queued;
}

// Changes the target of a queued control points read; it is refused once the read has started or
// when no points read is current. An empty summary makes the read end without reading.
bool Connection_Mode::retarget_control_points(int place, const std::optional<Test_Summary> &summary)
{
    if (current != Operation::Control_Points || started)
        return false;
    place_read = place;
    summary_read = summary;
    return true;
}
