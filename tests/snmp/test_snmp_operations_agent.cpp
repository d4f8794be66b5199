// The SNMP operations' objects end to end: the real snmpbulkwalk and snmpset, run as the program
// runs them (argument list, private snmp.conf), against krd7-sim's snmpd. The event-log walk
// gives every row of the scenario's journal, the test walks its stored tests, the point walks
// their control points; an empty or too long journal, a missing table and a silent agent come
// out as the codecs tell them; every set reaches the agent with its type and bytes (secrets as
// length and digest in the simulator's log), changes the live state and echoes what was sent;
// a refusal is no answer.

#include "journal/Event_Ring.h"
#include "journal/Event_Texts.h"
#include "sim/Controller_Data.h"
#include "sim/Scenario_Loader.h"
#include "sim/Snmp_Controller_View.h"
#include "snmp/Snmp_Command_Line.h"
#include "snmp/Snmp_Echo_Judge.h"
#include "snmp/Snmp_Journal_Decoder.h"
#include "snmp/Snmp_Points_Decoder.h"
#include "snmp/Snmp_Poll_Decoder.h"
#include "snmp/Snmp_Test_Decoder.h"
#include "snmp/Snmp_Tool_Runner.h"
#include "support/Sim_Process.h"
#include "tests/snmp/Snmp_Scenario.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Joins the KRD7_BIN_DIR environment value with "/mibs", so every walk and set is given the same
// MIB folder; if the variable is unset, the result is just "/mibs".
QString mib_folder()
{
    return qEnvironmentVariable("KRD7_BIN_DIR") + QStringLiteral("/mibs");
}

} // namespace

// One simulator process serves every test: initTestCase starts it once, and init resets it before
// each test. The run, walk and set helpers start the real tools against it, and sets_logged reads
// back what the agent recorded.
class Test_Snmp_Operations_Agent : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void event_log_is_the_scenario_data();
    void event_log_is_the_scenario();
    void journal_empty_long_or_not_answered_data();
    void journal_empty_long_or_not_answered();
    void battery_tests_and_points_are_the_scenario();
    void sets_reach_the_agent_with_type_and_bytes_data();
    void sets_reach_the_agent_with_type_and_bytes();
    void control_writes_change_the_live_state();
    void refusals_are_no_answer();

private:
    // Gives back a default Snmp_Tool_Reply when the tool cannot start or never reports finishing,
    // so callers only check reply.answered.
    Snmp_Tool_Reply run(const Snmp_Tool_Command &command, int wait_ms = 120000);
    Snmp_Tool_Reply walk(const QString &object, const QString &access = QStringLiteral("v2c"));
    Snmp_Tool_Reply set(const QString &object, const Snmp_Set_Value &value,
                        const QString &access = QStringLiteral("v2c"));
    // Lists the set requests from the simulator's SNMP log, in log order, one entry per request.
    QStringList sets_logged() const;

    // Shared by all tests; faults and counters left on it by one test are cleared only by the
    // reset in init.
    Sim_Process sim;
    // Stays 0 until the agent starts; a 0 port fails initTestCase.
    quint16 port = 0;
    // Loaded once and compared against in every test; the simulator is assumed to serve this same
    // scenario.
    Snmp_Scenario::Data scenario;
};

void Test_Snmp_Operations_Agent::initTestCase()
{
    // The scenario is loaded before the agent starts, so a broken scenario fails the run before
    // any process is started.
    QVERIFY(scenario.load());
    // A returned port of 0 means the start failed, and sim.error() then carries the reason for the
    // failure message.
    port = Snmp_Scenario::start_with_agent(sim);
    QVERIFY2(port, qPrintable(sim.error()));
}

void Test_Snmp_Operations_Agent::init()
{
    // The counters the tests check, such as snmp_sets=1 or clock_sets=1, assume the state this
    // reset leaves behind.
    QCOMPARE(sim.control(QStringLiteral("reset")), QStringLiteral("ok"));
}

Snmp_Tool_Reply Test_Snmp_Operations_Agent::run(const Snmp_Tool_Command &command, int wait_ms)
{
    Snmp_Tool_Runner runner;
    runner.time_limit_ms = wait_ms;
    // The spy is connected before run() starts the tool, so a finished signal sent at once is not
    // lost.
    QSignalSpy finished(&runner, &Snmp_Tool_Runner::finished);
    // the limit bounds the tool's silence; a long walk on a loaded machine may take longer
    if (!runner.run(command) || !finished.wait(5 * wait_ms))
        return Snmp_Tool_Reply();
    // The first emission's first argument is the reply, carried in a QVariant; with the default
    // limit the wait allows 5 × 120000 = 600000 ms.
    return finished.first().first().value<Snmp_Tool_Reply>();
}

