// The external-command runner with small system programs as its fixtures.
#include "link/Process_Worker_Thread.h"
#include "link/Program_Path.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Most tests run this shell with a -c script, so each test decides exactly what the program
// prints, how it exits and how long it lives.
const QString shell = QStringLiteral("/bin/sh");

// what the runner hands back for one request; the owner's side of the pattern
QByteArray run_once(Process_Worker_Thread &runner, const QString &program, const QStringList &arguments,
                    int wait_ms = 10000)
{
    // The spy is set up before start() so that a run which replies at once is still caught. On
    // timeout the helper returns a non-empty marker rather than an empty array, because an empty
    // reply is a real outcome several tests expect. After the reply is copied, exit(0) is the
    // owner's side of the pattern, and the next start() on the same runner must still be served.
    runner.program = program;
    runner.arguments = arguments;
    QSignalSpy spy(&runner, &Process_Worker_Thread::data_response);
    runner.start();
    if (!spy.wait(wait_ms))
        return QByteArray("<no reply>");
    // The reply is copied before exit(0), so the value returned is the one that came with this
    // signal.
    const QByteArray reply = runner.response;
    runner.exit(0);
    return reply;
}

// Every message the handler receives goes here. The mutex guards the list because Qt calls a
// message handler on whichever thread logs.
QStringList messages;
QMutex messages_mutex;

// Only the text is kept, since the test checks just what a message says.
void keep_message(QtMsgType, const QMessageLogContext &, const QString &text)
{
    QMutexLocker lock(&messages_mutex);
    messages << text;
}

} // namespace

// Each private slot is one test. A slot ending in _data supplies the rows for the test of the same
// name.
class Test_Process_Worker_Thread : public QObject
{
    Q_OBJECT
private slots:
    void argument_arrives_whole_data();
    void argument_arrives_whole();
    void megabytes_of_output_arrive_whole();
    void environment_entries_reach_the_program();
    void program_that_cannot_start_ends_with_empty_reply();
    void exit_code_comes_with_the_output_data();
    void exit_code_comes_with_the_output();
    void second_run_yields_only_its_own_output();
    void overlong_run_is_killed_with_empty_reply();
    void request_right_after_exit_waits_for_the_ending_run();
    void request_during_a_run_replaces_it();
    void run_its_owner_ended_reports_nothing();
    void nothing_of_a_command_reaches_the_debug_stream();
    void programs_beside_the_application();

    // how the runner starts a program (posix_spawn) and what the program gets
    void how_a_program_is_found_data();
    void how_a_program_is_found();
    void standard_input_arrives_whole_while_output_is_read();
    void input_the_program_does_not_read_data();
    void input_the_program_does_not_read();
    void output_closed_early_counts_when_the_program_ends();
    void only_the_standard_streams_reach_the_program_data();
    void only_the_standard_streams_reach_the_program();
    void terminal_output_arrives_whole_and_unchanged();
};

// Each row holds characters a shell would treat specially. The test passes only if the runner
// hands the argument to the program as one argv entry, untouched.
void Test_Process_Worker_Thread::argument_arrives_whole_data()
{
    QTest::addColumn<QString>("argument");
    QTest::newRow("blanks and quotes") << QStringLiteral("a \"b c\" d");
    QTest::newRow("quoted folder") << QStringLiteral("\"/tmp/my mibs\"");
    QTest::newRow("three quotes") << QStringLiteral("\"\"\"");
    QTest::newRow("shell text") << QStringLiteral("$(touch /tmp/krd7-runner-injected); `id` ; | & > x");
    QTest::newRow("backslashes and apostrophe") << QStringLiteral("p\\a's\\\\");
    QTest::newRow("cyrillic") << QStringLiteral("пароль с пробелом");
    QTest::newRow("empty") << QString();
}

void Test_Process_Worker_Thread::argument_arrives_whole()
{
    QFETCH(QString, argument);
    Process_Worker_Thread runner;
    // The script prints the argument count, then each argument in brackets, with "sh" as $0. For
    // "a \"b c\" d" the expected reply is 1|[a "b c" d]. For the empty row it is 1|[], which shows
    // that an empty argument is still passed and not dropped.
    const QByteArray reply = run_once(runner, shell,
        {"-c", "printf '%s|' \"$#\"; for a in \"$@\"; do printf '[%s]' \"$a\"; done", "sh", argument});
    QCOMPARE(QString::fromUtf8(reply), "1|[" + argument + "]");
    // The shell-text row would create this file if any part of the argument were run as a command.
    QVERIFY(!QFile::exists("/tmp/krd7-runner-injected"));
}

