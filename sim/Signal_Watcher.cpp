/*
 * Brings SIGTERM and SIGINT into the Qt event loop. The handler only writes a byte into a pipe; a
 * socket notifier on the read end drains it and emits stop_requested from normal code.
 */
#include "sim/Signal_Watcher.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

// Static because the signal handler receives no object; -1 makes the handler do nothing.
int Signal_Watcher::write_fd = -1;

Signal_Watcher::Signal_Watcher(QObject *parent)
    : QObject(parent)
{
}

Signal_Watcher::~Signal_Watcher()
{
    if (pipe_fds[0] >= 0) {
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGINT, SIG_DFL);
        write_fd = -1;
        ::close(pipe_fds[0]);
        ::close(pipe_fds[1]);
    }
}

void Signal_Watcher::on_signal(int)
{
    // write can change errno, and the interrupted code may be about to read it.
    const int saved = errno;
    if (write_fd >= 0) {
        const char byte = 1;
        (void)!::write(write_fd, &byte, 1);
    }
    errno = saved;
}

bool Signal_Watcher::install(QString *error)
{
    if (::pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        *error = QStringLiteral("cannot create a pipe: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    write_fd = pipe_fds[1];
    notifier = new QSocketNotifier(pipe_fds[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        // The pipe is non-blocking, so the loop ends once it is empty; several signals that arrive
        // before one drain give a single stop_requested.
        while (::read(pipe_fds[0], bytes, sizeof bytes) > 0) {
        }
        emit stop_requested();
    });
    struct sigaction action{};
    action.sa_handler = &Signal_Watcher::on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    return true;
}