Snmp_Tool_Reply Test_Snmp_Operations_Agent::walk(const QString &object, const QString &access)
{
    // The access name ("v2c" or "SHA AES") and the agent's port are turned into connection
    // settings, the same way the program builds them.
    return run(Snmp_Command_Line::walk(Snmp_Scenario::access(access, port), mib_folder(), object));
}

Snmp_Tool_Reply Test_Snmp_Operations_Agent::set(const QString &object, const Snmp_Set_Value &value,
                                                const QString &access)
{
    // Builds the snmpset command line through the program's own builder, so quoting and type
    // letters are tested as shipped.
    return run(Snmp_Command_Line::snmp_set_command(Snmp_Scenario::access(access, port), mib_folder(),
                                                   object, value));
}

QStringList Test_Snmp_Operations_Agent::sets_logged() const
{
    QStringList sets;
    // A log line counts when its second space-separated word is "set"; the first word is ignored.
    for (const QString &line : sim.snmp_log())
        if (line.section(QLatin1Char(' '), 1, 1) == QLatin1String("set"))
            sets << line.section(QLatin1Char(' '), 2);
    return sets;
}

void Test_Snmp_Operations_Agent::event_log_is_the_scenario_data()
{
    QTest::addColumn<QString>("access");
    // The same walk runs once per access kind, so the v2c and v3 paths must decode to identical
    // rows.
    QTest::newRow("access/v2c") << "v2c";
    QTest::newRow("access/v3 SHA AES") << "SHA AES";
}

void Test_Snmp_Operations_Agent::event_log_is_the_scenario()
{
    QFETCH(QString, access);
    const Snmp_Tool_Reply reply = walk(Snmp_Journal_Decoder::table(), access);
    QVERIFY(reply.answered);
    const Snmp_Journal journal = Snmp_Journal_Decoder::decode_output(reply.output);
    // The tool answering is not enough: the decoder must also accept the output as a journal.
    QVERIFY(journal.answered);
    // A full walk of a journal no longer than the log must not be flagged as cut short.
    QVERIFY(!journal.cut);
    // the walk from the newest index 3141: 10000 positions, one erased
    QCOMPARE(scenario.newest_first.size(), 9999);
    QCOMPARE(journal.rows.size(), scenario.newest_first.size());
    int hidden = 0, unread = 0;
    for (int i = 0; i < journal.rows.size(); ++i) {
        bool shown = false;
        // Builds the expected number, time, kind and event for row i from the scenario entry and
        // the zone, and reports through shown whether the page shows that row.
        const QStringList expected = Snmp_Scenario::journal_row(scenario.newest_first[i], i, scenario.zone, &shown);
        const Snmp_Journal_Row &r = journal.rows[i];
        QCOMPARE(QStringList({r.number, r.time, r.kind, r.event}), expected);
        QCOMPARE(r.shown, shown);
        // The bools add 0 or 1, counting hidden rows and rows whose kind reads as a read error.
        hidden += !r.shown;
        unread += r.kind == QStringLiteral("Ошибка считывания");
    }
    // The scenario holds exactly two hidden rows and one unreadable row, so a decoder that drops
    // or invents either kind fails here.
    QCOMPARE(hidden, 2);
    QCOMPARE(unread, 1);
    // the newest rows as the page shows them
    QCOMPARE(QStringList({journal.rows[0].number, journal.rows[0].time, journal.rows[0].kind, journal.rows[0].event}),
             QStringList({"1", "14.03.2025 09:15:00", "Факт события", "Установка часов"}));
    // The second-newest row has an empty event text, and it must stay empty rather than be filled
    // in.
    QCOMPARE(journal.rows[1].event, QString());
    QCOMPARE(journal.rows[4].event, QStringLiteral("Сохранение настроек (SNMPv3: 10.20.30.200)"));
    QCOMPARE(journal.rows[5].event, QStringLiteral("Сброс пароля меню"));
    QCOMPARE(journal.rows[17].event, QStringLiteral("Сохранение настроек (MB: 192.168.1.20)"));
}

