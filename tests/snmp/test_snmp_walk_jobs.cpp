// The SNMP reads (event log, standard and short tests, control points) through the SNMP
// operations, with a stand-in snmpbulkwalk: one walk of the right table per read; a walk with no
// answer (nothing printed, a time-out, refused credentials, an error exit), no such table or a
// table that is not whole (cut inside a line, the view ending inside it, a row without one of its
// columns) ends the read Failed and keeps the last good result; an empty table is an answer with
// no rows; a cancel before the walk runs nothing, during the walk kills it and ends the read; a
// stopped read
// reaches nobody; each read ends exactly once, never inside the call that starts it.

#include "snmp/Snmp_Operations.h"
#include "snmp/Snmp_Tool_Runner.h"
#include "snmp/Snmp_Walk_Jobs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// logs the object it is asked for, then runs the behaviour file of that object
const char *stand_in = R"(#!/bin/sh
dir=$(dirname "$0")
for last; do :; done
object=${last#ZELMOR-KRD7::}
echo "$object" >> "$dir/calls"
if [ -f "$dir/do-$object" ]; then . "$dir/do-$object"; fi
exit 0
)";

QByteArray hex_of(const QByteArray &text)
{
    return text.toHex(' ').toUpper();
}

// what the agent prints for each table when all is well
QByteArray journal_output()
{
    return "ZELMOR-KRD7::psExtJournalNumber.1 = INTEGER: 1\n"
           "ZELMOR-KRD7::psExtJournalNumber.2 = INTEGER: 2\n"
           "ZELMOR-KRD7::psExtJournalNumber.3 = INTEGER: 3\n"
           "ZELMOR-KRD7::psExtJournalTime.1 = Hex-STRING: " + hex_of("14032025091500") + "\n"
           "ZELMOR-KRD7::psExtJournalTime.2 = Hex-STRING: " + hex_of("14032025091200") + "\n"
           "ZELMOR-KRD7::psExtJournalTime.3 = Hex-STRING: " + hex_of("13032025212247") + "\n"
           "ZELMOR-KRD7::psExtJournalMode.1 = INTEGER: 2\n"
           "ZELMOR-KRD7::psExtJournalMode.2 = INTEGER: 3\n"
           "ZELMOR-KRD7::psExtJournalMode.3 = INTEGER: 1\n"
           "ZELMOR-KRD7::psExtJournalEvent.1 = INTEGER: 514\n"
           "ZELMOR-KRD7::psExtJournalEvent.2 = INTEGER: 340\n"
           "ZELMOR-KRD7::psExtJournalEvent.3 = INTEGER: 418\n";
}

// every column of the table for each of the four tests, column by column as the agent walks it
QByteArray tests_output(const QByteArray &prefix)
{
    QList<QPair<QByteArray, QByteArray>> columns{{"Length", "3600 s"}, {"Capacity", "50000"},
                                                {"FinalVoltage", "4600 V"}, {"SetCapacity", ""},
                                                {"Result", "0"}, {"Temperature", "215"},
                                                {"Current", "1000"}};
    if (prefix == "psTest")
        for (const char *g : {"Group1", "Group2", "Group3", "Group4"})
            columns.append(qMakePair(QByteArray(g), QByteArray("1")));
    QByteArray out;
    for (int k = 1; k <= 4; ++k)
        out += "ZELMOR-KRD7::" + prefix + "StartTime." + QByteArray::number(k) + " = Hex-STRING: "
               + hex_of("0" + QByteArray::number(k) + "022024100000") + "\n";
    for (const auto &column : columns) {
        for (int k = 1; k <= 4; ++k) {
            const QByteArray value = column.second.isEmpty() ? QByteArray::number(100 * k) : column.second;
            out += "ZELMOR-KRD7::" + prefix + column.first + "." + QByteArray::number(k) + " = INTEGER: "
                   + value + "\n";
        }
    }
    return out;
}