void Test_Process_Worker_Thread::megabytes_of_output_arrive_whole()
{
    QByteArray expected;
    // 800000 numbered lines come to more than 5 MB, far beyond what one pipe buffer holds, so the
    // runner has to keep reading while the program writes.
    for (int i = 1; i <= 800000; ++i)
        expected += QByteArray::number(i) + '\n';
    QVERIFY(expected.size() > 5 * 1000 * 1000);

    Process_Worker_Thread runner;
    // the error output runs as full at the same time and must not stall the program
    const QByteArray reply = run_once(runner, shell, {"-c", "seq 1 800000 >&2 & seq 1 800000; wait"}, 60000);
    // The sizes are compared first and the contents with a plain QVERIFY, so a failure reports two
    // numbers instead of printing megabytes of data.
    QCOMPARE(reply.size(), expected.size());
    QVERIFY(reply == expected);
}

void Test_Process_Worker_Thread::environment_entries_reach_the_program()
{
    Process_Worker_Thread runner;
    // KRD7_RUNNER_B is set to empty. ${KRD7_RUNNER_B-unset} expands to the empty string only when
    // the variable is set, so "[]" shows the empty entry reached the program. ${HOME:+home} prints
    // "home" only if the inherited HOME is still there.
    runner.environment = QStringList{QStringLiteral("KRD7_RUNNER_A=one two"),
                                     QStringLiteral("KRD7_RUNNER_B=")};
    const QByteArray reply = run_once(
        runner, shell, {"-c", "printf '[%s][%s][%s]' \"$KRD7_RUNNER_A\" \"${KRD7_RUNNER_B-unset}\" \"${HOME:+home}\""});
    // set on top of the inherited environment, not instead of it
    QCOMPARE(reply, QByteArray("[one two][][home]"));
}

void Test_Process_Worker_Thread::program_that_cannot_start_ends_with_empty_reply()
{
    QTemporaryDir dir;
    // QFile creates the file without execute permission, so this script exists but cannot be
    // started.
    const QString not_executable = dir.filePath("dravex");
    QFile file(not_executable);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\necho hello\n");
    file.close();

    Process_Worker_Thread runner;
    // Three starts that cannot succeed: a path that does not exist, a file that is not executable,
    // and an empty program name. Each must end with an empty reply well inside five seconds, not
    // at the default time limit.
    for (const QString &program : {dir.filePath("missing"), not_executable, QString()}) {
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(run_once(runner, program, {"read", "6", "4", "1", "1"}), QByteArray());
        QVERIFY(clock.elapsed() < 5000);
    }
    // the runner is not stuck afterwards
    QCOMPARE(run_once(runner, "/bin/echo", {"next"}), QByteArray("next\n"));
}

void Test_Process_Worker_Thread::exit_code_comes_with_the_output_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("exit_code");
    // Each row gives the reply and exit code the runner reports. A program that exits with 1 keeps
    // its partial output. A crash also keeps its output but reports -1. A program that cannot
    // start, is killed, or overruns its limit reports -1.
    QTest::newRow("success") << shell << QStringList{"-c", "printf all"} << QByteArray("all") << 0;
    // a tool that gives up after printing part of its answer
    QTest::newRow("failure with partial output")
        << shell << QStringList{"-c", "printf part; exit 1"} << QByteArray("part") << 1;
    QTest::newRow("crash") << shell << QStringList{"-c", "printf part; kill -SEGV $$"}
                           << QByteArray("part") << -1;
    QTest::newRow("killed") << shell << QStringList{"-c", "kill -KILL $$"} << QByteArray() << -1;
    QTest::newRow("cannot start") << QStringLiteral("/nonexistent/krd7-tool") << QStringList()
                                  << QByteArray() << -1;
    // This program prints "part" before sleeping, yet the expected reply is empty: a run ended by
    // the time limit discards what it had already written.
    QTest::newRow("over its time limit") << shell << QStringList{"-c", "printf part; exec sleep 30"}
                                         << QByteArray() << -1;
}

