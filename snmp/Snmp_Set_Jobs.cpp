/*
 * Runs one SNMP set job at a time: a clock write, a battery command, a contactor change or a queue
 * of settings writes. Each job goes through a Snmp_Tool_Runner, and its echo is judged to emit one
 * outcome signal. Every delayed step captures shots.epoch() and goes on only while shots.still()
 * holds for it; stop() and end_now() call shots.move_on() first. run() keeps a one-shot judge
 * callback, which take_reply() or the deferred no-answer path calls once. Control writes pass
 * begin, then run, then control_reply; the queue passes write_settings, launch_line, line_reply
 * and next_line up to end_queue. set_access() must have been accepted, or every run ends as
 * unanswered.
 */
#include "snmp/Snmp_Set_Jobs.h"

#include "snmp/Snmp_Echo_Judge.h"
#include "snmp/Snmp_Output.h"
#include "snmp/Snmp_Setting_Labels.h"
#include "snmp/Snmp_Tool_Runner.h"

#include <QDebug>

namespace {

// This line of dashes is logged under the title of each control write.
const char *const dashes = "----------------------------------------";

// Holds the echo-judge object and the value a battery command sets on it.
struct Command_Set
{
    Snmp_Echo_Judge::Command object;
    int value;
};

// A Start command sets 1 and a Stop command sets 0 on the command's own object; for example,
// Start_Short_Test sets 1 on Short_Test.
Command_Set command_set(AB_Work_Command code)
{
    using C = Snmp_Echo_Judge::Command;
    switch (code) {
    case AB_Work_Command::Stop_Standard_Test:
        return {C::Standard_Test, 0};
    case AB_Work_Command::Start_Standard_Test:
        return {C::Standard_Test, 1};
    case AB_Work_Command::Stop_Equalizing_Charge:
        return {C::Equalizing_Charge, 0};
    case AB_Work_Command::Start_Equalizing_Charge:
        return {C::Equalizing_Charge, 1};
    case AB_Work_Command::Stop_Short_Test:
        return {C::Short_Test, 0};
    case AB_Work_Command::Start_Short_Test:
        return {C::Short_Test, 1};
    }
    // A code outside the switch falls back to stopping the standard test.
    return {C::Standard_Test, 0};
}

// the command an echo confirms
std::optional<AB_Work_Command> command_of(Snmp_Echo_Verdict::Effect effect)
{
    using E = Snmp_Echo_Verdict::Effect;
    switch (effect) {
    case E::Standard_Started:
        return AB_Work_Command::Start_Standard_Test;
    case E::Short_Started:
        return AB_Work_Command::Start_Short_Test;
    case E::Charge_Started:
        return AB_Work_Command::Start_Equalizing_Charge;
    case E::Standard_Stopped:
        return AB_Work_Command::Stop_Standard_Test;
    case E::Short_Stopped:
        return AB_Work_Command::Stop_Short_Test;
    case E::Charge_Stopped:
        return AB_Work_Command::Stop_Equalizing_Charge;
    case E::None:
        break;
    }
    return std::nullopt;
}

// the bytes a set request's value stands for
QByteArray value_bytes(const SNMP_Set_Request &request)
{
    // A hex-typed value of just "0x" gives no bytes; any other hex text is converted by
    // QByteArray::fromHex.
    if (request.type == QLatin1Char('x'))
        return request.value == QLatin1String("0x") ? QByteArray()
                                                     : QByteArray::fromHex(request.value.toLatin1());
    // Every other type is sent as the UTF-8 bytes of its text.
    return request.value.toUtf8();
}

Guarded_Write_Outcome outcome_of(const Snmp_Set_Reply &reply, bool echo_accepted)
{
    // A missing answer is checked first, so an unanswered set is Lost even though no echo was
    // accepted.
    if (reply.kind == Snmp_Set_Reply::Kind::No_Answer)
        return Guarded_Write_Outcome::Lost;
    if (reply.kind == Snmp_Set_Reply::Kind::Refused || !echo_accepted)
        return Guarded_Write_Outcome::Refused;
    return Guarded_Write_Outcome::Accepted;
}

} // namespace

