#include "link/Process_Worker_Thread.h"

#include "link/Process_Worker.h"

#include <memory>

// Lives in the runner's thread: holds the run under way, starts the next one, ends one on
// request. A worker is deleted in this thread, and its deletion kills a program still running.
class Process_Worker_Thread::Runs : public QObject
{
public:
    struct Request
    {
        quint64 id = 0;
        QString program;
        QStringList arguments;
        QByteArray standard_input;
        QStringList environment;
        int time_limit_ms = 0;
        bool output_terminal = false;
    };

    explicit Runs(Process_Worker_Thread *owner) : owner(owner) {}

    void begin(const Request &request)
    {
        // the previous run ends (killed and reaped if still going) before the next starts
        worker.reset();
        worker_id = request.id;
        worker = std::make_unique<Process_Worker>(request.id, request.program, request.arguments,
                                                  request.standard_input, request.time_limit_ms);
        worker->environment = request.environment;
        worker->output_terminal = request.output_terminal;
        connect(worker.get(), &Process_Worker::run_ended, owner,
                &Process_Worker_Thread::run_ended, Qt::QueuedConnection);
        worker->start_process();
    }

    void end(quint64 id)
    {
        if (worker && worker_id <= id)
            worker.reset();
    }

    void end_all() { worker.reset(); }

private:
    Process_Worker_Thread *const owner;
    std::unique_ptr<Process_Worker> worker;
    quint64 worker_id = 0;
};

Process_Worker_Thread::Process_Worker_Thread(QObject *parent)
    : QThread(parent), runs(new Runs(this))
{
    runs->moveToThread(this);
}

Process_Worker_Thread::~Process_Worker_Thread()
{
    ended_id = last_request_id;
    QThread::quit();
    wait();
    // the run under way was ended in the thread, as its loop ended
    delete runs;
}

void Process_Worker_Thread::start(QThread::Priority priority)
{
    Runs::Request request;
    request.id = ++last_request_id;
    request.program = program;
    request.arguments = arguments;
    request.standard_input = standard_input;
    request.environment = environment;
    request.time_limit_ms = time_limit_ms;
    request.output_terminal = output_terminal;

    Runs *const target = runs;
    QMetaObject::invokeMethod(
        runs, [target, request]() { target->begin(request); }, Qt::QueuedConnection);
    if (!isRunning())
        QThread::start(priority);
    else if (priority != QThread::InheritPriority)
        setPriority(priority);
}

void Process_Worker_Thread::exit(int return_code)
{
    Q_UNUSED(return_code)
    if (ended_id == last_request_id)
        return;
    ended_id = last_request_id;
    const quint64 id = ended_id;
    Runs *const target = runs;
    QMetaObject::invokeMethod(runs, [target, id]() { target->end(id); }, Qt::QueuedConnection);
}

void Process_Worker_Thread::run()
{
    exec();
    runs->end_all();
}

void Process_Worker_Thread::run_ended(quint64 run_id, const QByteArray &output, int exit_code)
{
    // a reply of a run that a newer request has replaced, or its owner ended, reaches nobody
    if (run_id != last_request_id || run_id <= ended_id)
        return;
    response = output;
    this->exit_code = exit_code;
    emit data_response();
}