void Test_Process_Worker_Thread::exit_code_comes_with_the_output()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, output);
    QFETCH(int, exit_code);
    Process_Worker_Thread runner;
    // At 500 ms the sleeping row is cut off quickly instead of waiting 30 seconds.
    runner.time_limit_ms = 500;
    // a code left from an earlier run does not stay
    QCOMPARE(run_once(runner, shell, {"-c", "exit 7"}), QByteArray());
    QCOMPARE(runner.exit_code, 7);
    QCOMPARE(run_once(runner, program, arguments), output);
    QCOMPARE(runner.exit_code, exit_code);
}

void Test_Process_Worker_Thread::second_run_yields_only_its_own_output()
{
    Process_Worker_Thread runner;
    QCOMPARE(run_once(runner, shell, {"-c", "printf first; printf more"}), QByteArray("firstmore"));
    // The short wait lets any late event from the first run arrive before the spy exists, so the
    // spy counts only what the second request produces.
    QTest::qWait(10);
    QSignalSpy spy(&runner, &Process_Worker_Thread::data_response);
    QCOMPARE(run_once(runner, "/bin/echo", {"second"}), QByteArray("second\n"));
    // After the second reply, a further 100 ms must pass with no extra data_response: neither run
    // may report twice.
    QTest::qWait(100);
    QCOMPARE(spy.count(), 1);
}

void Test_Process_Worker_Thread::overlong_run_is_killed_with_empty_reply()
{
    QTemporaryDir dir;
    const QString pid_file = dir.filePath("pid");
    Process_Worker_Thread runner;
    // The default limit is checked once here before the test lowers it.
    QCOMPARE(runner.time_limit_ms, 30000);
    runner.time_limit_ms = 300;
    QElapsedTimer clock;
    clock.start();
    // exec makes sleep replace the shell under the same pid, so the pid written to the file is the
    // process the limit has to kill.
    const QByteArray reply = run_once(runner, shell,
        {"-c", "echo $$ > \"$1\"; printf partial; exec sleep 30", "sh", pid_file});
    QCOMPARE(reply, QByteArray());
    QVERIFY(clock.elapsed() < 5000);

    QFile file(pid_file);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const pid_t pid = pid_t(file.readAll().trimmed().toLongLong());
    QVERIFY(pid > 0);
    // kill with signal 0 fails with ESRCH only once the process is gone and reaped. A zombie still
    // answers, so this shows the runner also collected the killed child.
    QTRY_VERIFY_WITH_TIMEOUT(::kill(pid, 0) == -1 && errno == ESRCH, 5000);

    // a run that ends in time is not cut short by the limit
    runner.time_limit_ms = 2000;
    QCOMPARE(run_once(runner, shell, {"-c", "sleep 0.2; printf done"}), QByteArray("done"));
}

void Test_Process_Worker_Thread::request_right_after_exit_waits_for_the_ending_run()
{
    // an owner whose reply slot starts the next request at once, while the run is still ending
    Process_Worker_Thread runner;
    QList<QByteArray> replies;
    int next = 0;
    // Each request sleeps 50 ms and then prints its own index, so the order of the replies shows
    // whether any run was lost, repeated or mixed with another.
    auto start_next = [&] {
        runner.program = shell;
        runner.arguments = QStringList{"-c", "sleep 0.05; printf \"$1\"", "sh", QString::number(next++)};
        runner.start();
    };
    // The slot takes the reply, calls exit(0) and starts the next run straight away, while the run
    // that just replied may still be finishing.
    connect(&runner, &Process_Worker_Thread::data_response, this, [&] {
        replies << runner.response;
        runner.exit(0);
        if (next < 5)
            start_next();
    });
    start_next();
    QTRY_COMPARE_WITH_TIMEOUT(replies.size(), 5, 10000);
    // The extra 200 ms give a stray sixth reply time to appear before the exact list is compared.
    QTest::qWait(200);
    QCOMPARE(replies, (QList<QByteArray>{"0", "1", "2", "3", "4"}));
}

void Test_Process_Worker_Thread::request_during_a_run_replaces_it()
{
    QTemporaryDir dir;
    const QString marker = dir.filePath("first-finished");
    Process_Worker_Thread runner;
    QSignalSpy spy(&runner, &Process_Worker_Thread::data_response);
    runner.program = shell;
    // The first program needs a full second before it touches the marker and prints, so the second
    // start() at 100 ms lands while it is still running.
    runner.arguments = QStringList{"-c", "sleep 1; touch \"$1\"; printf first", "sh", marker};
    runner.start();
    QTest::qWait(100);
    runner.program = "/bin/echo";
    runner.arguments = QStringList{"second"};
    runner.start();
    QVERIFY(spy.wait(5000));
    QCOMPARE(runner.response, QByteArray("second\n"));
    runner.exit(0);
    QTest::qWait(1500);
    // Exactly one signal after a further 1.5 s shows the first run never replied. The missing
    // marker shows its program was killed before its sleep ended, and not merely ignored.
    QCOMPARE(spy.count(), 1);
    QVERIFY(!QFile::exists(marker));
}

