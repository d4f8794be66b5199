// The SNMP writes with stand-in tools (snmpset and snmptest, run as the program runs the real
// ones): the settings queue runs its sets one after the other, each at least 200 ms after the
// previous answer and its box; a refusal or an echo of another value is one box and the queue
// goes on; the first set without an answer (silence, empty output) ends the queue naming it and
// every set not sent; passwords and communities go on snmptest's input, never as an argument.
// The control writes are one run each, judged by their echo.

#include "snmp/Snmp_Operations.h"
#include "snmp/Snmp_Set_Jobs.h"
#include "snmp/Snmp_Setting_Labels.h"
#include "snmp/Snmp_Tool_Runner.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Both the v2c community and the v3 user credentials are filled in whatever the version, so the
// same secrets can be searched for in the arguments of either kind of run.
Snmp_Connection_Settings settings(bool v3)
{
    Snmp_Connection_Settings s;
    s.version = v3 ? Snmp_Connection_Settings::Version::V3 : Snmp_Connection_Settings::Version::V2c;
    s.host = QStringLiteral("127.0.0.1");
    s.port = QStringLiteral("16100");
    s.write_community = QStringLiteral("wr1te-c0m");
    s.user_name = QStringLiteral("engineer1");
    s.auth_protocol = Snmp_Connection_Settings::sha;
    s.privacy_protocol = Snmp_Connection_Settings::aes;
    s.auth_password = QStringLiteral("auth-pass-1");
    s.privacy_password = QStringLiteral("priv-pass-1");
    return s;
}

// Builds a set request from an object name, a one-letter type and the value text.
SNMP_Set_Request request(const char *object, char type, const QString &value)
{
    return {QLatin1String(object), QLatin1Char(type), value};
}

// a call as the stand-in logs it
QString call(const char *object, const char *type, const QByteArray &value)
{
    // The value is passed as bytes because the tool does not always get the text as written: hex
    // values arrive decoded, and the log holds the hex of whatever bytes arrived.
    return QLatin1String(object) + QLatin1Char(' ') + QLatin1String(type) + QLatin1Char(' ')
           + QString::fromLatin1(value.toHex());
}

QString label(const char *object)
{
    // Expected box texts and lists come from Snmp_Setting_Labels, so the rows follow whatever
    // label the program shows for an object.
    return Snmp_Setting_Labels::label(QLatin1String(object));
}

using Steering = QMap<QString, QByteArray>; // file -> content

} // namespace

// Lets SNMP_Set_Request, and so a QVector of requests, serve as a test-data column.
Q_DECLARE_METATYPE(SNMP_Set_Request)

class Test_Snmp_Set_Jobs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void settings_queue_data();
    void settings_queue();
    void queue_waits_for_the_box();
    void stop_drops_the_queue();
    void cancel_ends_a_write_at_once_data();
    void cancel_ends_a_write_at_once();
    void control_writes_data();
    void control_writes();

private:
    // Writes each map entry as a file named by its key in steer_dir.
    void steer(const Steering &files);
    QStringList lines(const char *file) const;

    // Holds the snmpset and snmptest links put first on PATH.
    QTemporaryDir path_dir;
    QTemporaryDir steer_dir;
};

void Test_Snmp_Set_Jobs::initTestCase()
{
    QVERIFY(path_dir.isValid() && steer_dir.isValid());
    const QString stand_in = qEnvironmentVariable("KRD7_BIN_DIR") + QStringLiteral("/krd7-snmpset-stand-in");
    for (const char *name : {"snmpset", "snmptest"})
        QVERIFY(QFile::link(stand_in, path_dir.filePath(QLatin1String(name))));
    qputenv("PATH", path_dir.path().toLocal8Bit() + ":" + qgetenv("PATH"));
    qputenv("KRD7_SNMPSET_DIR", steer_dir.path().toLocal8Bit());
}

void Test_Snmp_Set_Jobs::init()
{
    // Clears all steering and logs before each row.
    for (const QString &f : QDir(steer_dir.path()).entryList(QDir::Files))
        QFile::remove(steer_dir.filePath(f));
}

