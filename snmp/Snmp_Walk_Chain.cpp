/*
 * Runs a list of walks one at a time through one tool runner, each launch set a step gap later on
 * the epoch timer, and gathers every walk's output until the list ends, a walk goes unanswered or
 * a cut is asked. Replies feed take_reply, which schedules the next launch or finishes; the
 * watchdog restarts the list from its first walk or gives up as No_Answer. Starting, restarting,
 * stopping and finishing all move the epoch on, so a launch scheduled earlier does nothing.
 */
#include "snmp/Snmp_Walk_Chain.h"

#include "link/Program_Path.h"
#include "snmp/Connection_Check_Object.h"
#include "snmp/Snmp_Command_Line.h"
#include "snmp/Snmp_Tool_Runner.h"


Snmp_Walk_Chain::Snmp_Walk_Chain(QObject *parent)
    : QObject(parent), mib_folder(Program_Path::beside_application(QStringLiteral("mibs"))),
      tool(new Snmp_Tool_Runner(this)), check(new Connection_Check_Object(this))
{
    qRegisterMetaType<Snmp_Chain_End>();
    connect(tool, &Snmp_Tool_Runner::finished, this,
            [this](const Snmp_Tool_Reply &reply) { take_reply(reply.answered, reply.output); });
    connect(check, &Connection_Check_Object::restart_requested, this, &Snmp_Walk_Chain::restart);
    connect(check, &Connection_Check_Object::given_up, this, [this] {
        tool->stop();
        finish(Snmp_Chain_End::No_Answer);
    });
}

Snmp_Walk_Chain::~Snmp_Walk_Chain()
{
    stop();
}

bool Snmp_Walk_Chain::start(const Snmp_Connection_Settings &settings,
                            const QVector<Snmp_Walk> &list)
{
    // A chain under way is dropped without an ended signal: its scheduled launch is void, and a
    // late reply finds busy false and is ignored.
    stop();
    if (list.isEmpty() || Snmp_Command_Line::check(settings) != Snmp_Command_Line::Problem::None)
        return false;
    access = settings;
    walks = list;
    outputs.clear();
    index = 0;
    cut_asked = false;
    busy = true;
    // The first walk also waits a step gap; a cut asked before it launches ends the chain as Cut
    // with no walk run.
    later(&Snmp_Walk_Chain::launch);
    return true;
}

void Snmp_Walk_Chain::cut()
{
    if (busy)
        cut_asked = true;
}

void Snmp_Walk_Chain::stop()
{
    steps.move_on();
    busy = false;
    tool->stop();
    check->stop();
}

void Snmp_Walk_Chain::later(void (Snmp_Walk_Chain::*step)())
{
    steps.after(step_gap_ms, [this, step] {
        if (busy)
            (this->*step)();
    });
}

void Snmp_Walk_Chain::launch()
{
    if (cut_asked) {
        finish(Snmp_Chain_End::Cut);
        return;
    }
    const Snmp_Walk &walk = walks.at(index);
    if (!tool->run(Snmp_Command_Line::walk(access, mib_folder, walk.object, walk.form))) {
        // no private folder for the secrets: the walk cannot be made
        finish(Snmp_Chain_End::No_Answer);
        return;
    }
    if (guarded)
        check->walk_started();
    emit walk_started(index);
}

void Snmp_Walk_Chain::take_reply(bool answered, const QByteArray &output)
{
    if (!busy)
        return;
    if (!answered) {
        finish(Snmp_Chain_End::No_Answer);
        return;
    }
    outputs.append(output);
    emit walk_answered(index);
    ++index;
    // a guarded cycle tells its aborts after every answer but the last
    if (guarded && index < walks.size())
        check->log_failed_attempts();
    // The last answer ends the chain as Answered even if a cut was asked meanwhile: with three
    // walks, index reaching 3 wins over cut_asked.
    if (index == walks.size())
        finish(Snmp_Chain_End::Answered);
    else if (cut_asked)
        finish(Snmp_Chain_End::Cut);
    else
        later(&Snmp_Walk_Chain::launch);
}

void Snmp_Walk_Chain::restart()
{
    if (!busy)
        return;
    // A cut asked before the restart is kept and still ends the chain at its next launch.
    steps.move_on();
    tool->stop();
    outputs.clear();
    index = 0;
    later(&Snmp_Walk_Chain::launch);
}

void Snmp_Walk_Chain::finish(Snmp_Chain_End end)
{
    busy = false;
    steps.move_on();
    if (end == Snmp_Chain_End::Answered)
        check->cycle_completed();
    else
        check->stop();
    // Copied first: a slot that starts the chain again clears outputs, which would change a vector
    // passed by reference.
    const QVector<QByteArray> gathered = outputs;
    emit ended(end, gathered);
}