void Test_Process_Worker_Thread::run_its_owner_ended_reports_nothing()
{
    // the owner drops a run under way (a disconnect): the program is killed and its reply, had
    // it come, reaches nobody; the runner serves the next request as before
    QTemporaryDir dir;
    const QString pid_file = dir.filePath("pid");
    Process_Worker_Thread runner;
    QSignalSpy spy(&runner, &Process_Worker_Thread::data_response);
    runner.program = shell;
    runner.arguments = QStringList{"-c", "echo $$ > \"$1\"; exec sleep 30", "sh", pid_file};
    runner.start();
    // Waiting for the pid file guarantees the program has started before the owner drops the run.
    QTRY_VERIFY_WITH_TIMEOUT(QFile(pid_file).size() > 0, 10000);
    QFile file(pid_file);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const pid_t pid = pid_t(file.readAll().trimmed().toLongLong());
    QVERIFY(pid > 0);
    // exit(0) while the program still runs is how the owner drops a run. The test then expects the
    // program killed and no data_response.
    runner.exit(0);
    QTRY_VERIFY_WITH_TIMEOUT(::kill(pid, 0) == -1 && errno == ESRCH, 5000);
    QTest::qWait(200);
    QCOMPARE(spy.count(), 0);

    // a run that ends at once, dropped before its reply is taken
    runner.program = "/bin/echo";
    runner.arguments = QStringList{"dropped"};
    // Here start() is followed at once by exit(0), so even a program that finishes immediately
    // must have its reply discarded.
    runner.start();
    runner.exit(0);
    QTest::qWait(300);
    QCOMPARE(spy.count(), 0);

    QCOMPARE(run_once(runner, "/bin/echo", {"next"}), QByteArray("next\n"));
}

void Test_Process_Worker_Thread::nothing_of_a_command_reaches_the_debug_stream()
{
    const QString secret = QStringLiteral("community-Xy7-secret");
    messages.clear();
    // Every message logged from here until the handler is restored goes into messages, including
    // those logged while the runners are destroyed at the end of the block.
    const QtMessageHandler previous = qInstallMessageHandler(keep_message);
    {
        Process_Worker_Thread runner;
        // The argument text is placed in the program path, in the arguments of a run killed by the
        // time limit, and in a failing run that writes to its error output. The check below also
        // rejects the word "sleep", so no part of a command line may appear in a log message.
        run_once(runner, "/nonexistent/" + secret, {secret});
        runner.time_limit_ms = 200;
        run_once(runner, shell, {"-c", "exec sleep 30", secret});
        run_once(runner, shell, {"-c", "printf x; echo oops >&2; exit 3", secret});
        // destroyed while its program still runs
        Process_Worker_Thread abandoned;
        abandoned.program = shell;
        abandoned.arguments = QStringList{"-c", "exec sleep 30", secret};
        abandoned.start();
        QTest::qWait(200);
    }
    qInstallMessageHandler(previous);
    for (const QString &text : qAsConst(messages)) {
        QVERIFY2(!text.contains(secret), qPrintable(text));
        QVERIFY2(!text.contains("sleep"), qPrintable(text));
    }
}

void Test_Process_Worker_Thread::programs_beside_the_application()
{
    // Both paths must be exactly the application's own directory plus the file name.
    QCOMPARE(Program_Path::dravex(), QCoreApplication::applicationDirPath() + "/dravex");
    QCOMPARE(Program_Path::beside_application("krd7-sim"), QCoreApplication::applicationDirPath() + "/krd7-sim");
}

