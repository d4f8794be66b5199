/*
 * Drives one transport through one session at a time. start() bumps the session number and begins
 * the settings read. A finished read moves to polling with a pass due. After each read, pass or
 * operation, continue_at_boundary picks what comes next: the teardown, a queued operation, a fresh
 * settings read, or the next pass. Operations wait in the queue and start only from a gap timer at
 * a boundary. Every report is checked against current_session, and an operation's finish is also
 * checked against operation_id, so anything from an earlier session or an earlier operation is
 * dropped.
 */
#include "link/Connection_Mode_Core.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QPointer>

#include <memory>

#include <algorithm>

Connection_Mode_Core::Connection_Mode_Core(Connection_Transport *transport, int missed_poll_limit,
                                           QObject *parent)
    : QObject(parent), transport(transport), missed_poll_limit(missed_poll_limit)
{
    // The timer starts with the core, so clock_ms counts from construction; the lambda holds it by
    // shared pointer, so every copy of clock_ms reads the same start.
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    clock_ms = [since]() { return since->elapsed(); };
}

Connection_Mode_Core::~Connection_Mode_Core()
{
    // Any finish or late reply still carrying the old session number now fails the session check.
    ++current_session;
}

void Connection_Mode_Core::set_state(State state)
{
    // Setting the same state again emits nothing, so state_changed reports only real moves.
    if (state == current_state)
        return;
    current_state = state;
    emit state_changed(state);
}

bool Connection_Mode_Core::start()
{
    // A second start while a session runs returns false and changes nothing.
    if (current_state != State::Idle)
        return false;
    ++current_session;
    missed_in_a_row = 0;
    answered_pass_ms = -1;
    settings_stale = false;
    stale_read_checks_version = true;
    pass_due = false;
    ending = Teardown::Asked;
    queue.clear();
    emit missed_polls_changed(0);
    start_settings_read();
    return true;
}

void Connection_Mode_Core::start_settings_read()
{
    // The flag is read before it is reset to true, so a read asked for without the version check
    // skips it once and the next read checks again.
    const bool version_check = stale_read_checks_version;
    settings_stale = false;
    stale_read_checks_version = true;
    read_running = true;
    set_state(State::Reading_Settings);
    emit settings_read_started();
    transport->start_settings_read(current_session, version_check);
}

void Connection_Mode_Core::settings_read_ended(quint64 session, Read_End end)
{
    // Reports from an older session, or with no read running, are ignored.
    if (session != current_session || !read_running)
        return;
    read_running = false;
    // A disconnect asked for during the read tears down with the stored reason instead of polling.
    if (current_state == State::Disconnect_Pending) {
        teardown(ending);
        return;
    }
    switch (end) {
    case Read_End::Done:
        // With pass_due set, continue_at_boundary runs one pass before any queued operation.
        pass_due = true;
        set_state(State::Polling);
        emit settings_read_finished();
        // the slots of that signal may have asked for the end
        if (session == current_session)
            continue_at_boundary();
        return;
    case Read_End::Failed:
        // The teardown comes first, so slots of the signal already see the core Idle.
        teardown(Teardown::Read_Failed);
        emit settings_read_failed();
        return;
    case Read_End::Outdated:
        teardown(Teardown::Outdated);
        emit protocol_outdated();
        return;
    case Read_End::Cut:
        teardown(Teardown::Cut);
        return;
    }
}

void Connection_Mode_Core::schedule_pass(int hold_ms)
{
    set_state(State::Polling);
    // move_on drops any timer still waiting, so only one pass or operation start is scheduled at a
    // time.
    gaps.move_on();
    // For example, pass_gap_ms 10 and hold_ms 750 start the next pass 760 ms after this one ended.
    gaps.after(timing.pass_gap_ms + hold_ms, [this]() { start_pass(); });
}

void Connection_Mode_Core::start_pass()
{
    pass_started_ms = clock_ms();
    pass_running = true;
    pass_due = false;
    emit pass_started();
    transport->start_pass(current_session);
}

void Connection_Mode_Core::pass_ended(quint64 session, Pass_End end)
{
    if (session != current_session || !pass_running)
        return;
    pass_running = false;
    const qint64 took = clock_ms() - pass_started_ms;
    // a burst of failures that come back at once still costs a pass's time per missed pass, so
    // the limit of missed passes means as much as with a silent controller
    int hold_ms = 0;
    if (end == Pass_End::Missed) {
        // Say the last answered pass took 800 ms and this missed one came back after 50 ms:
        // hold_ms is 750. Before any pass was answered, 1000 ms is the reference; a pass slower
        // than the reference holds 0.
        const qint64 pass_ms = answered_pass_ms >= 0 ? answered_pass_ms : timing.first_pass_ms;
        hold_ms = int(std::max<qint64>(0, pass_ms - took));
    } else if (end == Pass_End::Answered) {
        // Only answered passes set the reference time; a Cut pass changes neither it nor the miss
        // count.
        answered_pass_ms = took;
    }
    if (end == Pass_End::Missed) {
        ++missed_in_a_row;
        qDebug() << "polls missed in a row:" << missed_in_a_row;
        emit missed_polls_changed(missed_in_a_row);
    } else if (end == Pass_End::Answered && missed_in_a_row != 0) {
        missed_in_a_row = 0;
        emit missed_polls_changed(0);
    }
    emit pass_finished(end);
    // Slots of pass_finished may have ended the session; then this old pass decides nothing more.
    if (session != current_session)
        return;
    // The limit counts the misses still borne: with a limit of 3, the fourth miss in a row
    // disconnects. The queue is dropped, and the teardown follows at once in continue_at_boundary.
    if (missed_in_a_row > missed_poll_limit && current_state != State::Disconnect_Pending) {
        qDebug() << "Out";
        ending = Teardown::Link_Lost;
        set_state(State::Disconnect_Pending);
        queue.clear();
    }
    continue_at_boundary(hold_ms);
}

