#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVector>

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

// The floor of a USB benchmark: the same dravex requests with the same gaps, each started with
// posix_spawn, read whole and waited for, from a small process: the benchmark's own program
// run without a window,
//
//   <benchmark> --spawn-floor PASSES GAP_MS PROGRAM   (requests on standard input, one a line,
//                                                      arguments separated by tabs)
//
// which sleeps GAP_MS before each request and prints one line a pass:
// "pass <wall ns> <own cpu ns> <children cpu ns> <requests with output>".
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
    timespec t{ms / 1000, long(ms % 1000) * 1000000};
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &t, &t) == EINTR) {
    }
}

// one run: its standard output read whole (the byte count), the run waited for; false when it
// did not start
inline bool spawn_once(const char *program, const std::vector<std::string> &arguments,
                       size_t *output)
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
    const int error = posix_spawn(&pid, program, &actions, nullptr, argv.data(), environ);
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

// the small process: call first thing in main(); true when this run is one
inline bool helper_main(int argc, char **argv, int *exit_code)
{
    if (argc != 5 || std::strcmp(argv[1], "--spawn-floor") != 0)
        return false;
    const int passes = std::max(1, std::atoi(argv[2]));
    const int gap_ms = std::max(0, std::atoi(argv[3]));
    const char *program = argv[4];
    std::vector<std::vector<std::string>> requests;
    std::string line;
    for (int c = std::getchar(); c != EOF; c = std::getchar()) {
        if (c != '\n') {
            line += char(c);
            continue;
        }
        std::vector<std::string> args;
        size_t from = 0;
        for (size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
            args.push_back(line.substr(from, tab - from));
        args.push_back(line.substr(from));
        requests.push_back(args);
        line.clear();
    }
    for (int p = 0; p < passes; ++p) {
        const Cpu before = Cpu::now();
        const qint64 start = monotonic_ns();
        int answered = 0;
        for (const std::vector<std::string> &args : requests) {
            sleep_ms(gap_ms);
            size_t bytes = 0;
            if (spawn_once(program, args, &bytes) && bytes > 0)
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

// what the floor passes took, added up over the calls of measure()
struct Result
{
    std::vector<double> pass_ms;      // wall time of each pass
    std::vector<double> cpu_ms;       // the small process and its runs, each pass
    std::vector<double> own_ms;       // the small process alone
    std::vector<double> children_ms;  // the runs alone
    int without_output = 0;           // requests that printed nothing
};

// runs the requests `passes` times in the small process; false (with the reason) on failure
inline bool measure(const QString &program, const QVector<QStringList> &requests, int passes,
                    int gap_ms, Result &result, QString *error)
{
    QProcess helper;
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--spawn-floor"), QString::number(passes),
                  QString::number(gap_ms), program});
    QByteArray input;
    for (const QStringList &args : requests)
        input += args.join(QLatin1Char('\t')).toUtf8() + '\n';
    helper.write(input);
    helper.closeWriteChannel();
    if (!helper.waitForFinished(-1) || helper.exitStatus() != QProcess::NormalExit
        || helper.exitCode() != 0) {
        *error = QStringLiteral("the floor process failed");
        return false;
    }
    for (const QByteArray &line : helper.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() != 5 || f[0] != "pass")
            continue;
        result.pass_ms.push_back(f[1].toDouble() / 1e6);
        result.own_ms.push_back(f[2].toDouble() / 1e6);
        result.children_ms.push_back(f[3].toDouble() / 1e6);
        result.cpu_ms.push_back((f[2].toDouble() + f[3].toDouble()) / 1e6);
        result.without_output += requests.size() - f[4].toInt();
    }
    return true;
}

} // namespace Spawn_Floor