void Test_Snmp_Operations_Agent::journal_empty_long_or_not_answered_data()
{
    // Each row gives a fault line for the simulator, plus the expected answered, row-count and cut
    // results of the decoded walk.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("cut");
    QTest::newRow("journal/empty") << "snmp psExtJournalTable rows:0" << true << 0 << false;
    // The agent is made to offer 10050 rows, and the decoder keeps only 10000 and marks the
    // journal as cut.
    QTest::newRow("journal/longer than the log") << "snmp psExtJournalTable rows:10050" << true << 10000 << true;
    // A missing table and a silent agent both end as not answered with no rows, so the page cannot
    // tell them apart from the result alone.
    QTest::newRow("journal/not on the agent") << "snmp psExtJournalTable missing" << false << 0 << false;
    QTest::newRow("journal/agent silent") << "snmp * silent" << false << 0 << false;
}

void Test_Snmp_Operations_Agent::journal_empty_long_or_not_answered()
{
    QFETCH(QString, fault);
    QFETCH(bool, answered);
    QFETCH(int, rows);
    QFETCH(bool, cut);
    // The fault is installed before the walk and cleared right after it, before any comparison, so
    // a failed check cannot leave the fault active.
    QVERIFY(sim.fault(fault));
    Snmp_Connection_Settings access = Snmp_Scenario::access(QStringLiteral("v2c"), port);
    if (fault.contains(QLatin1String("silent"))) {
        // a silent agent is told by the tool's own time-out: a short one
        access.timeout_seconds = 1;
        access.retries = 0;
    }
    const Snmp_Tool_Reply reply = run(Snmp_Command_Line::walk(access, mib_folder(), Snmp_Journal_Decoder::table()));
    QVERIFY(sim.clear_faults());
    // only an answered run's output goes to the decoder
    const Snmp_Journal journal = Snmp_Journal_Decoder::decode_output(reply.answered ? reply.output : QByteArray());
    QCOMPARE(journal.answered, answered);
    QCOMPARE(journal.rows.size(), rows);
    QCOMPARE(journal.cut, cut);
    // Only the "longer than the log" row reaches 10000 rows.
    if (rows == 10000) {
        // the shown entries first, then the ring's older ones
        bool shown = false;
        // Row 9998 is the last of the scenario's 9999 entries, the oldest. Index 0 is passed only
        // because just its time, element [1], is compared.
        QCOMPARE(journal.rows[9998].time, Snmp_Scenario::journal_row(scenario.newest_first.last(), 0, scenario.zone, &shown)[1]);
        // Row 9999 lies past the scenario's entries, so only a non-empty time is required of it.
        QVERIFY(!journal.rows[9999].time.isEmpty());
    }
}

