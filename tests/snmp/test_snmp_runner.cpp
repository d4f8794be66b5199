// The SNMP tool runner and the walk chain with a stand-in snmpbulkwalk: only a clean exit with
// output is an answer; a tool is ended when it falls silent, not while it keeps printing; the
// private snmp.conf exists for the run only, in a folder of its own, and neither it nor the tool
// outlives a program that is killed; a chain walks in order, ends at the first walk without an
// answer, can be cut or stopped, and its watchdog restarts it a bounded number of times.

#include "snmp/Connection_Check_Object.h"
#include "snmp/Snmp_Command_Line.h"
#include "snmp/Snmp_Private_Conf.h"
#include "snmp/Snmp_Tool_Runner.h"
#include "snmp/Snmp_Walk_Chain.h"
#include "support/Wait_Until.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <csignal>

namespace {

// A stand-in snmpbulkwalk: it logs the object it is asked for, runs the behaviour file of that
// object when there is one, and otherwise answers with one value.
const char *stand_in = R"(#!/bin/sh
dir=$(dirname "$0")
for last; do :; done
object=${last#ZELMOR-KRD7::}
echo "$object $$" >> "$dir/calls"
if [ -f "$dir/do-$object" ]; then . "$dir/do-$object"; fi
printf 'ZELMOR-KRD7::%s.0 = INTEGER: 1\n' "$object"
)";

Snmp_Connection_Settings settings()
{
    Snmp_Connection_Settings s;
    s.version = Snmp_Connection_Settings::Version::V2c;
    s.host = QStringLiteral("127.0.0.1");
    s.port = QStringLiteral("16100");
    s.read_community = QStringLiteral("pub lic \"secret\"");
    return s;
}

bool process_gone(qint64 pid)
{
    if (::kill(pid_t(pid), 0) == -1 && errno == ESRCH)
        return true;
    // ended, not yet reaped by whoever took it over
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const QByteArray state = text.mid(text.lastIndexOf(')') + 2, 1);
    return state == "Z" || state == "X";
}

// the run folders of a process in the folder where runs are made
QStringList run_folders_of(qint64 pid)
{
    return QDir(Snmp_Private_Conf::runs_folder())
        .entryList({QStringLiteral("krd7-snmp-%1-*").arg(pid)}, QDir::Dirs);
}

} // namespace

class Test_Snmp_Runner : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void answers_data();
    void answers();
    void private_conf_lives_for_the_run();
    void stopped_run_is_killed_and_silent();
    void silence_ends_a_run_data();
    void silence_ends_a_run();
    void killed_program_leaves_no_secret_and_no_tool();
    void command_that_cannot_run();
    void chain_walks_in_order();
    void chain_ends_at_the_first_walk_without_answer();
    void chain_cut_after_the_walk_under_way();
    void chain_stop_and_a_new_start();
    void watchdog_restarts_then_gives_up();

private:
    QString tool_path(const QString &name) const { return tools.filePath(name); }
    void behave(const QString &object, const QByteArray &script);
    QStringList calls() const;

    QTemporaryDir tools;
};

void Test_Snmp_Runner::initTestCase()
{
    QVERIFY(tools.isValid());
    QFile tool(tool_path("snmpbulkwalk"));
    QVERIFY(tool.open(QIODevice::WriteOnly));
    tool.write(stand_in);
    tool.close();
    tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", tools.path().toLocal8Bit() + ":" + qgetenv("PATH"));
}

void Test_Snmp_Runner::init()
{
    for (const QString &f : QDir(tools.path()).entryList({"do-*", "calls"}, QDir::Files))
        QFile::remove(tool_path(f));
}

void Test_Snmp_Runner::behave(const QString &object, const QByteArray &script)
{
    QFile file(tool_path("do-" + object));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(script);
}