QByteArray points_output(int test)
{
    const QByteArray t = "ZELMOR-KRD7::psTest" + QByteArray::number(test);
    return t + "PointTimer.1 = INTEGER: 0\n" + t + "PointTimer.2 = INTEGER: 600\n"
           + t + "PointVoltage.1 = INTEGER: 5400 V\n" + t + "PointVoltage.2 = INTEGER: 5100 V\n"
           + t + "PointCurrent.1 = INTEGER: 1000\n" + t + "PointCurrent.2 = INTEGER: 1000\n"
           + t + "PointCapacity.1 = INTEGER: 0\n" + t + "PointCapacity.2 = INTEGER: 166\n"
           + t + "PointTemperature.1 = INTEGER: 215\n" + t + "PointTemperature.2 = INTEGER: 216\n";
}

// the good output of a table's walk
QByteArray good_output(const QByteArray &table)
{
    if (table == "psExtJournalTable")
        return journal_output();
    if (table == "psTestTable")
        return tests_output("psTest");
    if (table == "psShortTestTable")
        return tests_output("psShortTest");
    return points_output(table.mid(6, 1).toInt());
}

// a stand-in that prints this
QByteArray printing(const QByteArray &output)
{
    return "printf '%s' '" + output + "'\n";
}

Test_Summary summary_at(int place)
{
    Test_Summary s;
    s.place = place;
    s.file = 16 + place;
    s.record.end_time = 1700003600;
    s.record.duration = 3600;
    return s;
}

Snmp_Connection_Settings access()
{
    Snmp_Connection_Settings s;
    s.version = Snmp_Connection_Settings::Version::V2c;
    s.host = QStringLiteral("127.0.0.1");
    s.port = QStringLiteral("16100");
    s.read_community = QStringLiteral("public");
    return s;
}

} // namespace

class Test_Snmp_Walk_Jobs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void reads_walk_their_table_data();
    void reads_walk_their_table();
    void no_answer_keeps_the_last_result_data();
    void no_answer_keeps_the_last_result();
    void cancel_and_stop();
    void access_that_cannot_run();

private:
    void behave(const QString &object, const QByteArray &script);
    QStringList calls() const;
    // starts the read named, checks it does not end inside the call, waits for its end
    QList<QVariant> read(Snmp_Operations &ops, const QString &what, bool wait = true);

    QTemporaryDir tools;
};

void Test_Snmp_Walk_Jobs::initTestCase()
{
    qRegisterMetaType<Journal_End>();
    QVERIFY(tools.isValid());
    QFile tool(tools.filePath("snmpbulkwalk"));
    QVERIFY(tool.open(QIODevice::WriteOnly));
    tool.write(stand_in);
    tool.close();
    tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", tools.path().toLocal8Bit() + ":" + qgetenv("PATH"));
}

void Test_Snmp_Walk_Jobs::init()
{
    for (const QString &f : QDir(tools.path()).entryList({"do-*", "calls"}, QDir::Files))
        QFile::remove(tools.filePath(f));
    behave("psExtJournalTable", "printf '%s' '" + journal_output() + "'\n");
    behave("psTestTable", "printf '%s' '" + tests_output("psTest") + "'\n");
    behave("psShortTestTable", "printf '%s' '" + tests_output("psShortTest") + "'\n");
    for (int n = 1; n <= 4; ++n)
        behave(QStringLiteral("psTest%1PointsTable").arg(n), "printf '%s' '" + points_output(n) + "'\n");
}

void Test_Snmp_Walk_Jobs::behave(const QString &object, const QByteArray &script)
{
    QFile file(tools.filePath("do-" + object));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(script);
}

