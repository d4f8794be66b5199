/*
 * Hands each command to one Process_Worker_Thread and turns its data_response into a single
 * finished() reply. busy drops a response that comes after stop().
 */
#include "snmp/Snmp_Tool_Runner.h"

#include "link/Process_Worker_Thread.h"
#include "snmp/Snmp_Private_Conf.h"

Snmp_Tool_Runner::Snmp_Tool_Runner(QObject *parent)
    : QObject(parent), worker(new Process_Worker_Thread(this))
{
    // Registration lets Snmp_Tool_Reply travel through queued signal connections.
    qRegisterMetaType<Snmp_Tool_Reply>();
    connect(worker, &Process_Worker_Thread::data_response, this, &Snmp_Tool_Runner::take_response);
}

Snmp_Tool_Runner::~Snmp_Tool_Runner()
{
    stop();
}

bool Snmp_Tool_Runner::run(const Snmp_Tool_Command &command)
{
    // Ends an earlier run first, so its response cannot be reported as this one's.
    stop();
    if (!command.valid())
        return false;
    auto private_conf = std::make_unique<Snmp_Private_Conf>(command.private_conf);
    if (!private_conf->ok())
        return false;
    conf = std::move(private_conf);
    worker->program = command.program;
    worker->arguments = command.arguments;
    worker->standard_input = command.standard_input;
    worker->environment = conf->environment();
    worker->time_limit_ms = time_limit_ms;
    worker->output_terminal = true;
    busy = true;
    worker->start();
    emit run_started();
    return true;
}

void Snmp_Tool_Runner::stop()
{
    if (!busy)
        return;
    busy = false;
    // ends the run's event loop, which kills a tool still running
    worker->exit(0);
    conf.reset();
    worker->standard_input.clear();
}

void Snmp_Tool_Runner::take_response()
{
    if (!busy)
        return;
    Snmp_Tool_Reply reply;
    reply.output = worker->response;
    reply.exit_code = worker->exit_code;
    // A run counts as answered only with exit code 0 and some output.
    reply.answered = reply.exit_code == 0 && !reply.output.isEmpty();
    // busy is cleared before the signals, so a slot may call run() again.
    busy = false;
    worker->exit(0);
    conf.reset();
    worker->standard_input.clear();
    if (!reply.output.isEmpty())
        emit output_came();
    emit finished(reply);
}