Snmp_Set_Jobs::Snmp_Set_Jobs(QObject *parent)
    : QObject(parent), runner(new Snmp_Tool_Runner(this))
{
    // The registration lets Guarded_Write_Outcome travel through queued signal connections.
    qRegisterMetaType<Guarded_Write_Outcome>();
    connect(runner, &Snmp_Tool_Runner::finished, this, &Snmp_Set_Jobs::take_reply);
}

Snmp_Set_Jobs::~Snmp_Set_Jobs()
{
    stop();
}

Snmp_Command_Line::Problem Snmp_Set_Jobs::set_access(const Snmp_Connection_Settings &given,
                                                     const QString &folder)
{
    const Snmp_Command_Line::Problem problem = Snmp_Command_Line::check(given, true);
    // Access is taken only when the check found no problem and a MIB folder was given; otherwise
    // the settings are reset, and every later run fails to start.
    access_taken = problem == Snmp_Command_Line::Problem::None && !folder.isEmpty();
    access = access_taken ? given : Snmp_Connection_Settings();
    mib_folder = folder;
    return problem;
}

bool Snmp_Set_Jobs::supports(Mode_Operations::Job kind) const
{
    using J = Mode_Operations::Job;
    return kind == J::Settings_Write || kind == J::Clock || kind == J::Battery_Command
           || kind == J::Contactor_Change;
}

void Snmp_Set_Jobs::stop()
{
    // The epoch moves on first so pending steps die. Clearing judge makes take_reply ignore a tool
    // that still finishes.
    shots.move_on();
    runner->stop();
    judge = nullptr;
    job = Job::None;
    drop_queue();
}

void Snmp_Set_Jobs::end_now()
{
    // With no job under way there is nothing to end.
    if (job == Job::None)
        return;
    // the tool under way is killed: an answer the agent may still give is never seen
    shots.move_on();
    runner->stop();
    judge = nullptr;
    // The epoch is read after move_on(), so this deferred end survives the cut it just made.
    const quint64 at = shots.epoch();
    shots.after(0, [this, at]() {
        if (!shots.still(at))
            return;
        if (job == Job::Queue)
            end_queue_unanswered();
        else
            control_reply(Snmp_Set_Reply());
    });
}

void Snmp_Set_Jobs::drop_queue()
{
    queue.clear();
    // squeeze() also releases the queue's storage, not only its items.
    queue.squeeze();
    index = 0;
    first_unanswered = 0;
}

QString Snmp_Set_Jobs::label_of(const QString &object)
{
    return Snmp_Setting_Labels::label(object);
}

// ---- one run ----

void Snmp_Set_Jobs::run(const Snmp_Tool_Command &command,
                        std::function<void(const Snmp_Set_Reply &)> on_reply)
{
    // The program name is kept for Snmp_Set_Reply::of when the answer arrives in take_reply.
    program = command.program;
    judge = std::move(on_reply);
    // When the runner starts, the answer arrives through finished and take_reply.
    if (access_taken && runner->run(command))
        return;
    // nothing could run: told as a run that got no answer, on a later turn of the loop
    const quint64 at = shots.epoch();
    shots.after(0, [this, at]() {
        if (!shots.still(at) || !judge)
            return;
        // The judge is moved out and cleared before the call, so the callback may start another
        // run that sets a new judge.
        const auto told = std::move(judge);
        judge = nullptr;
        told(Snmp_Set_Reply());
    });
}

void Snmp_Set_Jobs::take_reply(const Snmp_Tool_Reply &reply)
{
    // With no judge waiting, this answer belongs to a run that was stopped, and it is dropped.
    if (!judge)
        return;
    const auto told = std::move(judge);
    judge = nullptr;
    told(Snmp_Set_Reply::of(program, reply.exit_code, reply.output));
}

// ---- control writes ----