QStringList Test_Snmp_Walk_Jobs::calls() const
{
    QFile file(tools.filePath("calls"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

QList<QVariant> Test_Snmp_Walk_Jobs::read(Snmp_Operations &ops, const QString &what, bool wait)
{
    // every end of every read, as (kind of read, end)
    QList<QVariantList> ends;
    QObject watch;
    connect(&ops, &Mode_Operations::event_log_ended, &watch,
            [&](Journal_End end) { ends.append({QStringLiteral("event log"), QVariant::fromValue(end)}); });
    connect(&ops, &Mode_Operations::tests_ended, &watch, [&](Test_Files::Kind kind, Journal_End end) {
        ends.append({kind == Test_Files::Kind::Short ? QStringLiteral("short tests")
                                                     : QStringLiteral("standard tests"),
                     QVariant::fromValue(end)});
    });
    connect(&ops, &Mode_Operations::points_ended, &watch,
            [&](Journal_End end) { ends.append({QStringLiteral("control points"), QVariant::fromValue(end)}); });
    if (what == "event log")
        ops.read_event_log();
    else if (what == "standard tests")
        ops.read_tests(Test_Files::Kind::Standard);
    else if (what == "short tests")
        ops.read_tests(Test_Files::Kind::Short);
    else
        ops.read_control_points(summary_at(1));
    // never told inside the call
    if (!ends.isEmpty())
        return {QStringLiteral("ended inside the call")};
    if (!wait)
        return {};
    if (!QTest::qWaitFor([&]() { return !ends.isEmpty(); }, 20000))
        return {QStringLiteral("never ended")};
    QTest::qWait(50);
    if (ends.size() != 1)
        return {QStringLiteral("ended more than once")};
    if (ends.first().first().toString() != what)
        return {QStringLiteral("ended as another read")};
    return ends.first();
}

void Test_Snmp_Walk_Jobs::reads_walk_their_table_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("table");
    QTest::newRow("event log") << "event log" << "psExtJournalTable";
    QTest::newRow("standard tests") << "standard tests" << "psTestTable";
    QTest::newRow("short tests") << "short tests" << "psShortTestTable";
    // the second latest test: its place 1 is table 2
    QTest::newRow("control points") << "control points" << "psTest2PointsTable";
}

void Test_Snmp_Walk_Jobs::reads_walk_their_table()
{
    QFETCH(QString, what);
    QFETCH(QString, table);
    Snmp_Operations ops;
    ops.set_access(access(), "/nonexistent/mibs");
    for (Mode_Operations::Job job :
         {Mode_Operations::Job::Event_Log, Mode_Operations::Job::Standard_Tests,
          Mode_Operations::Job::Short_Tests, Mode_Operations::Job::Control_Points})
        QVERIFY(ops.supports(job));
    const QList<QVariant> ended = read(ops, what);
    QVERIFY2(ended.size() > 1, qPrintable(ended.value(0).toString()));
    QCOMPARE(ended.last().value<Journal_End>(), Journal_End::Done);
    QCOMPARE(calls(), QStringList{table});

    if (what == "event log") {
        // in the order the agent walks them, the controller's own times, one row hidden
        const Event_Log_Rows &rows = ops.event_log();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.time_zone(), qint16(0));
        QCOMPARE(rows.texts(0), QStringList({"1", "14.03.2025 09:15:00", "Факт события", "Установка часов"}));
        QVERIFY(!rows.hidden(0));
        QCOMPARE(rows.texts(1)[3], QStringLiteral("Нет резерва ДЗУ"));
        QVERIFY(rows.hidden(1));
        QCOMPARE(rows.texts(2), QStringList({"3", "13.03.2025 21:22:47", "Возникновение события",
                                             "Авария сухого контакта 3"}));
    } else if (what == "control points") {
        const Control_Points &p = ops.points();
        QCOMPARE(p.source, Link_Kind::Snmp);
        QCOMPARE(p.points.size(), 2);
        QCOMPARE(p.points[1].end_time, 1700000000 + 600);
        QCOMPARE(p.points[1].end_voltage, quint16(5100));
        QCOMPARE(p.blocks.size(), 16);
    } else {
        const Test_Summary_List &t = ops.tests();
        QCOMPARE(t.source, Link_Kind::Snmp);
        QCOMPARE(t.time_zone, qint16(0));
        QCOMPARE(t.kind, what == "short tests" ? Test_Files::Kind::Short : Test_Files::Kind::Standard);
        QCOMPARE(t.summaries.size(), 4);
        // oldest first; each test keeps its own rated capacity
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(t.summaries[i].place, 3 - i);
            QCOMPARE(t.summaries[i].record.rated_capacity, quint16(100 * (4 - i)));
            QCOMPARE(t.summaries[i].record.duration, 3600);
        }
    }
}

