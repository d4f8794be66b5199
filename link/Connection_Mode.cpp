#include "link/Connection_Mode.h"

#include "journal/Control_Points_Read.h"
#include "journal/Event_Log_Read.h"
#include "journal/Test_Summary_Read.h"
#include "link/Guarded_Command.h"
#include "link/Link_Status_Model.h"
#include "link/Register_Link.h"
#include "link/Register_Transport.h"
#include "link/Settings_Model.h"
#include "link/Settings_Read.h"
#include "link/Settings_Write.h"
#include "parameters/Live_Values_Model.h"
#include "parameters/Read_Parameters_Block.h"

#include <QTimer>

#include <memory>

namespace {

// calls handler once, the first time sender emits signal, with the signal's argument
template <class Sender, class Arg, class Handler>
void once(Sender *sender, void (Sender::*signal)(Arg), QObject *context, Handler handler)
{
    auto link = std::make_shared<QMetaObject::Connection>();
    *link = QObject::connect(sender, signal, context, [link, handler](Arg value) {
        QObject::disconnect(*link);
        handler(value);
    });
}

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

}

Connection_Mode::Connection_Mode(Register_Link *link, Settings_Model *settings,
                                 Live_Values_Model *values, Link_Status_Model *status,
                                 const Mode_Policy &policy, QObject *parent)
    : QObject(parent), policy(policy), link(link), settings(settings), values(values),
      status(status), settings_read(new Settings_Read(link, this)),
      poll(new Read_Parameters_Block(link, values, policy.kind, this)),
      transport(new Register_Transport(link, poll, settings_read, this)),
      core(new Connection_Mode_Core(transport, policy.missed_poll_limit, this)),
      settings_write(new Settings_Write(link, this)), eventlog_read(new Event_Log_Read(link, this)),
      tests_read(new Test_Summary_Read(link, this)), points_read(new Control_Points_Read(link, this)),
      command(new Guarded_Command(link, this)), clock(new Guarded_Command(link, this))
{
    transport->set_core(core);
    tests_read->source = policy.kind;
    points_read->source = policy.kind;
    points_read->point_registers = policy.point_registers;
    command->give_up_ms = policy.command_give_up_ms;
    settings_write->give_up_ms = policy.settings_write_give_up_ms;
    poll->count_chunk_reads = policy.count_chunk_reads;
    set_step_gap(policy.step_gap_ms);

    connect(transport, &Register_Transport::settings_data_read, settings,
            [this](const QByteArray &data) { this->settings->take_read(this->policy.kind, data); });
    wire_core();

    if (status) {
        connect(link, &Register_Link::request_sent, status, &Link_Status_Model::count_request);
        connect(link, &Register_Link::reply_received, status, &Link_Status_Model::count_reply);
        connect(poll, &Read_Parameters_Block::link_answered, status, [this](bool answered) {
            if (core->active())
                this->status->set_link(answered ? Link_Status_Model::Link::Connected
                                                : Link_Status_Model::Link::No_Answer,
                                       this->policy.kind);
        });
    }
}