void Snmp_Set_Jobs::begin(Job kind, const char *title, const QString &object,
                          const Snmp_Set_Value &value)
{
    // Any job under way, including a settings queue, is cut off before the new one starts.
    stop();
    job = kind;
    sent_object = object;
    sent_value = value.text;
    qDebug().noquote() << title;
    qDebug().noquote() << dashes;
    const quint64 at = shots.epoch();
    // The object and value are copied into the step, because the send happens step_gap_ms later.
    shots.after(step_gap_ms, [this, at, object, value]() {
        if (!shots.still(at))
            return;
        if (access.version != Snmp_Connection_Settings::Version::V3)
            qDebug().noquote() << "SNMP v2C";
        qDebug().noquote() << object;
        run(Snmp_Command_Line::snmp_set_command(access, mib_folder, object, value),
            [this](const Snmp_Set_Reply &reply) { control_reply(reply); });
    });
}

void Snmp_Set_Jobs::set_clock(const QDate &date, const QTime &time)
{
    begin(Job::Clock, "УСТАНОВКА ЧАСОВ", Snmp_Echo_Judge::clock_object(),
          Snmp_Set_Value::clock(date, time));
}

void Snmp_Set_Jobs::battery_command(AB_Work_Command code)
{
    const Command_Set set = command_set(code);
    // The confirmation of an earlier command is cleared before the new one is sent.
    confirmed.reset();
    begin(Job::Command, "УПРАВЛЕНИЕ СТАНДАРТНЫМ БАТАРЕЙНЫМ ТЕСТОМ",
          Snmp_Echo_Judge::command_object(set.object), Snmp_Set_Value::integer(set.value));
    // Setting command_code after begin() is enough, because the send and its answer both come on
    // later turns.
    command_code = code;
}

void Snmp_Set_Jobs::change_contactor(int contactor, bool close)
{
    // 0 closes the contactor, 1 opens it
    begin(Job::Contactor, "РУЧНОЕ УПРАВЛЕНИЕ КОНТАКТОРАМИ",
          Snmp_Echo_Judge::contactor_object(contactor), Snmp_Set_Value::integer(close ? 0 : 1));
}

void Snmp_Set_Jobs::control_reply(const Snmp_Set_Reply &reply)
{
    // Only an Echoed reply supplies echo bytes; any other reply is judged on an empty echo.
    const QByteArray echo = reply.kind == Snmp_Set_Reply::Kind::Echoed ? reply.echo : QByteArray();
    // The job is cleared before any signal is emitted, so a listener may start the next job
    // straight away.
    const Job ended = job;
    job = Job::None;
    switch (ended) {
    case Job::Clock: {
        const bool accepted = Snmp_Echo_Judge::clock(echo, sent_value).accepted;
        if (accepted)
            qDebug().noquote() << "Time - OK";
        emit clock_set(outcome_of(reply, accepted));
        return;
    }
    case Job::Contactor: {
        const bool accepted = Snmp_Echo_Judge::contactor(echo, sent_object, sent_value).accepted;
        if (accepted)
            qDebug().noquote() << "Contactor - OK";
        emit contactor_changed(outcome_of(reply, accepted));
        return;
    }
    case Job::Command: {
        const QVector<Snmp_Line> lines = Snmp_Output::parse(echo);
        if (!lines.isEmpty()) {
            qDebug().noquote() << lines.first().name;
            qDebug().noquote() << QString::fromLatin1(lines.first().value);
        }
        const Snmp_Echo_Verdict verdict = Snmp_Echo_Judge::command(echo, sent_object);
        // The confirmation stays empty when the echo showed no effect.
        confirmed = command_of(verdict.effect);
        // a 0 or 1 echoed for another object: nothing to tell
        const bool accepted = verdict.accepted || !verdict.has_box();
        emit command_sent(command_code, outcome_of(reply, accepted));
        return;
    }
    case Job::Queue:
    case Job::None:
        return;
    }
}

// ---- the settings write queue ----