void Test_Snmp_Operations_Agent::battery_tests_and_points_are_the_scenario()
{
    for (const Test_Files::Kind kind : {Test_Files::Kind::Standard, Test_Files::Kind::Short}) {
        const bool short_test = kind == Test_Files::Kind::Short;
        // The newest slot is read from the scenario's input values at 16 for short tests and 10
        // for standard ones, and the decoder needs it to map places to files.
        const int newest_slot = scenario.data.input.value(short_test ? 16 : 10);
        // Short tests are walked over v3 and standard tests over v2c, so both access paths are
        // covered.
        const Snmp_Tool_Reply reply = walk(Snmp_Test_Decoder::table(kind), short_test ? "SHA AES" : "v2c");
        QVERIFY(reply.answered);
        const Snmp_Test_Read read = Snmp_Test_Decoder::decode_output(reply.output, kind, newest_slot);
        QVERIFY(read.answered);
        // Each kind must yield four stored tests.
        QCOMPARE(read.list.summaries.size(), 4);
        for (const Test_Summary &s : read.list.summaries) {
            // the scenario's test at this place, as a file read gives it
            const QVector<QVector<quint16>> records = Snmp_Controller_View::test_records(scenario.data, short_test, s.place + 1);
            QVERIFY(!records.isEmpty());
            // The last record of a test is its summary, which the walk's row must match.
            const QVector<quint16> &w = records.last();
            QByteArray bytes;
            for (quint16 v : w)
                bytes += char(v >> 8), bytes += char(v & 0xFF);
            const Test_Info_Record file = Test_Info_Record::decode(bytes, true);
            QCOMPARE(s.file, Test_Files::file_of_place(kind, newest_slot, s.place));
            // the controller's own start: the file's start shifted by the zone
            QCOMPARE(s.record.end_time, qint32(quint32(file.end_time) + quint32(900 * scenario.zone)));
            QCOMPARE(s.record.duration, file.duration);
            QCOMPARE(s.record.result_code, file.result_code);
            QCOMPARE(s.record.capacity, file.capacity);
            QCOMPARE(s.record.end_voltage, file.end_voltage);
            QCOMPARE(s.record.end_temperature, file.end_temperature);
            QCOMPARE(s.record.mean_current, file.mean_current);
            QCOMPARE(s.record.rated_capacity, file.rated_capacity);
            // For standard tests, the group count is the number of set bits among the low four
            // bits of word 7: 0x000B gives 3. Short tests carry 0.
            QCOMPARE(int(s.record.group_mask), short_test ? 0 : qPopulationCount(quint32(w[7] & 0xF)));
            if (short_test)
                continue;

            // Each standard test has its own points table, chosen by the test number that belongs
            // to its place.
            const Snmp_Tool_Reply points_reply = walk(Snmp_Points_Decoder::table(Snmp_Points_Decoder::test_number(s.place)));
            QVERIFY(points_reply.answered);
            const Snmp_Points_Read points = Snmp_Points_Decoder::decode_output(points_reply.output, s);
            QVERIFY(points.answered);
            // The table always has table_rows entries, but only as many are shown as the test has
            // records.
            QCOMPARE(points.points.points.size(), Snmp_Points_Decoder::table_rows);
            QCOMPARE(points.points.shown_count(), records.size());
            for (int p = 0; p < records.size(); ++p) {
                const QVector<quint16> &pw = records[p];
                const Test_Info_Record &got = points.points.points[p];
                // Words 4 and 5 form the duration, high word first: 1 and 2 give 65538.
                QCOMPARE(quint32(got.duration), quint32(pw[4]) << 16 | pw[5]);
                // A point's time is the test's start (its end minus its duration) plus the point's
                // own duration.
                QCOMPARE(quint32(got.end_time), quint32(s.record.end_time) - quint32(s.record.duration) + quint32(got.duration));
                QCOMPARE(got.end_voltage, pw[10]);
                QCOMPARE(got.mean_current, pw[12]);
                QCOMPARE(got.capacity, quint32(pw[8]) << 16 | pw[9]);
                // Temperature is read as signed, so a word such as 0xFFFB gives -5.
                QCOMPARE(got.end_temperature, qint16(pw[11]));
            }
        }
    }
}

void Test_Snmp_Operations_Agent::sets_reach_the_agent_with_type_and_bytes_data()
{
    QTest::addColumn<QString>("access");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("logged");   // "<type> <value>" in the simulator's log
    // Integers are logged as "int:" with the decimal value, including negative values over v3.
    QTest::newRow("integer/v2c") << "v2c" << "stFloatVoltage.0" << "i" << "5356" << "integer int:5356";
    QTest::newRow("integer/v3 negative") << "SHA AES" << "stLowTemperatureTherehold.0" << "i" << "-50" << "integer int:-50";
    // Strings are logged as the hex of their bytes, so a quote, backslash or blank that the
    // command line mangled would show up as different bytes.
    QTest::newRow("string/quote, backslash, blank") << "v2c" << "stSNMPOperatorName.0" << "s" << "a b\"c\\d"
                                                    << QString("string hex:" + QByteArray("a b\"c\\d").toHex());
    // A value starting with a dash must reach the agent as data and not be read as a tool option.
    QTest::newRow("string/leading dash") << "SHA AES" << "stSNMPEngineerName.0" << "s" << "-v 1 x"
                                         << QString("string hex:" + QByteArray("-v 1 x").toHex());
    // With type "x", the hex text is sent as raw bytes and logged as an octet value.
    QTest::newRow("hex/Windows-1251 text") << "v2c" << "psDescription.0" << "x" << "cee0f1" << "octet hex:cee0f1";
    // "0x" sends no bytes at all, and the agent logs an empty string.
    QTest::newRow("hex/none") << "v2c" << "psDescription.0" << "x" << "0x" << "string hex:";
    // Secrets are logged only as their length and SHA-256 hex digest. "NewAuth01" has 9 bytes, and
    // "wr1te" has 5.
    QTest::newRow("secret/v3 password") << "SHA AES" << "stSNMPAdministratorAuthPassword.0" << "s" << "NewAuth01"
                                        << QString("string secret:len=9,sha256="
                                                   + QCryptographicHash::hash("NewAuth01", QCryptographicHash::Sha256).toHex());
    QTest::newRow("secret/community") << "v2c" << "stSNMPWriteComunity.0" << "s" << "wr1te"
                                      << QString("string secret:len=5,sha256="
                                                 + QCryptographicHash::hash("wr1te", QCryptographicHash::Sha256).toHex());
}