Connection_Mode::Connection_Mode(Connection_Transport *own_transport, Settings_Model *settings,
                                 Live_Values_Model *values, Link_Status_Model *status,
                                 const Mode_Policy &policy, QObject *parent)
    : QObject(parent), policy(policy), link(nullptr), settings(settings), values(values),
      status(status), settings_read(nullptr), poll(nullptr), transport(nullptr),
      core(new Connection_Mode_Core(own_transport, policy.missed_poll_limit, this)),
      settings_write(nullptr), eventlog_read(nullptr), tests_read(nullptr), points_read(nullptr),
      command(nullptr), clock(nullptr)
{
    wire_core();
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

void Connection_Mode::set_step_gap(int ms)
{
    if (link) {
        settings_read->step_gap_ms = ms;
        settings_write->step_gap_ms = ms;
        poll->step_gap_ms = ms;
        eventlog_read->step_gap_ms = ms;
        tests_read->step_gap_ms = ms;
        points_read->step_gap_ms = ms;
    }
    core->timing.pass_gap_ms = ms;
    core->timing.step_gap_ms = ms;
}

bool Connection_Mode::start()
{
    if (core->active())
        return false;
    if (status)
        status->set_link(Link_Status_Model::Link::Connecting, policy.kind);
    return core->start();
}

void Connection_Mode::request_disconnect()
{
    if (operation_allowed())
        core->request_disconnect();
}

bool Connection_Mode::active() const
{
    return core->active();
}

bool Connection_Mode::supports(Operation operation) const
{
    return link || operation == Operation::Refresh;
}

bool Connection_Mode::operation_allowed() const
{
    return core->active() && !core->disconnect_requested();
}

bool Connection_Mode::idle_for_operation() const
{
    const Connection_Mode_Core::State state = core->state();
    return operation_allowed() && current == Operation::None
           && state != Connection_Mode_Core::State::Operation_Pending
           && state != Connection_Mode_Core::State::Operation_Running;
}

bool Connection_Mode::polling_idle() const
{
    return core->state() == Connection_Mode_Core::State::Polling && core->queued_operations() == 0
           && current == Operation::None;
}

bool Connection_Mode::request(Operation operation, const QString &name,
                              std::function<void(const Mode_Operation::Finish &)> start,
                              std::function<void()> cancel, bool cut_pass)
{
    if (!operation_allowed() || current != Operation::None || !supports(operation))
        return false;
    current = operation;
    started = false;
    const quint64 at = ++serial;
    Mode_Operation op;
    op.name = name;
    op.cut_pass = cut_pass;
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

void Connection_Mode::end(const Mode_Operation::Finish &finish, Operation_End how)
{
    current = Operation::None;
    started = false;
    eventlog_cancelled = false;
    place_read = -1;
    file_read = -1;
    finish(how);
    emit operation_state_changed();
}

void Connection_Mode::settle_then_end(const Mode_Operation::Finish &finish, Operation_End how)
{
    // refused: nothing changed on the controller
    if (policy.guarded_write_settle_ms <= 0 || how == Operation_End::Unchanged) {
        end(finish, how);
        return;
    }
    // the controller applies what it accepted before the settings are read again
    const quint64 at = serial;
    QTimer::singleShot(policy.guarded_write_settle_ms, this, [this, at, finish, how]() {
        if (at == serial)
            end(finish, how);
    });
}

void Connection_Mode::torn(Connection_Mode_Core::Teardown reason)
{
    if (link) {
        eventlog_read->stop();
        tests_read->stop();
        points_read->stop();
        command->stop();
        clock->stop();
    }
    ++serial;
    const Operation dropped = current;
    current = Operation::None;
    started = false;
    eventlog_cancelled = false;
    place_read = -1;
    file_read = -1;
    if (status) {
        status->set_link(Link_Status_Model::Link::Not_Connected, Link_Kind::None);
        status->reset_counters();
    }
    emit torn_down(reason, dropped);
}

// ---- settings ----

bool Connection_Mode::apply()
{
    return request(Operation::Settings_Write, QStringLiteral("settings write"),
                   [this](const Mode_Operation::Finish &finish) {
                       const quint64 at = serial;
                       once(settings_write, &Settings_Write::ended, this,
                            [this, at, finish](Guarded_Write_Outcome outcome) {
                                if (at != serial)
                                    return;
                                // refused: nothing was written, the edits stay as they are
                                emit settings_written(outcome);
                                settle_then_end(finish, outcome == Guarded_Write_Outcome::Refused
                                                            ? Operation_End::Unchanged
                                                            : Operation_End::Done);
                            });
                       settings_write->start(settings->register_image, settings->write_flags,
                                             settings->password);
                   });
}

bool Connection_Mode::refresh()
{
    return request(
        Operation::Refresh, QStringLiteral("settings refresh"),
        [this](const Mode_Operation::Finish &finish) { end(finish, Operation_End::Done); }, {},
        true);
}

// ---- guarded writes ----

bool Connection_Mode::set_clock(const QString &monitoring_password, quint32 seconds)
{
    const Register_Request request = Register_Request::set_date_time(monitoring_password, seconds);
    return this->request(Operation::Clock, QStringLiteral("clock set"),
                         [this, request](const Mode_Operation::Finish &finish) {
                             const quint64 at = serial;
                             once(clock, &Guarded_Command::finished, this,
                                  [this, at, finish](Guarded_Write_Outcome outcome) {
                                      if (at != serial)
                                          return;
                                      emit clock_set(outcome);
                                      settle_then_end(finish, Operation_End::Done);
                                  });
                             clock->send(request);
                         });
}

bool Connection_Mode::battery_command(const QString &monitoring_password, AB_Work_Command what)
{
    const Register_Request request =
        Register_Request::ab_work(monitoring_password, int(what));
    const bool queued = this->request(
        Operation::Battery_Command, QStringLiteral("battery command"),
        [this, request, what](const Mode_Operation::Finish &finish) {
            const quint64 at = serial;
            once(command, &Guarded_Command::finished, this,
                 [this, at, finish, what](Guarded_Write_Outcome outcome) {
                     if (at != serial)
                         return;
                     emit command_sent(what, outcome);
                     settle_then_end(finish, Operation_End::Done);
                 });
            command->send(request);
        });
    if (queued)
        code = what;
    return queued;
}

bool Connection_Mode::contactor_change(const QString &monitoring_password, int contactor,
                                       bool close)
{
    if (contactor < 0 || contactor > 3)
        return false;
    return request(Operation::Contactor_Change, QStringLiteral("contactor hand change"),
                   [this, monitoring_password, contactor, close](const Mode_Operation::Finish &finish) {
                       // the controller's positions as last read, only this contactor changed
                       quint16 mask = values->values().contactors.closed_mask();
                       const quint16 bit = quint16(1u << contactor);
                       mask = close ? quint16(mask | bit) : quint16(mask & ~bit);
                       const quint64 at = serial;
                       once(command, &Guarded_Command::finished, this,
                            [this, at, finish](Guarded_Write_Outcome outcome) {
                                if (at != serial)
                                    return;
                                emit contactor_changed(outcome);
                                end(finish, Operation_End::Done);
                            });
                       command->send(
                           Register_Request::contactors_hand_change(monitoring_password, mask));
                   });
}

// ---- the event log and the battery tests ----

bool Connection_Mode::read_event_log()
{
    const bool queued = request(
        Operation::Event_Log, QStringLiteral("event log read"),
        [this](const Mode_Operation::Finish &finish) {
            // cancelled while it waited for the pass to end: nothing is read
            if (eventlog_cancelled) {
                emit event_log_ended(Journal_End::Cancelled);
                end(finish, Operation_End::Cancelled);
                return;
            }
            const quint64 at = serial;
            once(eventlog_read, &Event_Log_Read::finished, this,
                 [this, at, finish](Journal_End how) {
                     if (at != serial)
                         return;
                     emit event_log_ended(how);
                     end(finish, operation_end_of(how));
                 });
            eventlog_read->start();
        },
        [this]() { cancel_event_log(); });
    if (queued)
        eventlog_cancelled = false;
    return queued;
}

void Connection_Mode::cancel_event_log()
{
    if (current != Operation::Event_Log || eventlog_cancelled)
        return;
    eventlog_cancelled = true;
    eventlog_read->cancel();
    emit operation_state_changed();
}

bool Connection_Mode::read_tests(Test_Files::Kind kind)
{
    const Operation operation =
        kind == Test_Files::Kind::Standard ? Operation::Standard_Tests : Operation::Short_Tests;
    const QString name = kind == Test_Files::Kind::Standard ? QStringLiteral("standard tests read")
                                                            : QStringLiteral("short tests read");
    return request(
        operation, name,
        [this, kind](const Mode_Operation::Finish &finish) {
            const quint64 at = serial;
            once(tests_read, &Test_Summary_Read::finished, this,
                 [this, at, kind, finish](Journal_End how) {
                     if (at != serial)
                         return;
                     emit tests_ended(kind, how);
                     end(finish, operation_end_of(how));
                 });
            tests_read->start(kind);
        },
        [this]() { tests_read->cancel(); });
}

bool Connection_Mode::read_control_points(int place, int file)
{
    const bool queued = request(
        Operation::Control_Points, QStringLiteral("control points read"),
        [this](const Mode_Operation::Finish &finish) {
            const int place = place_read;
            // a place without a test has nothing to read: the poll resumes
            if (file_read < 0) {
                emit points_ended(place, Journal_End::Done);
                end(finish, Operation_End::Done);
                return;
            }
            const quint64 at = serial;
            once(points_read, &Control_Points_Read::finished, this,
                 [this, at, place, finish](Journal_End how) {
                     if (at != serial)
                         return;
                     emit points_ended(place, how);
                     end(finish, operation_end_of(how));
                 });
            points_read->start(file_read);
        },
        [this]() { points_read->cancel(); });
    if (queued) {
        place_read = place;
        file_read = file;
    }
    return queued;
}

bool Connection_Mode::retarget_control_points(int place, int file)
{
    if (current != Operation::Control_Points || started)
        return false;
    place_read = place;
    file_read = file;
    return true;
}