void Test_Snmp_Set_Jobs::steer(const Steering &files)
{
    // QMap yields its files in key order; each one is closed at the end of its iteration, before
    // any tool runs.
    for (auto f = files.constBegin(); f != files.constEnd(); ++f) {
        QFile file(steer_dir.filePath(f.key()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(f.value());
    }
}

QStringList Test_Snmp_Set_Jobs::lines(const char *file) const
{
    QFile f(steer_dir.filePath(QLatin1String(file)));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // SkipEmptyParts drops the empty piece after the trailing newline; a missing file gives an
    // empty list.
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void Test_Snmp_Set_Jobs::settings_queue_data()
{
    QTest::addColumn<bool>("v3");
    QTest::addColumn<QVector<SNMP_Set_Request>>("queue");
    QTest::addColumn<Steering>("steering");
    QTest::addColumn<QStringList>("calls");         // what the tools were asked to set, in order
    QTest::addColumn<QStringList>("boxes");         // labels of the settings not written
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QStringList>("not_confirmed");

    // The three requests cover an integer, a string with quotes and a backslash, and a hex value.
    const QVector<SNMP_Set_Request> three{
        request("stFloatVoltage.0", 'i', "5356"),
        request("stSNMPOperatorName.0", 's', "op \"1\" \\x"),
        request("psDescription.0", 'x', "cee0")};
    // The hex request is expected to reach the tool as its two decoded bytes.
    const QStringList three_calls{call("stFloatVoltage.0", "i", "5356"),
                                  call("stSNMPOperatorName.0", "s", "op \"1\" \\x"),
                                  call("psDescription.0", "x", "\xCE\xE0")};
    // Outcomes are kept as ints so the data column compares plainly.
    const int accepted = int(Guarded_Write_Outcome::Accepted);
    const int lost = int(Guarded_Write_Outcome::Lost);

    QTest::newRow("queue/every set echoed") << false << three << Steering() << three_calls
                                            << QStringList() << accepted << QStringList();
    // A refusal (exit 2) costs one box but the queue goes on: all three sets are made and the end
    // is still Accepted.
    QTest::newRow("queue/the second refused")
        << true << three << Steering{{"exit-stSNMPOperatorName.0", "2"}} << three_calls
        << QStringList{label("stSNMPOperatorName.0")} << accepted << QStringList();
    // An echo of 5355 for a sent 5356 is a setting not written, one box, and the queue goes on.
    QTest::newRow("queue/an echo of another value")
        << false << three << Steering{{"echo-stFloatVoltage.0", "INTEGER: 5355"}} << three_calls
        << QStringList{label("stFloatVoltage.0")} << accepted << QStringList();
    // Exit 1 is no answer: the queue ends after that second set with Lost, no box, and the
    // unanswered set plus every set not sent count as not confirmed.
    QTest::newRow("queue/the second unanswered")
        << false << three << Steering{{"exit-stSNMPOperatorName.0", "1"}} << QStringList(three_calls.mid(0, 2))
        << QStringList() << lost
        << QStringList{label("stSNMPOperatorName.0"), label("psDescription.0")};
    // Output made of blank lines only counts as no answer, just like empty output.
    QTest::newRow("queue/the first with blank lines only")
        << true << three << Steering{{"blank-stFloatVoltage.0", ""}} << QStringList(three_calls.mid(0, 1))
        << QStringList() << lost
        << QStringList{label("stFloatVoltage.0"), label("stSNMPOperatorName.0"), label("psDescription.0")};
    QTest::newRow("queue/the first with empty output")
        << true << three << Steering{{"empty-stFloatVoltage.0", ""}} << QStringList(three_calls.mid(0, 1))
        << QStringList() << lost
        << QStringList{label("stFloatVoltage.0"), label("stSNMPOperatorName.0"), label("psDescription.0")};

    // the passwords and communities go on snmptest's input, as decimal bytes
    const QVector<SNMP_Set_Request> secrets{
        request("stMonitoringPassword.0", 's', "Ab1Cd2"),
        request("stSNMPWriteComunity.0", 's', "n3w-comm"),
        request("stSNMPEngineerAuthPassword.0", 's', "N3w\"Pass\\ 9"),
        request("stRS485Address.0", 'i', "7")};
    // The three secret settings are logged with type d, the way they reach snmptest's input, while
    // the integer RS485 address stays an ordinary i set.
    const QStringList secret_calls{call("stMonitoringPassword.0", "d", "Ab1Cd2"),
                                   call("stSNMPWriteComunity.0", "d", "n3w-comm"),
                                   call("stSNMPEngineerAuthPassword.0", "d", "N3w\"Pass\\ 9"),
                                   call("stRS485Address.0", "i", "7")};
    QTest::newRow("secrets/on the input") << true << secrets << Steering() << secret_calls
                                          << QStringList() << accepted << QStringList();
    // A refused secret behaves as any refused setting: one box, then the next set.
    QTest::newRow("secrets/refused") << false << secrets << Steering{{"exit-stSNMPWriteComunity.0", "2"}}
                                     << secret_calls << QStringList{label("stSNMPWriteComunity.0")}
                                     << accepted << QStringList();
    // The unanswered secret ends the queue and takes the two sets after it into the not-confirmed
    // list.
    QTest::newRow("secrets/unanswered")
        << true << secrets << Steering{{"exit-stSNMPWriteComunity.0", "1"}} << QStringList(secret_calls.mid(0, 2))
        << QStringList() << lost
        << QStringList{label("stSNMPWriteComunity.0"), label("stSNMPEngineerAuthPassword.0"),
                       label("stRS485Address.0")};
}

void Test_Snmp_Set_Jobs::settings_queue()
{
    QFETCH(bool, v3);
    QFETCH(QVector<SNMP_Set_Request>, queue);
    QFETCH(Steering, steering);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, boxes);
    QFETCH(int, outcome);
    QFETCH(QStringList, not_confirmed);
    steer(steering);

    Snmp_Set_Jobs jobs;
    // Access must be accepted before any write; a problem here would mean no tool runs.
    QCOMPARE(jobs.set_access(settings(v3), QStringLiteral("/nonexistent/mibs")),
             Snmp_Command_Line::Problem::None);
    QStringList told;
    // Collects the boxes as they are told, in order.
    connect(&jobs, &Snmp_Set_Jobs::setting_not_written, this, [&told](const QString &l) { told << l; });
    QSignalSpy written(&jobs, &Snmp_Set_Jobs::settings_written);
    jobs.write_settings(queue);
    // The end never comes inside write_settings; it needs the event loop.
    QVERIFY(written.isEmpty());
    QVERIFY(written.wait(30000));
    QCOMPARE(written.size(), 1);
    QCOMPARE(int(written.first().first().value<Guarded_Write_Outcome>()), outcome);
    QCOMPARE(lines("calls"), calls);
    QCOMPARE(told, boxes);
    // The list of settings not written matches the boxes told, one for one.
    QCOMPARE(jobs.not_written(), boxes);
    QCOMPARE(jobs.not_confirmed(), not_confirmed);
    QVERIFY(!jobs.running());

    // each set starts at least 200 ms after the previous one was answered
    const QStringList times = lines("times");
    QCOMPARE(times.size(), calls.size());
    for (int k = 1; k < times.size(); ++k) {
        const qint64 previous_end = times[k - 1].section(QLatin1Char(' '), 1, 1).toLongLong();
        const qint64 start = times[k].section(QLatin1Char(' '), 0, 0).toLongLong();
        QVERIFY2(start - previous_end >= Snmp_Set_Jobs::queue_gap_ms,
                 qPrintable(QStringLiteral("set %1 started %2 ms after").arg(k).arg(start - previous_end)));
    }
    // no value of a password or community was an argument of any run
    const QString arguments = lines("arguments").join(QLatin1Char('\n'));
    // secret_object decides which values must never show up among the logged arguments of any run.
    for (const SNMP_Set_Request &r : queue)
        if (Snmp_Command_Line::secret_object(r.object))
            QVERIFY2(!arguments.contains(r.value), qPrintable(r.object));
    // The connection secrets, for v2c and v3 alike, must stay off the arguments too.
    QVERIFY(!arguments.contains(settings(v3).write_community));
    QVERIFY(!arguments.contains(settings(v3).auth_password));

    // no further set and no second end come
    QTest::qWait(2 * Snmp_Set_Jobs::queue_gap_ms);
    QCOMPARE(lines("calls").size(), calls.size());
    QCOMPARE(written.size(), 1);
}

void Test_Snmp_Set_Jobs::queue_waits_for_the_box()
{
    steer({{"exit-stFloatVoltage.0", "2"}});
    Snmp_Set_Jobs jobs;
    QCOMPARE(jobs.set_access(settings(false), QStringLiteral("/nonexistent/mibs")),
             Snmp_Command_Line::Problem::None);
    qint64 box_closed = 0;
    // the box stays open 400 ms, running the event loop as a modal box does
    connect(&jobs, &Snmp_Set_Jobs::setting_not_written, this, [&box_closed]() {
        QTest::qWait(400);
        box_closed = QDateTime::currentMSecsSinceEpoch();
    });
    QSignalSpy written(&jobs, &Snmp_Set_Jobs::settings_written);
    jobs.write_settings({request("stFloatVoltage.0", 'i', "5356"), request("stBoostVoltage.0", 'i', "5600")});
    QVERIFY(written.wait(30000));
    const QStringList times = lines("times");
    QCOMPARE(times.size(), 2);
    QVERIFY(box_closed > 0);
    // Both values are taken as ms since the epoch, so the second start is measured from the moment
    // the box closed.
    QVERIFY(times[1].section(QLatin1Char(' '), 0, 0).toLongLong() - box_closed >= Snmp_Set_Jobs::queue_gap_ms);
}

void Test_Snmp_Set_Jobs::stop_drops_the_queue()
{
    steer({{"sleep-stFloatVoltage.0", "3000"}});
    Snmp_Set_Jobs jobs;
    QCOMPARE(jobs.set_access(settings(false), QStringLiteral("/nonexistent/mibs")),
             Snmp_Command_Line::Problem::None);
    QSignalSpy written(&jobs, &Snmp_Set_Jobs::settings_written);
    jobs.write_settings({request("stFloatVoltage.0", 'i', "5356"), request("stBoostVoltage.0", 'i', "5600")});
    // the first set is under way, its tool waiting
    QTRY_COMPARE_WITH_TIMEOUT(lines("calls").size(), 1, 10000);
    QVERIFY(jobs.runner->running());
    // stop acts at once: both the jobs and the runner report not running on return.
    jobs.stop();
    QVERIFY(!jobs.running());
    QVERIFY(!jobs.runner->running());
    // 3.5 s outlasts the held 3 s, yet no second set starts and no end is signalled.
    QTest::qWait(3500);
    QCOMPARE(lines("calls").size(), 1);
    QVERIFY(written.isEmpty());
}

void Test_Snmp_Set_Jobs::cancel_ends_a_write_at_once_data()
{
    QTest::addColumn<QString>("job");           // "queue", "clock", "command", "contactor"
    QTest::addColumn<QString>("held");          // the object whose set the agent holds
    QTest::addColumn<int>("sent");              // sets sent when the cancel comes
    QTest::addColumn<QStringList>("not_confirmed");
    // The first set is held, so it and both unsent sets are not confirmed.
    QTest::newRow("queue/the first set held") << "queue" << "stFloatVoltage.0" << 1
        << QStringList{label("stFloatVoltage.0"), label("stBoostVoltage.0"), label("psDescription.0")};
    // The first set was answered, so only the held one and the last are listed.
    QTest::newRow("queue/the second set held") << "queue" << "stBoostVoltage.0" << 2
        << QStringList{label("stBoostVoltage.0"), label("psDescription.0")};
    // A control write is a single run, so it leaves no not-confirmed settings list behind.
    QTest::newRow("clock") << "clock" << "psTime.0" << 1 << QStringList();
    QTest::newRow("command") << "command" << "psTestControl.0" << 1 << QStringList();
    QTest::newRow("contactor") << "contactor" << "psContactorL1VDState.0" << 1 << QStringList();
}

// "Отключиться" while the agent holds a set: the tool is killed and the write ends at once as
// one whose answer was not seen, never as written; nothing more is sent
void Test_Snmp_Set_Jobs::cancel_ends_a_write_at_once()
{
    QFETCH(QString, job);
    QFETCH(QString, held);
    QFETCH(int, sent);
    QFETCH(QStringList, not_confirmed);
    // The agent holds the set for 20 s, far beyond the wait below.
    steer({{"sleep-" + held, "20000"}});
    Snmp_Operations ops;
    QCOMPARE(ops.set_access(settings(false), QStringLiteral("/nonexistent/mibs")),
             Snmp_Command_Line::Problem::None);
    QList<Guarded_Write_Outcome> ends;
    // One collector for every kind of write end, so exactly one end can be checked whatever the
    // job.
    const auto end = [&ends](Guarded_Write_Outcome o) { ends << o; };
    connect(&ops, &Mode_Operations::settings_written, this, end);
    connect(&ops, &Mode_Operations::clock_set, this, end);
    connect(&ops, &Mode_Operations::contactor_changed, this, end);
    connect(&ops, &Mode_Operations::command_sent, this,
            [&end](AB_Work_Command, Guarded_Write_Outcome o) { end(o); });
    if (job == QLatin1String("queue"))
        ops.set_jobs->write_settings({request("stFloatVoltage.0", 'i', "5356"),
                                      request("stBoostVoltage.0", 'i', "5600"),
                                      request("psDescription.0", 'x', "cee0")});
    else if (job == QLatin1String("clock"))
        ops.set_clock({0, QDate(2025, 2, 1), QTime(3, 4, 5)}, QString());
    else if (job == QLatin1String("command"))
        ops.battery_command(AB_Work_Command::Start_Standard_Test, QString());
    else
        ops.change_contactor({1, true, 0}, QString());
    // the held set is under way, its tool waiting for the agent
    QTRY_COMPARE_WITH_TIMEOUT(lines("calls").size(), sent, 10000);
    QVERIFY(ops.set_jobs->runner->running());

    QElapsedTimer clock;
    clock.start();
    ops.cancel();
    // cancel does not emit the end inside its own call.
    QVERIFY(ends.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(ends.size(), 1, 10000);
    // well inside the tools' own time-out of 5 s
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(ends.first(), Guarded_Write_Outcome::Lost);
    QVERIFY(!ops.set_jobs->runner->running());
    // Nothing was refused, so no box list exists; only the held and unsent queue sets are not
    // confirmed.
    QCOMPARE(ops.not_confirmed(), not_confirmed);
    QVERIFY(ops.not_written().isEmpty());
    QTest::qWait(2 * Snmp_Set_Jobs::queue_gap_ms);
    // Nothing more is sent after the cancel and no second end follows.
    QCOMPARE(lines("calls").size(), sent);
    QCOMPARE(ends.size(), 1);
}

void Test_Snmp_Set_Jobs::control_writes_data()
{
    QTest::addColumn<QString>("job");    // "clock", "command <code>", "contactor <k> <close>"
    QTest::addColumn<Steering>("steering");
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("outcome");
    // The expected code of confirmed_command, or -1 when none should be named.
    QTest::addColumn<int>("confirmed");  // the command the echo names; -1 none

    const int accepted = int(Guarded_Write_Outcome::Accepted);
    const int refused = int(Guarded_Write_Outcome::Refused);
    const int lost = int(Guarded_Write_Outcome::Lost);
    // 01.02.2025 03:04:05 as the editors show it
    const QString clock = call("psTime.0", "s", "01022025030405");
    QTest::newRow("clock/echoed") << "clock" << Steering() << clock << accepted << -1;
    // The echoed digits differ from the sent ones in their last place, so the outcome is Refused.
    QTest::newRow("clock/other echo") << "clock" << Steering{{"echo-psTime.0", "STRING: \"01022025030406\""}}
                                      << clock << refused << -1;
    // For control writes exit 2 gives Refused, while exit 1 on the next row gives Lost.
    QTest::newRow("clock/refused") << "clock" << Steering{{"exit-psTime.0", "2"}} << clock << refused << -1;
    QTest::newRow("clock/silent") << "clock" << Steering{{"exit-psTime.0", "1"}} << clock << lost << -1;
    // the digits sent, echoed for another object: not set
    QTest::newRow("clock/echo of another object")
        << "clock" << Steering{{"line-psTime.0", "ZELMOR-KRD7::psTimeZone.0 = STRING: \"01022025030405\""}}
        << clock << refused << -1;
    QTest::newRow("clock/blank lines only") << "clock" << Steering{{"blank-psTime.0", ""}} << clock << lost << -1;

    const QString start_standard = call("psTestControl.0", "i", "1");
    // The job's number is cast to AB_Work_Command; confirmed 1 means the echo names the same
    // command that was sent.
    QTest::newRow("command/start echoed") << "command 1" << Steering() << start_standard << accepted << 1;
    // Code 4 sends 0 to psShortTestControl, but an echo of 1 makes the confirmed command 5: it
    // follows the echo.
    QTest::newRow("command/stop echoed as a start")
        << "command 4" << Steering{{"echo-psShortTestControl.0", "INTEGER: 1"}}
        << call("psShortTestControl.0", "i", "0") << accepted << 5;
    // An echo for another object leaves the write Accepted but confirms no command.
    QTest::newRow("command/echo of another object")
        << "command 1" << Steering{{"line-psTestControl.0", "ZELMOR-KRD7::psOther.0 = INTEGER: 1"}}
        << start_standard << accepted << -1;
    // a start echoed for the short test: neither the standard start nor the short one is told
    QTest::newRow("command/echo of another command")
        << "command 1" << Steering{{"line-psTestControl.0", "ZELMOR-KRD7::psShortTestControl.0 = INTEGER: 1"}}
        << start_standard << accepted << -1;
    QTest::newRow("command/blank lines only") << "command 1" << Steering{{"blank-psTestControl.0", ""}}
                                              << start_standard << lost << -1;
    // Code 2 sends 0 to psEqChargeControl and code 3 sends 1 to it, as the expected calls show.
    QTest::newRow("command/charge stop") << "command 2" << Steering()
                                         << call("psEqChargeControl.0", "i", "0") << accepted << 2;
    QTest::newRow("command/refused") << "command 3" << Steering{{"exit-psEqChargeControl.0", "2"}}
                                     << call("psEqChargeControl.0", "i", "1") << refused << -1;
    QTest::newRow("command/silent") << "command 1" << Steering{{"exit-psTestControl.0", "1"}}
                                    << start_standard << lost << -1;

    // In these rows opening sends 1 and closing sends 0; index 2 addresses psContactorL2VDState.
    QTest::newRow("contactor/open echoed") << "contactor 2 0" << Steering()
                                           << call("psContactorL2VDState.0", "i", "1") << accepted << -1;
    // Index 0 addresses psContactorBLVDState; a close sends 0, and an echo of 1 is Refused.
    QTest::newRow("contactor/close echoed as open")
        << "contactor 0 1" << Steering{{"echo-psContactorBLVDState.0", "INTEGER: 1"}}
        << call("psContactorBLVDState.0", "i", "0") << refused << -1;
    QTest::newRow("contactor/silent") << "contactor 3 1" << Steering{{"exit-psContactorL3VDState.0", "1"}}
                                      << call("psContactorL3VDState.0", "i", "0") << lost << -1;
    // An echo naming another contactor is Refused, even with the right value.
    QTest::newRow("contactor/echo of another contactor")
        << "contactor 2 0" << Steering{{"line-psContactorL2VDState.0", "ZELMOR-KRD7::psContactorL1VDState.0 = INTEGER: 1"}}
        << call("psContactorL2VDState.0", "i", "1") << refused << -1;
}

void Test_Snmp_Set_Jobs::control_writes()
{
    QFETCH(QString, job);
    QFETCH(Steering, steering);
    QFETCH(QString, call);
    QFETCH(int, outcome);
    QFETCH(int, confirmed);
    steer(steering);

    Snmp_Set_Jobs jobs;
    QCOMPARE(jobs.set_access(settings(false), QStringLiteral("/nonexistent/mibs")),
             Snmp_Command_Line::Problem::None);
    // ends counts the end signals, told keeps the last outcome and code the command reported.
    int ends = 0;
    int told = -1;
    int code = -1;
    const auto end = [&ends, &told](Guarded_Write_Outcome o) {
        ++ends;
        told = int(o);
    };
    connect(&jobs, &Snmp_Set_Jobs::clock_set, this, end);
    connect(&jobs, &Snmp_Set_Jobs::contactor_changed, this, end);
    connect(&jobs, &Snmp_Set_Jobs::command_sent, this, [&end, &code](AB_Work_Command c, Guarded_Write_Outcome o) {
        code = int(c);
        end(o);
    });
    // The job text is split into words: the kind, then the command code or the contactor index and
    // close flag.
    const QStringList words = job.split(QLatin1Char(' '));
    if (words[0] == QLatin1String("clock"))
        jobs.set_clock(QDate(2025, 2, 1), QTime(3, 4, 5));
    else if (words[0] == QLatin1String("command"))
        jobs.battery_command(AB_Work_Command(words[1].toInt()));
    else
        jobs.change_contactor(words[1].toInt(), words[2] == QLatin1String("1"));
    // never inside the start call
    QCOMPARE(ends, 0);
    QTRY_COMPARE_WITH_TIMEOUT(ends, 1, 30000);
    QCOMPARE(told, outcome);
    if (words[0] == QLatin1String("command")) {
        QCOMPARE(code, words[1].toInt());
        // confirmed_command is tested for presence before it is read; an empty result compares as
        // -1.
        QCOMPARE(jobs.confirmed_command() ? int(*jobs.confirmed_command()) : -1, confirmed);
    }
    // one run, never repeated
    QTest::qWait(300);
    // Exactly one logged call, checked after 300 ms, shows the write was never repeated.
    QCOMPARE(lines("calls"), QStringList{call});
    QCOMPARE(ends, 1);
}

QTEST_GUILESS_MAIN(Test_Snmp_Set_Jobs)
#include "test_snmp_set_jobs.moc"
