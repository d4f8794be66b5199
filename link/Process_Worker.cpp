#include "link/Process_Worker.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <pthread.h>
#include <unistd.h>

namespace {

constexpr int exit_poll_ms = 5;

// a write into a pipe whose reader has gone fails with EPIPE and raises no SIGPIPE here
ssize_t write_without_sigpipe(int fd, const char *data, size_t size)
{
    sigset_t pipe_signal, previous;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &previous);
    ssize_t written;
    do {
        written = ::write(fd, data, size);
    } while (written < 0 && errno == EINTR);
    const int error = errno;
    if (written < 0 && error == EPIPE) {
        // the signal this write raised for this thread is taken before it is unblocked
        const timespec none{0, 0};
        while (sigtimedwait(&pipe_signal, nullptr, &none) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return written;
}

// a notifier or timer let go from within its own signal: off now, deleted later
void drop(QSocketNotifier *&notifier)
{
    if (notifier) {
        notifier->setEnabled(false);
        notifier->deleteLater();
    }
    notifier = nullptr;
}

void drop(QTimer *&timer)
{
    if (timer) {
        timer->stop();
        timer->deleteLater();
    }
    timer = nullptr;
}

} // namespace

Process_Worker::Process_Worker(quint64 run_id, const QString &program, const QStringList &arguments,
                               const QByteArray &standard_input, int time_limit_ms)
    : run_id(run_id), program(program), arguments(arguments), standard_input(standard_input),
      time_limit_ms(time_limit_ms), limit_timer(new QTimer(this))
{
    limit_timer->setSingleShot(true);
    connect(limit_timer, &QTimer::timeout, this, &Process_Worker::on_time_limit);
}

Process_Worker::~Process_Worker()
{
    // the notifiers go before their descriptors; a program still running is killed and reaped
    delete output_notifier;
    delete input_notifier;
    delete exit_notifier;
    process.kill_and_reap();
}

void Process_Worker::start_process()
{
    // a program without input reads end-of-file at once
    if (!process.start(program, arguments, environment, !standard_input.isEmpty(),
                       output_terminal)) {
        report(QByteArray(), -1);
        return;
    }
    output_notifier = new QSocketNotifier(process.output_fd(), QSocketNotifier::Read, this);
    connect(output_notifier, &QSocketNotifier::activated, this, &Process_Worker::on_output);
    if (process.exit_fd() >= 0) {
        exit_notifier = new QSocketNotifier(process.exit_fd(), QSocketNotifier::Read, this);
        connect(exit_notifier, &QSocketNotifier::activated, this, &Process_Worker::on_exit);
    } else {
        exit_poll = new QTimer(this);
        connect(exit_poll, &QTimer::timeout, this, &Process_Worker::on_exit);
        exit_poll->start(exit_poll_ms);
    }
    if (process.input_fd() >= 0) {
        input_notifier = new QSocketNotifier(process.input_fd(), QSocketNotifier::Write, this);
        connect(input_notifier, &QSocketNotifier::activated, this, &Process_Worker::on_input);
        on_input();
    }
    if (time_limit_ms > 0)
        limit_timer->start(time_limit_ms);
}

void Process_Worker::read_output()
{
    if (process.output_fd() < 0)
        return;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(process.output_fd(), buffer, sizeof buffer);
        if (n > 0) {
            output.append(buffer, int(n));
            // the limit bounds silence: a program that keeps writing is not cut off
            if (limit_timer->isActive())
                limit_timer->start(time_limit_ms);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // end of file (or a broken pipe, or a terminal the program has closed): nothing more
        // will come
        drop(output_notifier);
        process.close_output();
        return;
    }
}

void Process_Worker::on_output()
{
    read_output();
}

void Process_Worker::on_input()
{
    while (input_written < standard_input.size()) {
        const ssize_t n = write_without_sigpipe(process.input_fd(),
                                                standard_input.constData() + input_written,
                                                size_t(standard_input.size() - input_written));
        if (n > 0) {
            input_written += int(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;  // the pipe is full: on when the program has read some
        break;       // the program does not read its input (any more)
    }
    stop_input();
}

void Process_Worker::stop_input()
{
    drop(input_notifier);
    process.close_input();
}

void Process_Worker::on_exit()
{
    if (!process.try_reap())
        return;
    drop(exit_notifier);
    drop(exit_poll);
    limit_timer->stop();
    stop_input();
    // what the program wrote before it ended is in the pipe
    read_output();
    report(output, process.exit_code());
}

void Process_Worker::on_time_limit()
{
    // a run that overstays ends like one that never started: nothing of its output counts
    report(QByteArray(), -1);
    drop(exit_notifier);
    drop(exit_poll);
    drop(output_notifier);
    stop_input();
    process.kill_and_reap();
}

void Process_Worker::report(const QByteArray &bytes, int exit_code)
{
    if (reported)
        return;
    reported = true;
    emit run_ended(run_id, bytes, exit_code);
}