QStringList Test_Snmp_Runner::calls() const
{
    QFile file(tool_path("calls"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList objects;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (!line.isEmpty())
            objects << QString::fromLatin1(line.split(' ').first());
    return objects;
}

void Test_Snmp_Runner::answers_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<int>("exit_code");
    QTest::newRow("answer") << QByteArray() << true << 0;
    // a time-out or a refused password: exit 1, whatever came before it
    QTest::newRow("cut by a time-out") << QByteArray("printf 'ZELMOR-KRD7::a.1 = INTEGER: 1\\n'; exit 1\n")
                                       << false << 1;
    QTest::newRow("error status") << QByteArray("exit 2\n") << false << 2;
    QTest::newRow("crash") << QByteArray("printf 'ZELMOR-KRD7::a.1 = INTEGER: 1\\n'; kill -SEGV $$\n")
                           << false << -1;
    QTest::newRow("nothing printed") << QByteArray("exit 0\n") << false << 0;
}

void Test_Snmp_Runner::answers()
{
    QFETCH(QByteArray, script);
    QFETCH(bool, answered);
    QFETCH(int, exit_code);
    if (!script.isEmpty())
        behave("psCommon", script);
    Snmp_Tool_Runner runner;
    QSignalSpy finished(&runner, &Snmp_Tool_Runner::finished);
    QVERIFY(runner.run(Snmp_Command_Line::walk(settings(), "/nonexistent/mibs", "psCommon")));
    QVERIFY(finished.wait(10000));
    const Snmp_Tool_Reply reply = finished.first().first().value<Snmp_Tool_Reply>();
    QCOMPARE(reply.answered, answered);
    QCOMPARE(reply.exit_code, exit_code);
    QVERIFY(!runner.running());
}

void Test_Snmp_Runner::private_conf_lives_for_the_run()
{
    // the stand-in shows what it finds of its private folder and leaves a note of the folder
    behave("psCommon", "conf=${SNMPCONFPATH#/etc/snmp:}\n"
                       "echo \"$conf\" > \"$dir/folder\"\n"
                       "printf 'path=%s\\npersistent=%s\\nmode=%s\\n' \"$SNMPCONFPATH\" "
                       "\"$SNMP_PERSISTENT_DIR\" \"$(stat -c %a \"$conf\")\"\n"
                       "cat \"$conf/snmp.conf\"\nexit 0\n");
    Snmp_Tool_Runner runner;
    QSignalSpy finished(&runner, &Snmp_Tool_Runner::finished);
    QVERIFY(runner.run(Snmp_Command_Line::walk(settings(), "/nonexistent/mibs", "psCommon")));
    QVERIFY(finished.wait(10000));
    const Snmp_Tool_Reply reply = finished.first().first().value<Snmp_Tool_Reply>();
    QVERIFY(reply.answered);

    QFile note(tool_path("folder"));
    QVERIFY(note.open(QIODevice::ReadOnly));
    const QString folder = QString::fromLocal8Bit(note.readAll().trimmed());
    // in the user's runtime folder, named after this process
    QCOMPARE(Snmp_Private_Conf::runs_folder(), qEnvironmentVariable("XDG_RUNTIME_DIR"));
    QCOMPARE(QFileInfo(folder).absolutePath(), Snmp_Private_Conf::runs_folder());
    QVERIFY(QFileInfo(folder).fileName().startsWith(
        QStringLiteral("krd7-snmp-%1-").arg(QCoreApplication::applicationPid())));
    QCOMPARE(reply.output, "path=/etc/snmp:" + folder.toLocal8Bit() + "\npersistent="
                               + folder.toLocal8Bit()
                               + "\nmode=700\ndefCommunity \"pub lic \\\"secret\\\"\"\n");
    // gone with the run
    QVERIFY(!QFileInfo::exists(folder));
}

void Test_Snmp_Runner::stopped_run_is_killed_and_silent()
{
    behave("psCommon", "echo \"${SNMPCONFPATH#/etc/snmp:}\" > \"$dir/folder\"\nexec sleep 30\n");
    Snmp_Tool_Runner runner;
    QSignalSpy finished(&runner, &Snmp_Tool_Runner::finished);
    QVERIFY(runner.run(Snmp_Command_Line::walk(settings(), "/nonexistent/mibs", "psCommon")));
    QTRY_COMPARE_WITH_TIMEOUT(calls().size(), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(tool_path("folder")), 10000);
    QFile call(tool_path("calls"));
    QVERIFY(call.open(QIODevice::ReadOnly));
    const qint64 pid = call.readAll().trimmed().split(' ').last().toLongLong();
    QVERIFY(pid > 0);
    QFile note(tool_path("folder"));
    QVERIFY(note.open(QIODevice::ReadOnly));
    const QString folder = QString::fromLocal8Bit(note.readAll().trimmed());
    QVERIFY(QFileInfo::exists(folder));

    runner.stop();
    QVERIFY(!runner.running());
    QVERIFY(!QFileInfo::exists(folder));
    QTRY_VERIFY_WITH_TIMEOUT(process_gone(pid), 10000);
    QTest::qWait(200);
    QCOMPARE(finished.count(), 0);
}

void Test_Snmp_Runner::silence_ends_a_run_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<int>("lines");
    // a slow agent: a line every 50 ms for 2 s, longer than the limit but never silent for it
    QTest::newRow("keeps printing past the limit")
        << QByteArray("i=0\nwhile [ $i -lt 40 ]; do\n"
                      "  printf 'ZELMOR-KRD7::psCommon.%s = INTEGER: 1\\n' $i; sleep 0.05; i=$((i+1))\n"
                      "done\n")
        << true << 41;
    // the same through stdio, never flushed: a line every 100 ms for 3 s, which a pipe would hold
    // back until the tool's end
    QTest::newRow("keeps printing through stdio past the limit")
        << QByteArray("exec \"$KRD7_BIN_DIR/krd7-stdio-lines\" 30 100\n") << true << 30;
    QTest::newRow("falls silent")
        << QByteArray("printf 'ZELMOR-KRD7::psCommon.1 = INTEGER: 1\\n'\nexec sleep 30\n") << false
        << 0;
    QTest::newRow("silent from the start") << QByteArray("exec sleep 30\n") << false << 0;
}