void Test_Process_Worker_Thread::how_a_program_is_found_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("reply");
    // The "kind" column is either a bare name to look up on PATH or a keyword the test turns into
    // a file. Only the PATH lookup of echo and a working script print "found".
    QTest::newRow("a name on PATH") << "echo" << QByteArray("found\n");
    QTest::newRow("a name nowhere on PATH") << "krd7-no-such-tool" << QByteArray();
    QTest::newRow("a folder") << "folder" << QByteArray();
    QTest::newRow("executable, but no program") << "garbage" << QByteArray();
    QTest::newRow("a script whose interpreter is missing") << "no interpreter" << QByteArray();
    QTest::newRow("a script") << "script" << QByteArray("found\n");
}

void Test_Process_Worker_Thread::how_a_program_is_found()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, reply);
    QTemporaryDir dir;
    // The helper writes the file and adds owner execute permission. It returns an empty string if
    // the file cannot be opened, which makes the check below fail.
    const auto executable = [&](const QString &name, const QByteArray &content) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(content);
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        return file.fileName();
    };
    // For the two name rows the kind is used as the program itself, so the runner must search PATH
    // for it.
    QString program = kind;
    if (kind == "folder")
        program = dir.path();
    else if (kind == "garbage")
        program = executable("dravex", QByteArray("\x01\x02\x03 not a program\n"));
    else if (kind == "no interpreter")
        program = executable("dravex", "#!/nonexistent/interpreter\necho found\n");
    else if (kind == "script")
        program = executable("dravex", "#!/bin/sh\necho \"$1\"\n");
    QVERIFY(!program.isEmpty());

    Process_Worker_Thread runner;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(run_once(runner, program, {"found"}), reply);
    QVERIFY(clock.elapsed() < 5000);
    // the runner is not stuck afterwards
    QCOMPARE(run_once(runner, "/bin/echo", {"next"}), QByteArray("next\n"));
}

void Test_Process_Worker_Thread::standard_input_arrives_whole_while_output_is_read()
{
    // more than a pipe holds each way: the runner writes and reads at the same time
    QByteArray input;
    // Pushing 1 MiB through cat in both directions deadlocks unless the runner writes input and
    // reads output at the same time. Because 7 shares no factor with 256, i*7%256 produces every
    // byte value, including 0.
    for (int i = 0; i < 1 << 20; ++i)
        input.append(char(i * 7 % 256));
    Process_Worker_Thread runner;
    runner.standard_input = input;
    const QByteArray reply = run_once(runner, "/bin/cat", {}, 30000);
    QCOMPARE(reply.size(), input.size());
    QVERIFY(reply == input);

    // the input ends: the program reads end-of-file after it
    runner.standard_input = QByteArray("pass\0word", 9);
    QCOMPARE(run_once(runner, shell, {"-c", "od -An -c | tr -s ' '"}),
             QByteArray(" p a s s \\0 w o r d\n"));
}

void Test_Process_Worker_Thread::input_the_program_does_not_read_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QByteArray>("reply");
    // The three scripts stop reading standard input at different points: never, after one line, or
    // by closing it and then writing.
    QTest::newRow("ends without reading") << "printf ignored" << QByteArray("ignored");
    QTest::newRow("reads a line, then ends") << "read -r line; printf '%s' \"$line\""
                                             << QByteArray("first");
    QTest::newRow("closes its input, then writes")
        << "exec <&-; sleep 0.2; printf after" << QByteArray("after");
}

void Test_Process_Worker_Thread::input_the_program_does_not_read()
{
    QFETCH(QString, script);
    QFETCH(QByteArray, reply);
    // far more than a pipe holds: the rest is dropped, and this process is not ended by it
    Process_Worker_Thread runner;
    // More than 4 MiB of input is far more than a pipe holds, so writing it to a program that
    // stops reading must not block the runner or end the test process.
    runner.standard_input = "first\n" + QByteArray(4 << 20, 'x');
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(run_once(runner, shell, {"-c", script}), reply);
    QVERIFY(clock.elapsed() < 5000);
    QCOMPARE(run_once(runner, "/bin/echo", {"next"}), QByteArray("next\n"));
}

