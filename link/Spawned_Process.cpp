#include "link/Spawned_Process.h"

#include <QByteArray>
#include <QFile>
#include <QStandardPaths>

#include <vector>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

void close_fd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// a close-on-exec descriptor numbered 3 or above, so that setting up 0, 1 and 2 in the program
// cannot overwrite it even when this process runs without standard streams
bool above_standard_streams(int &fd)
{
    if (fd > 2)
        return true;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    ::close(fd);
    fd = moved;
    return fd >= 0;
}

bool make_pipe(int ends[2])
{
    ends[0] = ends[1] = -1;
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    if (above_standard_streams(ends[0]) && above_standard_streams(ends[1]))
        return true;
    close_fd(ends[0]);
    close_fd(ends[1]);
    return false;
}

// this process's environment with the entries set on top, in the form execve takes
std::vector<QByteArray> environment_with(const QStringList &entries)
{
    std::vector<QByteArray> result;
    std::vector<QByteArray> set;
    const auto same_name = [](const QByteArray &a, const QByteArray &b) {
        const int eq = a.indexOf('=');
        return eq > 0 && b.startsWith(a.left(eq + 1));
    };
    for (const QString &entry : entries) {
        const QByteArray encoded = entry.toLocal8Bit();
        if (encoded.indexOf('=') <= 0)
            continue;
        // a name set twice takes its last value
        bool replaced = false;
        for (QByteArray &earlier : set) {
            if (same_name(encoded, earlier)) {
                earlier = encoded;
                replaced = true;
            }
        }
        if (!replaced)
            set.push_back(encoded);
    }
    for (char **e = environ; e && *e; ++e) {
        const QByteArray current(*e);
        bool replaced = false;
        for (const QByteArray &entry : set)
            replaced = replaced || same_name(current, entry);
        if (!replaced)
            result.push_back(current);
    }
    result.insert(result.end(), set.begin(), set.end());
    return result;
}

} // namespace

Spawned_Process::~Spawned_Process()
{
    kill_and_reap();
    close_fd(output);
    close_fd(input);
}

bool Spawned_Process::start(const QString &program, const QStringList &arguments,
                            const QStringList &environment, bool with_input)
{
    if (program.isEmpty() || running())
        return false;
    const QString path = program.contains(QLatin1Char('/'))
                             ? program
                             : QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return false;

    int out[2] = {-1, -1};
    int in[2] = {-1, -1};
    if (!make_pipe(out) || (with_input && !make_pipe(in))) {
        close_fd(out[0]);
        close_fd(out[1]);
        return false;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (with_input)
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    else
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // the error output is never read and must not fill a pipe and stall the program
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // descriptors this process opened without close-on-exec stay here
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif

    // the program starts with no signal blocked and a broken pipe ending it, whatever this
    // process does with them
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    const QByteArray encoded_path = QFile::encodeName(path);
    std::vector<QByteArray> encoded_arguments;
    encoded_arguments.reserve(size_t(arguments.size()));
    for (const QString &argument : arguments)
        encoded_arguments.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(encoded_path.constData()));
    for (const QByteArray &argument : encoded_arguments)
        argv.push_back(const_cast<char *>(argument.constData()));
    argv.push_back(nullptr);

    std::vector<QByteArray> env_entries;
    std::vector<char *> envp;
    char **env = environ;
    if (!environment.isEmpty()) {
        env_entries = environment_with(environment);
        for (const QByteArray &entry : env_entries)
            envp.push_back(const_cast<char *>(entry.constData()));
        envp.push_back(nullptr);
        env = envp.data();
    }

    pid_t child = -1;
    const int error = ::posix_spawn(&child, encoded_path.constData(), &actions, &attributes,
                                    argv.data(), env);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close_fd(out[1]);
    close_fd(in[0]);
    if (error != 0) {
        close_fd(out[0]);
        close_fd(in[1]);
        return false;
    }
    pid = child;
    output = out[0];
    input = in[1];
    ::fcntl(output, F_SETFL, ::fcntl(output, F_GETFL) | O_NONBLOCK);
    if (input >= 0)
        ::fcntl(input, F_SETFL, ::fcntl(input, F_GETFL) | O_NONBLOCK);
#ifdef SYS_pidfd_open
    pidfd = int(::syscall(SYS_pidfd_open, pid, 0));
#endif
    return true;
}

void Spawned_Process::close_output()
{
    close_fd(output);
}

void Spawned_Process::close_input()
{
    close_fd(input);
}

bool Spawned_Process::try_reap()
{
    if (pid <= 0)
        return true;
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(pid, &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == 0)
        return false;
    // reaped now, or (ECHILD) already
    ended_code = r == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    pid = -1;
    close_fd(pidfd);
    return true;
}

void Spawned_Process::kill_and_reap()
{
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        pid = -1;
    }
    close_fd(pidfd);
}