void Test_Snmp_Operations_Agent::sets_reach_the_agent_with_type_and_bytes()
{
    QFETCH(QString, access);
    QFETCH(QString, object);
    QFETCH(QString, type);
    QFETCH(QString, value);
    QFETCH(QString, logged);
    // "i" parses the text as a 64-bit integer, "x" keeps the hex text exactly as written, and
    // anything else is sent as a string.
    const Snmp_Set_Value v = type == QLatin1String("i") ? Snmp_Set_Value::integer(value.toLongLong())
                           : type == QLatin1String("x") ? Snmp_Set_Value{QStringLiteral("x"), value}
                                                        : Snmp_Set_Value::string(value);
    const Snmp_Tool_Reply reply = set(object, v, access);
    QVERIFY2(reply.answered, reply.output.constData());
    // The echo the tool prints must match the object, the type letter and the value that were
    // sent.
    QVERIFY2(Snmp_Echo_Judge::set_echo_matches(reply.output, object, type.at(0), value), reply.output.constData());
    // Exactly one set reaches the log, and the agent finished it.
    QCOMPARE(sets_logged(), QStringList{object + QLatin1Char(' ') + logged + QStringLiteral(" DONE")});
    // The status line must end with one set and no refusals since the reset.
    QVERIFY(sim.control(QStringLiteral("status")).endsWith(QStringLiteral(" snmp_sets=1 snmp_refused=0")));
    // a secret is in no file of the simulator's
    if (logged.contains(QLatin1String("secret:"))) {
        QFile log(sim.snmp_log_path());
        QVERIFY(log.open(QIODevice::ReadOnly));
        // Reads the whole log file and requires that the plain secret appears nowhere in it.
        QVERIFY(!log.readAll().contains(value.toUtf8()));
    }
}

void Test_Snmp_Operations_Agent::control_writes_change_the_live_state()
{
    // the clock, as the editors show it: the agent keeps it, its own time then reads the same
    const QString clock = Snmp_Echo_Judge::clock_text(QDate(2025, 2, 1), QTime(3, 4, 5));
    Snmp_Tool_Reply r = set(Snmp_Echo_Judge::clock_object(), Snmp_Set_Value::clock(QDate(2025, 2, 1), QTime(3, 4, 5)));
    QVERIFY(r.answered);
    QVERIFY(Snmp_Echo_Judge::clock(r.output, clock).accepted);
    // The set time is local, and UTC is that time minus 900 × zone seconds. For example, zone 12
    // turns 03:04:05 into 00:04:05.
    const qint64 utc = QDateTime(QDate(2025, 2, 1), QTime(3, 4, 5), Qt::UTC).toSecsSinceEpoch() - 900 * scenario.zone;
    const QString status = sim.control(QStringLiteral("status"));
    // Takes the status line's second word, drops its first six characters and reads the rest as
    // seconds, allowing 5 s for the time the run takes.
    QVERIFY(qAbs(status.section(QLatin1Char(' '), 1, 1).mid(6).toLongLong() - utc) <= 5);
    QVERIFY(status.contains(QStringLiteral(" clock_sets=1 ")));

    using Command = Snmp_Echo_Judge::Command;
    using Effect = Snmp_Echo_Verdict::Effect;
    // One command write: the value written, the effect its echo must report, and the simulator's
    // procedures reply afterwards.
    struct Step { Command command; int value; Effect effect; const char *procedures; };
    // Each expected reply builds on the step before it. Judging from the table, the flags are
    // charge, standard test and short test, and the sequence ends with all three at 0.
    const Step steps[] = {
        {Command::Standard_Test, 1, Effect::Standard_Started, "ok 0,1,0"},
        {Command::Equalizing_Charge, 1, Effect::Charge_Started, "ok 1,1,0"},
        {Command::Standard_Test, 0, Effect::Standard_Stopped, "ok 1,0,0"},
        {Command::Short_Test, 1, Effect::Short_Started, "ok 1,0,1"},
        {Command::Equalizing_Charge, 0, Effect::Charge_Stopped, "ok 0,0,1"},
        {Command::Short_Test, 0, Effect::Short_Stopped, "ok 0,0,0"}};
    for (const Step &step : steps) {
        // The command writes go over v3, while the clock and contactor writes use the default v2c.
        r = set(Snmp_Echo_Judge::command_object(step.command), Snmp_Set_Value::integer(step.value), "SHA AES");
        QVERIFY(r.answered);
        QCOMPARE(Snmp_Echo_Judge::command(r.output, Snmp_Echo_Judge::command_object(step.command)).effect,
                 step.effect);
        QCOMPARE(sim.control(QStringLiteral("procedures")), QLatin1String(step.procedures));
    }

    // each contactor opened (1) and closed (0) by hand
    const int all = sim.control(QStringLiteral("contactors")).mid(3).toInt();
    for (int k = 0; k < 4; ++k) {
        for (const int value : {1, 0}) {
            r = set(Snmp_Echo_Judge::contactor_object(k), Snmp_Set_Value::integer(value));
            QVERIFY(r.answered);
            QVERIFY(Snmp_Echo_Judge::contactor(r.output, Snmp_Echo_Judge::contactor_object(k),
                                               QString::number(value))
                        .accepted);
            const int mask = sim.control(QStringLiteral("contactors")).mid(3).toInt();
            // Writing 1 clears bit k and writing 0 sets it, so after each contactor's pair its bit
            // is set again.
            QCOMPARE(bool(mask >> k & 1), value == 0);
        }
    }
    // Every contactor ends closed, so the low four bits are all set and the higher bits are
    // unchanged.
    QCOMPARE(sim.control(QStringLiteral("contactors")).mid(3).toInt(), all | 0xF);
    // one tool run each: one set in the log for every write
    QCOMPARE(sets_logged().size(), 1 + 6 + 8);
}