void Test_Snmp_Runner::silence_ends_a_run()
{
    QFETCH(QByteArray, script);
    QFETCH(bool, answered);
    QFETCH(int, lines);
    behave("psCommon", script);
    Snmp_Tool_Runner runner;
    runner.time_limit_ms = 1500;
    QSignalSpy finished(&runner, &Snmp_Tool_Runner::finished);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(runner.run(Snmp_Command_Line::walk(settings(), "/nonexistent/mibs", "psCommon")));
    QVERIFY(finished.wait(20000));
    const Snmp_Tool_Reply reply = finished.first().first().value<Snmp_Tool_Reply>();
    QCOMPARE(reply.answered, answered);
    QCOMPARE(reply.output.count('\n'), lines);
    // the tool's lines as it printed them, nothing added
    QVERIFY(!reply.output.contains('\r'));
    // the whole walk outlasted the limit
    if (answered)
        QVERIFY2(clock.elapsed() > runner.time_limit_ms, qPrintable(QString::number(clock.elapsed())));
}

void Test_Snmp_Runner::killed_program_leaves_no_secret_and_no_tool()
{
    // a run of this process, which the next start leaves alone
    behave("psLoad", "echo \"${SNMPCONFPATH#/etc/snmp:}\" > \"$dir/mine\"\nexec sleep 30\n");
    Snmp_Tool_Runner mine;
    QVERIFY(mine.run(Snmp_Command_Line::walk(settings(), "/nonexistent/mibs", "psLoad")));
    QVERIFY(wait_until([&]() { return QFileInfo::exists(tool_path("mine")); }, 10000));

    // a program whose tool runs, killed
    behave("psCommon", "echo \"${SNMPCONFPATH#/etc/snmp:} $$\" > \"$dir/held.new\"\n"
                       "mv \"$dir/held.new\" \"$dir/held\"\nexec sleep 30\n");
    QProcess holder;
    holder.start(QCoreApplication::applicationDirPath() + "/snmp_run_holder", QStringList());
    QVERIFY(holder.waitForStarted(10000));
    QVERIFY(wait_until([&]() { return QFileInfo::exists(tool_path("held")); }, 10000));
    QFile note(tool_path("held"));
    QVERIFY(note.open(QIODevice::ReadOnly));
    const QList<QByteArray> held = note.readAll().trimmed().split(' ');
    QCOMPARE(held.size(), 2);
    const QString folder = QString::fromLocal8Bit(held[0]);
    const qint64 tool = held[1].toLongLong();
    QFile conf(folder + "/snmp.conf");
    QVERIFY(conf.open(QIODevice::ReadOnly));
    QVERIFY(conf.readAll().contains("held-secret"));
    conf.close();
    const qint64 holder_pid = holder.processId();
    QCOMPARE(run_folders_of(holder_pid).size(), 1);

    ::kill(pid_t(holder_pid), SIGKILL);
    QVERIFY(holder.waitForFinished(10000));
    // the tool dies with it; its folder is left, with the secret
    QVERIFY(wait_until([&]() { return process_gone(tool); }, 10000));
    QVERIFY(QFileInfo::exists(folder));

    // the program's next start removes it, and only it
    QProcess program;
    program.start(QCoreApplication::applicationDirPath() + "/KRD-7_Control", QStringList());
    QVERIFY(program.waitForStarted(10000));
    const bool removed = wait_until([&]() { return !QFileInfo::exists(folder); }, 30000);
    program.kill();
    program.waitForFinished(10000);
    QVERIFY(removed);
    QVERIFY(run_folders_of(holder_pid).isEmpty());
    QCOMPARE(run_folders_of(QCoreApplication::applicationPid()).size(), 1);
    mine.stop();
    QVERIFY(run_folders_of(QCoreApplication::applicationPid()).isEmpty());
}

