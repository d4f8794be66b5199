/*
 * Runs $KRD7_BIN_DIR/dravex as a child process and collects its standard output, standard error,
 * exit status and running time. Both run overloads go through spawn, which builds argv and a
 * filtered environment, sets up stdin, stderr and the chosen stdout, and starts the program with
 * posix_spawn. Drain then reads the pipes until they close, and waitpid reaps the child. If a pipe
 * cannot be made or the spawn fails, the Dravex_Run comes back unchanged: exit_code -1 and
 * exited_normally false.
 */
#include "bridge/Dravex_Runner.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>

#include <cerrno>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Starts from the caller's environment and drops the krd7 switches, so only what env names reaches
// the run. An entry with an empty value inserts nothing, so a dropped switch passed empty stays
// unset.
QProcessEnvironment run_environment(const QMap<QString, QString> &env)
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"KRD7_DEVICE", "KRD7_TEST_FIND_FAIL", "KRD7_TEST_COUNT_CHANGES",
                                "KRD7_READ_TIMEOUT_MS", "KRD7_CONNECT_TIMEOUT_MS"})
        e.remove(name);
    for (auto it = env.begin(); it != env.end(); ++it) {
        if (!it.value().isEmpty())
            e.insert(it.key(), it.value());
    }
    return e;
}

// Reads the pipes until both ends close.
void drain(int out_fd, int err_fd, QByteArray &out, QByteArray &err)
{
    std::vector<pollfd> fds;
    // out_fd is -1 when stdout is not piped or its read end was closed (Broken_Pipe), and then
    // only stderr is watched.
    if (out_fd >= 0)
        fds.push_back({out_fd, POLLIN, 0});
    fds.push_back({err_fd, POLLIN, 0});
    while (!fds.empty()) {
        // A poll error, or 60 s with no event, ends the reading with whatever has arrived so far.
        if (poll(fds.data(), fds.size(), 60000) <= 0)
            return;
        for (size_t i = 0; i < fds.size();) {
            if (fds[i].revents) {
                char buffer[4096];
                const ssize_t got = read(fds[i].fd, buffer, sizeof(buffer));
                if (got > 0) {
                    (fds[i].fd == out_fd ? out : err).append(buffer, int(got));
                } else if (got == 0 || errno != EINTR) {
                    // A read of 0 (end of file) or a failure other than EINTR drops the
                    // descriptor; continue skips ++i because erase moved the next entry into slot
                    // i. On EINTR the descriptor stays and is read again on a later pass.
                    fds.erase(fds.begin() + long(i));
                    continue;
                }
            }
            ++i;
        }
    }
}

Dravex_Run spawn(const QStringList &args, const QMap<QString, QString> &env,
                 Dravex_Stdout stdout_kind, const std::optional<Dravex_Input> &input);

}

QString Dravex_Runner::program()
{
    return qEnvironmentVariable("KRD7_BIN_DIR") + "/dravex";
}

Dravex_Run Dravex_Runner::run(const QStringList &args, const QMap<QString, QString> &env,
                              Dravex_Stdout stdout_kind)
{
    return spawn(args, env, stdout_kind, std::nullopt);
}

Dravex_Run Dravex_Runner::run(const QStringList &args, const QMap<QString, QString> &env,
                              const Dravex_Input &input)
{
    return spawn(args, env, Dravex_Stdout::Pipe, input);
}

namespace {

Dravex_Run spawn(const QStringList &args, const QMap<QString, QString> &env,
                 Dravex_Stdout stdout_kind, const std::optional<Dravex_Input> &input)
{
    Dravex_Run result;
    const QByteArray path = Dravex_Runner::program().toLocal8Bit();
    // argv[0] is the program path itself, and the QByteArrays in arg_bytes and env_bytes must
    // outlive posix_spawn because argv and envp point into them.
    std::vector<QByteArray> arg_bytes{path};
    for (const QString &a : args)
        arg_bytes.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : arg_bytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> env_bytes;
    const QProcessEnvironment e = run_environment(env);
    for (const QString &name : e.keys())
        env_bytes.push_back((name + "=" + e.value(name)).toLocal8Bit());
    std::vector<char *> envp;
    for (QByteArray &v : env_bytes)
        envp.push_back(v.data());
    envp.push_back(nullptr);

    int out_pipe[2] = {-1, -1};
    int err_pipe[2] = {-1, -1};
    int in_pipe[2] = {-1, -1};
    // Every pipe is O_CLOEXEC so the child keeps only the copies that dup2 puts on 0, 1 and 2.
    // Without that it would inherit the other ends, and drain would never see end of file.
    if (pipe2(err_pipe, O_CLOEXEC) != 0)
        return result;
    if (input) {
        // a few bytes: the pipe takes them at once
        if (pipe2(in_pipe, O_CLOEXEC) != 0
            || write(in_pipe[1], input->bytes.constData(), size_t(input->bytes.size())) != input->bytes.size())
            return result;
        // With hold_open the write end stays open until after waitpid, so dravex never sees end of
        // file on stdin while it runs.
        if (!input->hold_open) {
            close(in_pipe[1]);
            in_pipe[1] = -1;
        }
    }
    if ((stdout_kind == Dravex_Stdout::Pipe || stdout_kind == Dravex_Stdout::Broken_Pipe)
        && pipe2(out_pipe, O_CLOEXEC) != 0)
        return result;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input)
        posix_spawn_file_actions_adddup2(&actions, in_pipe[0], STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, err_pipe[1], STDERR_FILENO);
    switch (stdout_kind) {
    case Dravex_Stdout::Pipe:
    case Dravex_Stdout::Broken_Pipe:
        posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
        break;
    case Dravex_Stdout::Full_Device:
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
        break;
    case Dravex_Stdout::Closed:
        posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
        break;
    }
    // The read end is closed before the spawn, so the child's writes to stdout fail with a broken
    // pipe.
    if (stdout_kind == Dravex_Stdout::Broken_Pipe) {
        // nobody will ever read this output
        close(out_pipe[0]);
        out_pipe[0] = -1;
    }

    QElapsedTimer timer;
    timer.start();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, path.constData(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write ends must close here; otherwise drain would wait on them even after the
    // child exits.
    close(err_pipe[1]);
    if (out_pipe[1] >= 0)
        close(out_pipe[1]);
    if (in_pipe[0] >= 0)
        close(in_pipe[0]);
    // The timer started before posix_spawn, so elapsed_ms covers the start, the draining and the
    // wait.
    if (spawned == 0)
        drain(out_pipe[0], err_pipe[0], result.out, result.err);
    close(err_pipe[0]);
    if (out_pipe[0] >= 0)
        close(out_pipe[0]);
    if (spawned == 0) {
        int status = 0;
        // waitpid is retried only when interrupted by a signal.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        result.elapsed_ms = timer.elapsed();
        // A child ended by a signal reports exit_code -1.
        result.exited_normally = WIFEXITED(status);
        result.exit_code = result.exited_normally ? WEXITSTATUS(status) : -1;
    }
    if (in_pipe[1] >= 0)
        close(in_pipe[1]);
    return result;
}

}
