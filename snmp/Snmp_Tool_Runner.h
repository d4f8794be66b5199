#pragma once

#include "snmp/Snmp_Tool_Command.h"
#include "snmp/Snmp_Tool_Reply.h"

#include <QObject>

#include <memory>

class Process_Worker_Thread;
class Snmp_Private_Conf;

// Runs one net-snmp tool at a time in the command runner: the command's program and arguments,
// its private snmp.conf made for the run and removed when the run ends. Every run that starts
// ends with finished(), unless stop() dropped it. The tool's standard output is a terminal, so
// its stdio hands on each line as the tool prints it (to a pipe it would in blocks of 4 KB, and
// a slow walk would seem silent): a run whose tool prints nothing for time_limit_ms is ended
// without an answer, a walk that keeps printing runs as long as the agent keeps answering.
// Nothing of a command reaches the debug stream.
class Snmp_Tool_Runner : public QObject
{
    Q_OBJECT
public:
    // beyond the tools' own bound (5 s, 5 retries: 30 s), so a silent agent ends the tool itself
    static constexpr int default_time_limit_ms = 40000;

    explicit Snmp_Tool_Runner(QObject *parent = nullptr);
    ~Snmp_Tool_Runner() override;

    // how long a tool may print nothing (a test may shorten it)
    int time_limit_ms = default_time_limit_ms;

    // starts a run (a run under way is dropped first); false, and nothing runs or is reported,
    // for a command that is not valid or whose private snmp.conf could not be made
    bool run(const Snmp_Tool_Command &command);
    // the run under way ends now: its tool is killed and nothing of it is reported
    void stop();
    bool running() const { return busy; }

signals:
    // a run's tool has started: a request is on its way to the agent
    void run_started();
    // the run that ends next brought output (the agent answered); comes just before finished()
    void output_came();
    void finished(const Snmp_Tool_Reply &reply);

private:
    void take_response();

    Process_Worker_Thread *worker;
    std::unique_ptr<Snmp_Private_Conf> conf;
    bool busy = false;
};