void Connection_Mode_Core::continue_at_boundary(int hold_ms)
{
    if (current_state == State::Disconnect_Pending) {
        teardown(ending);
        return;
    }
    // A queued operation starts one step gap later, unless the first pass after a settings read is
    // still due.
    if (!queue.isEmpty() && !pass_due) {
        set_state(State::Operation_Pending);
        gaps.move_on();
        gaps.after(timing.step_gap_ms, [this]() { start_next_operation(); });
        return;
    }
    // An operation that changed the controller leaves the settings stale; they are read again
    // before polling goes on.
    if (settings_stale) {
        start_settings_read();
        return;
    }
    schedule_pass(hold_ms);
    // When the due pass was scheduled ahead of a queued operation, the state still shows it
    // waiting; once that pass ends, pass_due is false and the operation starts.
    if (!queue.isEmpty())
        set_state(State::Operation_Pending);
}

bool Connection_Mode_Core::request_operation(const Mode_Operation &operation)
{
    if (current_state == State::Idle || current_state == State::Disconnect_Pending)
        return false;
    queue.enqueue(operation);
    // During a pass the operation waits for the pass to end. With cut_pass, the pass stops after
    // its running step and ends as Cut, and that boundary starts the operation.
    if (pass_running) {
        set_state(State::Operation_Pending);
        if (operation.cut_pass)
            transport->cut(Cut_Point::After_Step);
        return true;
    }
    // While Operation_Pending, the start is already scheduled; while a read or an operation runs,
    // its end reaches the queue.
    if (current_state == State::Polling) {
        set_state(State::Operation_Pending);
        // the first pass after a settings read runs first
        if (pass_due)
            return true;
        // between two passes: the waiting pass gives way
        gaps.move_on();
        gaps.after(timing.step_gap_ms, [this]() { start_next_operation(); });
    }
    // a settings read or another operation is running: it waits its turn
    return true;
}

void Connection_Mode_Core::start_next_operation()
{
    // With the queue empty when the timer fires, the core goes on as after any exchange.
    if (queue.isEmpty()) {
        continue_at_boundary();
        return;
    }
    running = queue.dequeue();
    operation_running = true;
    // For example, settings already stale with the version check asked for, followed by an
    // operation with reread_checks_version false: the check stays asked for.
    if (running.reread_settings) {
        // a version check asked for before stays asked for
        stale_read_checks_version = settings_stale
                                        ? stale_read_checks_version || running.reread_checks_version
                                        : running.reread_checks_version;
        // Marked stale before the operation runs, so the next boundary rereads the settings unless
        // the operation ends Unchanged.
        settings_stale = true;
    }
    set_state(State::Operation_Running);
    emit operation_started(running.name);
    const quint64 session = current_session;
    // The id tells this operation's finish apart from a late finish of an earlier one in the same
    // session.
    const quint64 id = ++operation_id;
    // Through the QPointer, a finish that comes after the core is destroyed does nothing.
    QPointer<Connection_Mode_Core> self(this);
    running.start([self, session, id](Operation_End end) {
        if (self)
            self->operation_done(session, id, end);
    });
}

void Connection_Mode_Core::operation_done(quint64 session, quint64 id, Operation_End end)
{
    if (session != current_session || id != operation_id || !operation_running)
        return;
    operation_running = false;
    const QString name = running.name;
    // The running operation is cleared before the signal, so its slots see none running.
    running = Mode_Operation();
    // nothing changed on the controller: the settings as read still hold
    if (end == Operation_End::Unchanged)
        settings_stale = false;
    emit operation_finished(name, end);
    if (session != current_session)
        return;
    continue_at_boundary();
}

void Connection_Mode_Core::request_disconnect()
{
    if (current_state == State::Idle || current_state == State::Disconnect_Pending)
        return;
    queue.clear();
    ending = Teardown::Asked;
    set_state(State::Disconnect_Pending);
    // A running pass or read is cut after its running request; its end report then finds
    // Disconnect_Pending and tears down.
    if (pass_running || read_running) {
        transport->cut(Cut_Point::After_Request);
        return;
    }
    // The operation is cancelled when it can be; its finish then reaches continue_at_boundary,
    // which tears down.
    if (operation_running) {
        if (running.cancel)
            running.cancel();
        return;
    }
    // nothing runs: a pass or an operation was only waiting for its timer
    teardown(ending);
}

void Connection_Mode_Core::teardown(Teardown reason)
{
    // The transport is stopped and the session number bumped, so nothing still in flight reaches
    // the old session.
    transport->stop_all();
    ++current_session;
    gaps.move_on();
    queue.clear();
    pass_running = false;
    read_running = false;
    operation_running = false;
    running = Mode_Operation();
    settings_stale = false;
    stale_read_checks_version = true;
    pass_due = false;
    missed_in_a_row = 0;
    // The state is Idle before torn_down, so slots may call start() again.
    set_state(State::Idle);
    emit torn_down(reason);
}
