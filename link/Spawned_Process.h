#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

// One external program, started from a child that shares this process's memory until the exec
// (as posix_spawn does), so starting it copies nothing of this process however large it is. The
// program and each argument go to the system as they are (no shell); a program without a slash
// is looked up on PATH. Its standard output is a pipe, or a pseudo-terminal in raw mode where the
// program is to see a terminal (stdio then writes each line as it is printed, not in blocks; raw:
// nothing is added to what it writes); its standard input a pipe or /dev/null, its standard
// error /dev/null; no other descriptor of this process reaches it. The ends this process keeps
// are non-blocking; the end of the output reads as end-of-file or as an error (a terminal). The
// program is killed when the thread that started it ends, so none outlives this process, even
// one killed or crashed.
class Spawned_Process
{
public:
    Spawned_Process() = default;
    // a program still running is killed and reaped
    ~Spawned_Process();
    Spawned_Process(const Spawned_Process &) = delete;
    Spawned_Process &operator=(const Spawned_Process &) = delete;

    // environment: "NAME=value" entries set on top of this process's environment; with_input:
    // standard input is a pipe (input_fd()), else /dev/null; output_terminal: standard output
    // is a raw pseudo-terminal, else a pipe. False when the program did not start (none given,
    // missing, not executable, not a program).
    bool start(const QString &program, const QStringList &arguments,
               const QStringList &environment, bool with_input, bool output_terminal = false);

    int output_fd() const { return output; }
    int input_fd() const { return input; }
    // readable once the program has ended; -1 where the system has no process descriptors
    int exit_fd() const { return pidfd; }

    void close_output();
    void close_input();

    // true when the program has ended (it is then reaped)
    bool try_reap();
    // after try_reap(): the program's exit code, -1 when it did not end by itself (a signal)
    int exit_code() const { return ended_code; }
    bool running() const { return pid > 0; }
    void kill_and_reap();

private:
    pid_t pid = -1;
    int output = -1;
    int input = -1;
    int pidfd = -1;
    int ended_code = -1;
};