void Test_Snmp_Runner::command_that_cannot_run()
{
    Snmp_Tool_Runner runner;
    QSignalSpy finished(&runner, &Snmp_Tool_Runner::finished);
    Snmp_Connection_Settings bad = settings();
    bad.read_community = QStringLiteral("a\ndefCommunity b");
    QVERIFY(!runner.run(Snmp_Command_Line::walk(bad, "/nonexistent/mibs", "psCommon")));
    QVERIFY(!runner.running());
    QTest::qWait(100);
    QCOMPARE(finished.count(), 0);
    QVERIFY(calls().isEmpty());
}

void Test_Snmp_Runner::chain_walks_in_order()
{
    Snmp_Walk_Chain chain;
    QSignalSpy started(&chain, &Snmp_Walk_Chain::walk_started);
    QSignalSpy answered(&chain, &Snmp_Walk_Chain::walk_answered);
    QSignalSpy ended(&chain, &Snmp_Walk_Chain::ended);
    QVERIFY(chain.start(settings(), Snmp_Walk::hex_walks({"psCommon", "psLoad", "psTime"})));
    QVERIFY(chain.running());
    QVERIFY(ended.wait(10000));
    QCOMPARE(ended.first().at(0).value<Snmp_Chain_End>(), Snmp_Chain_End::Answered);
    const auto outputs = ended.first().at(1).value<QVector<QByteArray>>();
    QCOMPARE(outputs, (QVector<QByteArray>{"ZELMOR-KRD7::psCommon.0 = INTEGER: 1\n",
                                           "ZELMOR-KRD7::psLoad.0 = INTEGER: 1\n",
                                           "ZELMOR-KRD7::psTime.0 = INTEGER: 1\n"}));
    QCOMPARE(started.count(), 3);
    QCOMPARE(answered.count(), 3);
    QCOMPARE(calls(), (QStringList{"psCommon", "psLoad", "psTime"}));
    QVERIFY(!chain.running());
}

void Test_Snmp_Runner::chain_ends_at_the_first_walk_without_answer()
{
    behave("psLoad", "printf 'ZELMOR-KRD7::psLoadVoltage.0 = INTEGER: 1\\n'; exit 1\n");
    Snmp_Walk_Chain chain;
    QSignalSpy ended(&chain, &Snmp_Walk_Chain::ended);
    QVERIFY(chain.start(settings(), Snmp_Walk::hex_walks({"psCommon", "psLoad", "psTime"})));
    QVERIFY(ended.wait(10000));
    QCOMPARE(ended.first().at(0).value<Snmp_Chain_End>(), Snmp_Chain_End::No_Answer);
    QCOMPARE(calls(), (QStringList{"psCommon", "psLoad"}));
    QTest::qWait(100);
    QCOMPARE(ended.count(), 1);
}