void Test_Snmp_Walk_Jobs::no_answer_keeps_the_last_result_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("rows");  // what the read then holds: rows, tests or points

    const QByteArray silent = "exit 0\n";
    const QByteArray timed_out = "printf 'ZELMOR-KRD7::psExtJournalNumber.1 = INTEGER: 1\\n'; exit 1\n";
    const QByteArray refused = "echo 'Authentication failure (incorrect password, community or key)' >&2; exit 1\n";
    const QByteArray error_exit = "exit 2\n";
    const int failed = int(Journal_End::Failed), done = int(Journal_End::Done);
    const struct { const char *what; const char *table; int kept; } reads[] = {
        {"event log", "psExtJournalTable", 3}, {"standard tests", "psTestTable", 4},
        {"short tests", "psShortTestTable", 4}, {"control points", "psTest2PointsTable", 2}};
    for (const auto &r : reads) {
        const QByteArray table(r.table);
        const QString tag = QString::fromLatin1(r.what) + '/';
        QTest::newRow(qPrintable(tag + "nothing printed")) << r.what << silent << failed << r.kept;
        QTest::newRow(qPrintable(tag + "time-out")) << r.what << timed_out << failed << r.kept;
        QTest::newRow(qPrintable(tag + "refused credentials")) << r.what << refused << failed << r.kept;
        QTest::newRow(qPrintable(tag + "error exit")) << r.what << error_exit << failed << r.kept;
        QTest::newRow(qPrintable(tag + "no such table"))
            << r.what
            << "echo 'ZELMOR-KRD7::" + table + " = No Such Object available on this agent at this OID'\n"
            << failed << r.kept;
        // tables that are not whole: nothing of them is shown
        QList<QByteArray> lines = good_output(table).split('\n');
        lines.removeLast();
        QTest::newRow(qPrintable(tag + "not whole/cut inside its last line"))
            << r.what << printing(good_output(table).chopped(3)) << failed << r.kept;
        QTest::newRow(qPrintable(tag + "not whole/cut after a piece of a name"))
            << r.what << printing(good_output(table) + "ZELMOR-KRD7::psT") << failed << r.kept;
        const QByteArray half = lines.mid(0, lines.size() / 2).join('\n') + '\n';
        QTest::newRow(qPrintable(tag + "not whole/the view ends inside it"))
            << r.what
            << printing(half + lines.at(lines.size() / 2 - 1).split(' ').first() + " = "
                        + "No more variables left in this MIB View (It is past the end of the MIB tree)\n")
            << failed << r.kept;
        QList<QByteArray> short_of_one = lines;
        short_of_one.removeAt(1);
        QTest::newRow(qPrintable(tag + "not whole/a row without one column"))
            << r.what << printing(short_of_one.join('\n') + '\n') << failed << r.kept;
        // whole, and the view ends right after it
        QTest::newRow(qPrintable(tag + "whole/the view ends after it"))
            << r.what
            << printing(good_output(table) + lines.last().split(' ').first()
                        + " = No more variables left in this MIB View (It is past the end of the MIB tree)\n")
            << done << r.kept;
        // the agent has the table, with no entry in it
        QTest::newRow(qPrintable(tag + "empty table"))
            << r.what
            << "echo 'ZELMOR-KRD7::" + table + " = No Such Instance currently exists at this OID'\n"
            << done << 0;
    }
}