void Test_Process_Worker_Thread::output_closed_early_counts_when_the_program_ends()
{
    QTemporaryDir dir;
    const QString marker = dir.filePath("ended");
    Process_Worker_Thread runner;
    // the reply waits for the end of the program, not for the end of its output
    QCOMPARE(run_once(runner, shell, {"-c", "printf early; exec >&-; sleep 0.3; touch \"$1\"", "sh", marker}),
             QByteArray("early"));
    QVERIFY(QFile::exists(marker));

    // a program that runs on without its output is still ended by the time limit
    const QString pid_file = dir.filePath("pid");
    runner.time_limit_ms = 300;
    // Closed output does not exempt a program from the time limit: the reply is empty and the pid
    // must disappear.
    QCOMPARE(run_once(runner, shell, {"-c", "echo $$ > \"$1\"; printf early; exec >&-; exec sleep 30", "sh", pid_file}),
             QByteArray());
    QFile file(pid_file);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const pid_t pid = pid_t(file.readAll().trimmed().toLongLong());
    QVERIFY(pid > 0);
    QTRY_VERIFY_WITH_TIMEOUT(::kill(pid, 0) == -1 && errno == ESRCH, 5000);
}

void Test_Process_Worker_Thread::only_the_standard_streams_reach_the_program_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("stdin_target");
    // With no input, the program's standard input must be /dev/null. With input, it must be a
    // pipe.
    QTest::newRow("without input") << QByteArray() << "/dev/null";
    QTest::newRow("with input") << QByteArray("secret") << "pipe:";
}

void Test_Process_Worker_Thread::only_the_standard_streams_reach_the_program()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, stdin_target);
    // descriptors of this process without close-on-exec, as a library may leave them
    const int leaked_file = ::open("/dev/null", O_RDONLY);
    int leaked_pipe[2];
    QVERIFY(leaked_file >= 0 && ::pipe(leaked_pipe) == 0);

    Process_Worker_Thread runner;
    runner.standard_input = input;
    // each descriptor of the program and what it is; 3 is the listing's own
    const QByteArray reply = run_once(runner, shell,
        {"-c", "cd /proc/self/fd && for f in *; do printf '%s=%s\\n' \"$f\" \"$(readlink \"$f\")\"; done"});
    ::close(leaked_file);
    ::close(leaked_pipe[0]);
    ::close(leaked_pipe[1]);

    QMap<QString, QString> fds;
    for (const QByteArray &line : reply.split('\n')) {
        if (!line.isEmpty())
            fds.insert(QString::fromUtf8(line.left(line.indexOf('='))),
                       QString::fromUtf8(line.mid(line.indexOf('=') + 1)));
    }
    // Exactly 0 to 3 must be open, so neither leaked descriptor reached the program. Standard
    // error going to /dev/null means error output is discarded.
    QCOMPARE(fds.keys(), (QStringList{"0", "1", "2", "3"}));
    QVERIFY2(fds["0"].startsWith(stdin_target), qPrintable(fds["0"]));
    QVERIFY2(fds["1"].startsWith("pipe:"), qPrintable(fds["1"]));
    QCOMPARE(fds["2"], QString("/dev/null"));
}

void Test_Process_Worker_Thread::terminal_output_arrives_whole_and_unchanged()
{
    Process_Worker_Thread runner;
    // With output_terminal set the program's standard output is a terminal, which "test -t 1"
    // detects and which then prints the first line.
    runner.output_terminal = true;
    // the program sees a terminal; all it wrote comes back byte for byte (no carriage return
    // added), also when it ends right after writing
    QByteArray expected = "terminal\n";
    // The expected bytes contain plain newlines only: a terminal translating them to carriage
    // return plus newline would fail the comparison.
    for (int i = 1; i <= 200000; ++i)
        expected += QByteArray::number(i) + '\n';
    const QByteArray reply =
        run_once(runner, shell, {"-c", "test -t 1 && echo terminal; seq 1 200000"}, 60000);
    QCOMPARE(reply.size(), expected.size());
    QVERIFY(reply == expected);
    // Twenty runs that end right after writing, each needing its full text back, give a tail of
    // output lost at exit a fair chance to show.
    for (int i = 0; i < 20; ++i)
        QCOMPARE(run_once(runner, shell, {"-c", "printf 'last words'; exit 3"}),
                 QByteArray("last words"));
    QCOMPARE(runner.exit_code, 3);

    // the same runner on a pipe again
    runner.output_terminal = false;
    // With the flag cleared, the same runner must give the next program a pipe again.
    QCOMPARE(run_once(runner, shell, {"-c", "test -t 1 || echo pipe"}), QByteArray("pipe\n"));
}

// QTEST_GUILESS_MAIN creates a QCoreApplication, which the event loop behind QSignalSpy::wait and
// applicationDirPath both need.
QTEST_GUILESS_MAIN(Test_Process_Worker_Thread)
#include "test_process_worker_thread.moc"