void Test_Snmp_Runner::chain_cut_after_the_walk_under_way()
{
    behave("psLoad", "sleep 0.3\n");
    Snmp_Walk_Chain chain;
    QSignalSpy ended(&chain, &Snmp_Walk_Chain::ended);
    connect(&chain, &Snmp_Walk_Chain::walk_started, &chain, [&chain](int index) {
        if (index == 1)
            chain.cut();
    });
    QVERIFY(chain.start(settings(), Snmp_Walk::hex_walks({"psCommon", "psLoad", "psTime"})));
    QVERIFY(ended.wait(10000));
    QCOMPARE(ended.first().at(0).value<Snmp_Chain_End>(), Snmp_Chain_End::Cut);
    QCOMPARE(ended.first().at(1).value<QVector<QByteArray>>().size(), 2);
    QCOMPARE(calls(), (QStringList{"psCommon", "psLoad"}));
}

void Test_Snmp_Runner::chain_stop_and_a_new_start()
{
    behave("psLoad", "exec sleep 30\n");
    Snmp_Walk_Chain chain;
    QSignalSpy ended(&chain, &Snmp_Walk_Chain::ended);
    QVERIFY(chain.start(settings(), Snmp_Walk::hex_walks({"psLoad"})));
    QTRY_COMPARE_WITH_TIMEOUT(calls().size(), 1, 10000);
    // stopped mid-walk, then started again at once: only the new chain is heard of
    QVERIFY(chain.start(settings(), Snmp_Walk::hex_walks({"psTime"})));
    QVERIFY(ended.wait(10000));
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ended.first().at(1).value<QVector<QByteArray>>(),
             QVector<QByteArray>{"ZELMOR-KRD7::psTime.0 = INTEGER: 1\n"});
    // nothing to walk, or settings that cannot be used: nothing starts
    QVERIFY(!chain.start(settings(), {}));
    Snmp_Connection_Settings bad = settings();
    bad.port = QStringLiteral("0");
    QVERIFY(!chain.start(bad, Snmp_Walk::hex_walks({"psTime"})));
    QVERIFY(!chain.running());
}

void Test_Snmp_Runner::watchdog_restarts_then_gives_up()
{
    behave("psLoad", "exec sleep 30\n");
    Snmp_Walk_Chain chain;
    chain.guarded = true;
    // 2 s a cycle: the stand-ins of a cycle start well within it on a busy machine
    chain.watchdog()->tick_timer->setInterval(20);
    chain.watchdog()->tick_limit = 100;
    chain.watchdog()->max_restarts = 1;
    chain.watchdog()->reader_kind = QStringLiteral("parameters");
    QSignalSpy ended(&chain, &Snmp_Walk_Chain::ended);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(chain.start(settings(), Snmp_Walk::hex_walks({"psCommon", "psLoad"})));
    QVERIFY(ended.wait(25000));
    // one restart from the first walk, then no answer: the chain does not go on for ever (nor
    // waits for the 30 s walk)
    QCOMPARE(ended.first().at(0).value<Snmp_Chain_End>(), Snmp_Chain_End::No_Answer);
    QCOMPARE(calls(), (QStringList{"psCommon", "psLoad", "psCommon", "psLoad"}));
    QVERIFY2(clock.elapsed() < 25000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(chain.watchdog()->tick_count, 0);
    QVERIFY(!chain.watchdog()->tick_timer->isActive());

    // a cycle that completes clears the count of aborts
    init();
    chain.watchdog()->failed_attempts = 1;
    QVERIFY(chain.start(settings(), Snmp_Walk::hex_walks({"psCommon"})));
    QVERIFY(ended.wait(10000));
    QCOMPARE(ended.last().at(0).value<Snmp_Chain_End>(), Snmp_Chain_End::Answered);
    QCOMPARE(chain.watchdog()->failed_attempts, 0);
}

QTEST_GUILESS_MAIN(Test_Snmp_Runner)
#include "test_snmp_runner.moc"