void Test_Snmp_Operations_Agent::refusals_are_no_answer()
{
    // The trailing count limits this refusal to one request; the psTestControl fault is given no
    // count.
    QVERIFY(sim.fault(QStringLiteral("snmp stFloatVoltage refuse:wrong-value 1")));
    QVERIFY(sim.fault(QStringLiteral("snmp psTestControl refuse:resource-unavailable")));
    // Active faults are listed in the order they were installed, joined by "; ".
    QCOMPARE(sim.control(QStringLiteral("faults")),
             QStringLiteral("ok snmp stFloatVoltage refuse:wrong-value 1; snmp psTestControl refuse:resource-unavailable"));
    // The simulator must reject each of these malformed fault lines with a reply starting with
    // "error ".
    for (const char *bad : {"snmp stFloatVoltage refuse:bogus", "snmp psTestTable rows:3",
                            "snmp psExtJournalTable rows:3 2", "snmp psExtJournalTable rows:x"})
        QVERIFY2(sim.control(QStringLiteral("fault ") + QLatin1String(bad)).startsWith(QLatin1String("error ")), bad);
    Snmp_Tool_Reply r = set(QStringLiteral("stFloatVoltage.0"), Snmp_Set_Value::integer(5400));
    QVERIFY(!r.answered);
    // A refused set ends the tool with exit code 2, which the runner reports as not answered.
    QCOMPARE(r.exit_code, 2);
    // A refused command is shown with the connection-error text.
    QCOMPARE(Snmp_Echo_Judge::command(set(QStringLiteral("psTestControl.0"), Snmp_Set_Value::integer(1)).output,
                                      QStringLiteral("psTestControl.0"))
                 .text,
             QStringLiteral("Ошибка. Проверьте подключение"));
    // The refused test start must leave every procedure stopped.
    QCOMPARE(sim.control(QStringLiteral("procedures")), QStringLiteral("ok 0,0,0"));
    // the switch for one request is gone: the next set is done
    QVERIFY(set(QStringLiteral("stFloatVoltage.0"), Snmp_Set_Value::integer(5400)).answered);
    // the agent's own check refuses a value out of range
    r = set(QStringLiteral("stBoostEnable.0"), Snmp_Set_Value::integer(2));
    QVERIFY(!r.answered);
    // Injected refusals end in "fault", the agent's own refusal has no suffix, and a finished set
    // ends in "DONE". All four are logged in the order they were sent.
    QCOMPARE(sets_logged(), QStringList({"stFloatVoltage.0 integer int:5400 wrong-value fault",
                                         "psTestControl.0 integer int:1 resource-unavailable fault",
                                         "stFloatVoltage.0 integer int:5400 DONE",
                                         "stBoostEnable.0 integer int:2 wrong-value"}));
    // Four sets were received, and three of them were refused.
    QVERIFY(sim.control(QStringLiteral("status")).endsWith(QStringLiteral(" snmp_sets=4 snmp_refused=3")));
}

// The test needs no GUI application. The moc include is required because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(Test_Snmp_Operations_Agent)
#include "test_snmp_operations_agent.moc"
