#include "link/Process_Worker.h"

#include <QTimer>

Process_Worker::Process_Worker(quint64 run_id, const QString &program, const QStringList &arguments,
                               const QByteArray &standard_input, int time_limit_ms)
    : run_id(run_id), program(program), arguments(arguments), standard_input(standard_input),
      time_limit_ms(time_limit_ms),
      process(new QProcess(this)), limit_timer(new QTimer(this))
{
    // a program without input reads end-of-file at once; the error output is never read and
    // must not fill a pipe and stall the program
    if (standard_input.isEmpty())
        process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &Process_Worker::onFinished);
    connect(process, &QProcess::errorOccurred, this, &Process_Worker::on_error);
    limit_timer->setSingleShot(true);
    connect(limit_timer, &QTimer::timeout, this, &Process_Worker::on_time_limit);
}

Process_Worker::~Process_Worker()
{
    stop_process();
}

void Process_Worker::start_process()
{
    // program and arguments go to the system as they are: no shell, no splitting at blanks
    process->setProgram(program);
    process->setArguments(arguments);
    if (!environment.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &entry : environment) {
            const int eq = entry.indexOf(QLatin1Char('='));
            if (eq > 0)
                env.insert(entry.left(eq), entry.mid(eq + 1));
        }
        process->setProcessEnvironment(env);
    }
    process->start(standard_input.isEmpty() ? QIODevice::ReadOnly : QIODevice::ReadWrite);
    if (!standard_input.isEmpty() && process->waitForStarted(10000)) {
        process->write(standard_input);
        process->closeWriteChannel();
    }
    if (process->state() != QProcess::NotRunning && time_limit_ms > 0)
        limit_timer->start(time_limit_ms);
}

void Process_Worker::onFinished()
{
    limit_timer->stop();
    report(process->readAllStandardOutput(),
           process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1);
}

void Process_Worker::on_error(QProcess::ProcessError error)
{
    if (error == QProcess::FailedToStart) {
        limit_timer->stop();
        report(QByteArray(), -1);
    }
}

void Process_Worker::on_time_limit()
{
    // a run that overstays ends like one that never started: nothing of its output counts
    report(QByteArray(), -1);
    stop_process();
}

void Process_Worker::report(const QByteArray &output, int exit_code)
{
    if (reported)
        return;
    reported = true;
    emit run_ended(run_id, output, exit_code);
}

void Process_Worker::stop_process()
{
    if (process->state() == QProcess::NotRunning)
        return;
    process->disconnect(this);
    process->kill();
    process->waitForFinished(5000);
}
