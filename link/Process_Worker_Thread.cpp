#include "link/Process_Worker_Thread.h"

#include "link/Process_Worker.h"

#include <QMutexLocker>

Process_Worker_Thread::Process_Worker_Thread(QObject *parent) : QThread(parent)
{
    connect(this, &QThread::finished, this, &Process_Worker_Thread::start_waiting_request,
            Qt::QueuedConnection);
}

Process_Worker_Thread::~Process_Worker_Thread()
{
    {
        QMutexLocker lock(&mutex);
        has_waiting = false;
    }
    exit(0);
    wait();
}

void Process_Worker_Thread::start(QThread::Priority priority)
{
    Request request;
    request.id = ++last_request_id;
    request.program = program;
    request.arguments = arguments;
    request.standard_input = standard_input;
    request.environment = environment;
    request.time_limit_ms = time_limit_ms;

    QMutexLocker lock(&mutex);
    if (run_active) {
        // the previous run is still going or ending: this request follows once it has ended
        waiting = request;
        has_waiting = true;
        waiting_priority = priority;
        lock.unlock();
        exit(0);
        return;
    }
    current = request;
    has_waiting = false;
    run_active = true;
    lock.unlock();
    // any earlier run() has returned; let its thread finish before it starts again
    wait();
    QThread::start(priority);
}

void Process_Worker_Thread::start_waiting_request()
{
    QMutexLocker lock(&mutex);
    if (!has_waiting || run_active)
        return;
    current = waiting;
    has_waiting = false;
    run_active = true;
    lock.unlock();
    wait();
    QThread::start(waiting_priority);
}

void Process_Worker_Thread::run()
{
    Request request;
    {
        QMutexLocker lock(&mutex);
        request = current;
    }
    {
        Process_Worker worker(request.id, request.program, request.arguments,
                              request.standard_input, request.time_limit_ms);
        worker.environment = request.environment;
        connect(&worker, &Process_Worker::run_ended, this, &Process_Worker_Thread::run_ended,
                Qt::QueuedConnection);
        worker.start_process();
        exec();
        // the worker and its process (killed if still running) end with the run
    }
    QMutexLocker lock(&mutex);
    run_active = false;
}

void Process_Worker_Thread::run_ended(quint64 run_id, const QByteArray &output, int exit_code)
{
    // a reply of a run that a newer request has replaced reaches nobody
    if (run_id != last_request_id)
        return;
    response = output;
    this->exit_code = exit_code;
    emit data_response();
}