void Test_Snmp_Walk_Jobs::no_answer_keeps_the_last_result()
{
    QFETCH(QString, what);
    QFETCH(QByteArray, script);
    QFETCH(int, end);
    QFETCH(int, rows);
    Snmp_Operations ops;
    ops.set_access(access(), "/nonexistent/mibs");
    // a good read first
    QList<QVariant> ended = read(ops, what);
    QVERIFY2(ended.size() > 1, qPrintable(ended.value(0).toString()));
    QCOMPARE(ended.last().value<Journal_End>(), Journal_End::Done);

    const QString table = calls().first();
    behave(table, script);
    ended = read(ops, what);
    QVERIFY2(ended.size() > 1, qPrintable(ended.value(0).toString()));
    QCOMPARE(int(ended.last().value<Journal_End>()), end);
    QCOMPARE(calls(), QStringList({table, table}));
    const int held = what == "event log"        ? ops.event_log().size()
                     : what == "control points" ? ops.points().points.size()
                                                : ops.tests().summaries.size();
    QCOMPARE(held, rows);
}

void Test_Snmp_Walk_Jobs::cancel_and_stop()
{
    Snmp_Operations ops;
    ops.set_access(access(), "/nonexistent/mibs");
    QSignalSpy ended(&ops, &Mode_Operations::event_log_ended);

    // cancelled before its walk starts: nothing runs
    ops.read_event_log();
    ops.cancel();
    QVERIFY(ended.wait(10000));
    QCOMPARE(ended.first().first().value<Journal_End>(), Journal_End::Cancelled);
    QTest::qWait(300);
    QCOMPARE(ended.size(), 1);
    QVERIFY(calls().isEmpty());

    // cancelled while its walk runs at an agent that takes its time: ended at once, the walk
    // killed, not waited out
    behave("psExtJournalTable", "sleep 20; printf '%s' '" + journal_output() + "'\n");
    ended.clear();
    ops.read_event_log();
    QTRY_COMPARE_WITH_TIMEOUT(calls().size(), 1, 10000);
    QElapsedTimer clock;
    clock.start();
    ops.cancel();
    ops.cancel();
    QVERIFY(ended.wait(10000));
    // well inside the tools' own time-out of 5 s
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(ended.first().first().value<Journal_End>(), Journal_End::Cancelled);
    QVERIFY(!ops.walk_jobs->chain()->runner()->running());
    QTest::qWait(300);
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ops.event_log().size(), 0);
    behave("psExtJournalTable", "printf '%s' '" + journal_output() + "'\n");

    // the next read runs as usual
    ended.clear();
    ops.read_event_log();
    QVERIFY(ended.wait(10000));
    QCOMPARE(ended.first().first().value<Journal_End>(), Journal_End::Done);
    QCOMPARE(ops.event_log().size(), 3);

    // stopped while its walk runs: nothing more is told
    behave("psExtJournalTable", "sleep 1; printf '%s' '" + journal_output() + "'\n");
    ended.clear();
    ops.read_event_log();
    QTRY_COMPARE_WITH_TIMEOUT(calls().size(), 3, 10000);
    ops.stop();
    QTest::qWait(1500);
    QCOMPARE(ended.size(), 0);
    QCOMPARE(ops.event_log().size(), 3);
}

void Test_Snmp_Walk_Jobs::access_that_cannot_run()
{
    // never connected, or an address the tools cannot take: no walk, the read fails
    for (const QString &host : {QString(), QStringLiteral("bad host")}) {
        Snmp_Operations ops;
        if (!host.isEmpty()) {
            Snmp_Connection_Settings a = access();
            a.host = host;
            ops.set_access(a, "/nonexistent/mibs");
        }
        const QList<QVariant> ended = read(ops, "standard tests");
        QVERIFY2(ended.size() > 1, qPrintable(ended.value(0).toString()));
        QCOMPARE(ended.last().value<Journal_End>(), Journal_End::Failed);
    }
    QVERIFY(calls().isEmpty());
}

QTEST_GUILESS_MAIN(Test_Snmp_Walk_Jobs)
#include "test_snmp_walk_jobs.moc"
