#include "link/Spawned_Process.h"

#include <QByteArray>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <vector>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr size_t child_stack_size = 128 * 1024;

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

// a pseudo-terminal in raw mode (no line editing, nothing added to the output): ends[0] the side
// this process reads, ends[1] the terminal the program writes to; neither becomes a
// controlling terminal
bool make_terminal(int ends[2])
{
    ends[0] = ends[1] = -1;
    ends[0] = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    bool made = ends[0] >= 0 && ::grantpt(ends[0]) == 0 && ::unlockpt(ends[0]) == 0;
    char name[128];
    if (made && ::ptsname_r(ends[0], name, sizeof name) == 0)
        ends[1] = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios raw;
    made = made && ends[1] >= 0 && ::tcgetattr(ends[1], &raw) == 0;
    if (made) {
        ::cfmakeraw(&raw);
        made = ::tcsetattr(ends[1], TCSANOW, &raw) == 0;
    }
    if (made && above_standard_streams(ends[0]) && above_standard_streams(ends[1]))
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

// What the child does between its start and the program: it shares this process's memory
// until the exec (so nothing is copied), and this process waits for it meanwhile.
struct Child_Setup
{
    const char *path = nullptr;
    char *const *argv = nullptr;
    char *const *envp = nullptr;
    int input = -1;    // the pipe end for standard input; -1: /dev/null
    int output = -1;   // the pipe end for standard output
    pid_t parent = 0;
    int last_fd = 0;   // where no close_range: descriptors 3..last_fd are closed one by one
    int error = 0;     // why the program did not start
};

int put_at(int fd, int target)
{
    if (fd == target)
        return 0;
    return ::dup2(fd, target) == target ? 0 : -1;
}

int open_null_at(int flags, int target)
{
    const int fd = ::open("/dev/null", flags);
    if (fd < 0)
        return -1;
    const int r = put_at(fd, target);
    if (fd != target && fd > 2)
        ::close(fd);
    return r;
}

int child_main(void *argument)
{
    auto *setup = static_cast<Child_Setup *>(argument);
    // every signal is blocked here (the parent blocked them around the start): a handler of this
    // process must never run in the child, so caught signals go back to their default before
    // any is let through; a broken pipe ends the program, whatever this process does with it
    for (int signal = 1; signal < NSIG; ++signal) {
        if (signal == SIGKILL || signal == SIGSTOP)
            continue;
        struct sigaction current;
        if (::sigaction(signal, nullptr, &current) != 0)
            continue;
        if (current.sa_handler == SIG_DFL || (current.sa_handler == SIG_IGN && signal != SIGPIPE))
            continue;
        struct sigaction dfl = {};
        dfl.sa_handler = SIG_DFL;
        sigemptyset(&dfl.sa_mask);
        ::sigaction(signal, &dfl, nullptr);
    }
    // the program ends with the thread that started it, also when this process is killed
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != setup->parent) {
        setup->error = ESRCH;
        ::_exit(127);
    }

    // the error output is never read and must not fill a pipe and stall the program
    if ((setup->input >= 0 ? put_at(setup->input, 0) : open_null_at(O_RDONLY, 0)) != 0
        || put_at(setup->output, 1) != 0 || open_null_at(O_WRONLY, 2) != 0) {
        setup->error = errno;
        ::_exit(127);
    }
    // no other descriptor of this process reaches the program
#ifdef SYS_close_range
    if (::syscall(SYS_close_range, 3u, ~0u, 0u) != 0)
#endif
        for (int fd = 3; fd <= setup->last_fd; ++fd)
            ::close(fd);

    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(setup->path, setup->argv, setup->envp);
    setup->error = errno;
    ::_exit(127);
}

// the highest descriptor number this process may hold, for a child without close_range
int last_descriptor()
{
    struct rlimit limit;
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 65535;
    return int(std::min<rlim_t>(limit.rlim_cur, 65536)) - 1;
}

} // namespace

Spawned_Process::~Spawned_Process()
{
    kill_and_reap();
    close_fd(output);
    close_fd(input);
}

bool Spawned_Process::start(const QString &program, const QStringList &arguments,
                            const QStringList &environment, bool with_input,
                            bool output_terminal)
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
    if (!(output_terminal ? make_terminal(out) : make_pipe(out))
        || (with_input && !make_pipe(in))) {
        close_fd(out[0]);
        close_fd(out[1]);
        return false;
    }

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

    Child_Setup setup;
    setup.path = encoded_path.constData();
    setup.argv = argv.data();
    setup.envp = env;
    setup.input = with_input ? in[0] : -1;
    setup.output = out[1];
    setup.parent = ::getpid();
    setup.last_fd = last_descriptor();

    // the child runs on a stack of its own in this process's memory, with every signal blocked,
    // until the program starts (or fails to); this thread waits for that (CLONE_VFORK)
    std::vector<char> stack(child_stack_size);
    void *stack_top = stack.data() + stack.size();
    sigset_t all, previous;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &previous);
    const pid_t child = ::clone(child_main, stack_top, CLONE_VM | CLONE_VFORK | SIGCHLD, &setup);
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    close_fd(out[1]);
    close_fd(in[0]);
    if (child > 0 && setup.error != 0) {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (child <= 0 || setup.error != 0) {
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
