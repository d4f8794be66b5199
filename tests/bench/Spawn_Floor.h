#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

// The floor of a benchmark that runs a program once per request (dravex, the SNMP tools): the
// same runs with the same gaps, each started with posix_spawn, read whole and waited for, and
// nothing else. For dravex it runs in a small process beside the window, the benchmark's own
// program run without a window,
//
//   <benchmark> --spawn-floor GAP_MS LEADING PROGRAM
//
// which reads the requests on standard input (one a line, arguments separated by tabs, an empty
// line after the last) and then runs one pass of them for every line "go" that follows, GAP_MS
// before each request (LEADING 1) or between two (LEADING 0), printing one line a pass:
// "pass <wall ns> <own cpu ns> <children cpu ns> <requests with output>". The benchmark asks for a
// pass right after each of the window's reads, so that every read has a floor of its own taken
// under the same load.
namespace Spawn_Floor {

inline qint64 timeval_ns(const timeval &t)
{
    return qint64(t.tv_sec) * 1000000000 + qint64(t.tv_usec) * 1000;
}

// user + system time of this process (every thread) and of its waited-for children
struct Cpu
{
    qint64 self_ns = 0;
    qint64 children_ns = 0;
    qint64 total() const { return self_ns + children_ns; }

    static Cpu now()
    {
        Cpu c;
        rusage self{}, children{};
        getrusage(RUSAGE_SELF, &self);
        getrusage(RUSAGE_CHILDREN, &children);
        c.self_ns = timeval_ns(self.ru_utime) + timeval_ns(self.ru_stime);
        c.children_ns = timeval_ns(children.ru_utime) + timeval_ns(children.ru_stime);
        return c;
    }
};

inline qint64 monotonic_ns()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

inline void sleep_ms(int ms)
{
    if (ms <= 0)
        return;
    timespec t{ms / 1000, long(ms % 1000) * 1000000};
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &t, &t) == EINTR) {
    }
}

// one run: its standard output read whole (the byte count), the run waited for; false when it
// did not start. envp: the run's environment (this process's by default)
inline bool spawn_once(const char *program, const std::vector<std::string> &arguments,
                       size_t *output, char *const *envp = nullptr)
{
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program));
    for (const std::string &a : arguments)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, program, &actions, nullptr, argv.data(),
                                  envp ? envp : environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (error != 0) {
        close(out[0]);
        return false;
    }
    char buffer[65536];
    *output = 0;
    for (;;) {
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n > 0)
            *output += size_t(n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(out[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

// a line of standard input without its line end; false at the end of the input
inline bool read_line(std::string &line)
{
    line.clear();
    for (int c = std::getchar(); c != EOF; c = std::getchar()) {
        if (c == '\n')
            return true;
        line += char(c);
    }
    return !line.empty();
}

// the small process: call first thing in main(); true when this run is one
inline bool helper_main(int argc, char **argv, int *exit_code)
{
    if (argc != 5 || std::strcmp(argv[1], "--spawn-floor") != 0)
        return false;
    const int gap_ms = std::max(0, std::atoi(argv[2]));
    const bool leading = std::atoi(argv[3]) != 0;
    const char *program = argv[4];
    std::vector<std::vector<std::string>> requests;
    std::string line;
    while (read_line(line) && !line.empty()) {
        std::vector<std::string> args;
        size_t from = 0;
        for (size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
            args.push_back(line.substr(from, tab - from));
        args.push_back(line.substr(from));
        requests.push_back(args);
    }
    while (read_line(line)) {
        if (line != "go")
            continue;
        const Cpu before = Cpu::now();
        const qint64 start = monotonic_ns();
        int answered = 0;
        for (size_t i = 0; i < requests.size(); ++i) {
            if (leading || i > 0)
                sleep_ms(gap_ms);
            size_t bytes = 0;
            if (spawn_once(program, requests[i], &bytes) && bytes > 0)
                ++answered;
        }
        const Cpu after = Cpu::now();
        std::printf("pass %lld %lld %lld %d\n", (long long)(monotonic_ns() - start),
                    (long long)(after.self_ns - before.self_ns),
                    (long long)(after.children_ns - before.children_ns), answered);
        std::fflush(stdout);
    }
    *exit_code = 0;
    return true;
}

// one floor pass
struct Pass
{
    double wall_ms = 0;
    double own_ms = 0;       // the small process's processor time
    double children_ms = 0;  // its runs'
    int without_output = 0;  // requests that printed nothing
    double cpu_ms() const { return own_ms + children_ms; }
};

// the small process, kept for the benchmark's run: one pass whenever asked
class Process
{
public:
    ~Process()
    {
        helper.closeWriteChannel();
        if (!helper.waitForFinished(5000))
            helper.kill();
        helper.waitForFinished(5000);
    }

    // false (with the reason) when it did not start
    bool start(const QString &program, const QVector<QStringList> &runs, int gap_ms,
               bool leading, QString *error)
    {
        count = runs.size();
        helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        helper.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--spawn-floor"), QString::number(gap_ms),
                      QString::number(leading ? 1 : 0), program});
        if (!helper.waitForStarted(30000)) {
            *error = QStringLiteral("the floor process did not start");
            return false;
        }
        QByteArray input;
        for (const QStringList &args : runs)
            input += args.join(QLatin1Char('\t')).toUtf8() + '\n';
        helper.write(input + '\n');
        return true;
    }

    // one pass, the caller's thread blocked meanwhile (the window's loop stands still, so it
    // does not compete with its floor); false when the process failed
    bool pass(Pass &result)
    {
        helper.write("go\n");
        helper.waitForBytesWritten(-1);
        while (!helper.canReadLine()) {
            if (!helper.waitForReadyRead(-1))
                return false;
        }
        const QList<QByteArray> f = helper.readLine().trimmed().split(' ');
        if (f.size() != 5 || f[0] != "pass")
            return false;
        result.wall_ms = f[1].toDouble() / 1e6;
        result.own_ms = f[2].toDouble() / 1e6;
        result.children_ms = f[3].toDouble() / 1e6;
        result.without_output = count - f[4].toInt();
        return true;
    }

private:
    QProcess helper;
    int count = 0;
};

} // namespace Spawn_Floor