void Snmp_Set_Jobs::write_settings(const QVector<SNMP_Set_Request> &requests)
{
    stop();
    job = Job::Queue;
    queue = requests;
    index = 0;
    first_unanswered = 0;
    refused.clear();
    unconfirmed.clear();
    const quint64 at = shots.epoch();
    // An empty queue still reports Accepted, but on a later turn of the loop, never inside this
    // call.
    if (queue.isEmpty()) {
        shots.after(0, [this, at]() {
            if (shots.still(at))
                end_queue(Guarded_Write_Outcome::Accepted);
        });
        return;
    }
    shots.after(queue_gap_ms, [this, at]() {
        if (shots.still(at))
            launch_line();
    });
}

void Snmp_Set_Jobs::launch_line()
{
    const SNMP_Set_Request &line = queue.at(index);
    qDebug().noquote() << line.object;
    // An object that secret_object marks is sent with its value bytes through snmp_set_on_input;
    // any other object is sent with its type and text on the command line.
    const Snmp_Tool_Command command =
        Snmp_Command_Line::secret_object(line.object)
            ? Snmp_Command_Line::snmp_set_on_input(access, mib_folder, line.object,
                                                   value_bytes(line))
            : Snmp_Command_Line::snmp_set_command(access, mib_folder, line.object,
                                                  Snmp_Set_Value{QString(line.type), line.value});
    run(command, [this](const Snmp_Set_Reply &reply) { line_reply(reply); });
}

void Snmp_Set_Jobs::line_reply(const Snmp_Set_Reply &reply)
{
    // This is a copy and not a reference, because the emit below may let a listener stop the jobs
    // and empty the queue.
    const SNMP_Set_Request line = queue.at(index);
    if (reply.kind == Snmp_Set_Reply::Kind::No_Answer) {
        end_queue_unanswered();
        return;
    }
    // This line has been answered, so any no-answer later counts from the line after it.
    first_unanswered = index + 1;
    if (reply.kind == Snmp_Set_Reply::Kind::Echoed
        && Snmp_Echo_Judge::set_echo_matches(reply.echo, line.object, line.type, line.value)) {
        qDebug().noquote() << line.object;
        next_line();
        return;
    }
    const QString label = label_of(line.object);
    refused << label;
    qDebug().noquote() << "ЗАПРОС НЕ ВЫПОЛНЕН: " + line.object;
    // The epoch is read before the emit: if a listener stops or starts another job meanwhile, the
    // queue does not advance.
    const quint64 at = shots.epoch();
    // the box is shown by whoever hears this; the queue goes on once it is closed
    emit setting_not_written(label);
    if (shots.still(at) && job == Job::Queue)
        next_line();
}

void Snmp_Set_Jobs::next_line()
{
    const quint64 at = shots.epoch();
    // With 3 lines, index 0 and 1 launch the next line, and index 2 ends the queue.
    if (index < queue.size() - 1) {
        ++index;
        shots.after(queue_gap_ms, [this, at]() {
            if (shots.still(at))
                launch_line();
        });
        return;
    }
    shots.after(queue_gap_ms, [this, at]() {
        if (shots.still(at))
            end_queue(Guarded_Write_Outcome::Accepted);
    });
}

void Snmp_Set_Jobs::end_queue_unanswered()
{
    // every set answered: the queue ends as it would have
    if (first_unanswered >= queue.size()) {
        end_queue(Guarded_Write_Outcome::Accepted);
        return;
    }
    // this set may or may not have been taken; none after it is sent
    qDebug().noquote() << "НЕТ ОТВЕТА: " + queue.at(first_unanswered).object;
    for (int k = first_unanswered; k < queue.size(); ++k) {
        const QString label = label_of(queue.at(k).object);
        // A line with no label is listed by its object name.
        unconfirmed << (label.isEmpty() ? queue.at(k).object : label);
    }
    end_queue(Guarded_Write_Outcome::Lost);
}

void Snmp_Set_Jobs::end_queue(Guarded_Write_Outcome outcome)
{
    // The job and queue are cleared before the signal, so a listener can start a new write at
    // once.
    job = Job::None;
    drop_queue();
    emit settings_written(outcome);
}
