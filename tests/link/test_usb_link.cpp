// The window's one USB link against krd7-sim through real dravex runs: one run at a time in the
// order asked, judged replies, cancelled requests that end as cancelled and nothing else, and the
// monitoring password kept off every command line. The link to the controller in the test
// process (Engine_Link, which the window tests use) ends every kind of exchange under every fault
// as this road does.

#include "link/Usb_Link.h"
#include "support/Engine_Link.h"
#include "support/Sim_Process.h"
#include "support/Wait_Until.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QtTest>

namespace {

// the parent process of a process, 0 when unknown
qint64 parent_of(const QString &pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("PPid:"))
            return line.mid(5).trimmed().toLongLong();
    return 0;
}

// the command lines of the dravex runs this test has going now
QList<QByteArray> dravex_command_lines()
{
    const QString dravex =
        QFileInfo(QCoreApplication::applicationDirPath() + "/dravex").canonicalFilePath();
    QList<QByteArray> lines;
    for (const QString &pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (parent_of(pid) != QCoreApplication::applicationPid()
            || QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() != dravex)
            continue;
        QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (f.open(QIODevice::ReadOnly))
            lines << f.readAll();
    }
    return lines;
}

} // namespace

class Test_Usb_Link : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        qputenv("KRD7_DEVICE", sim.usb_path().toLocal8Bit());
        qputenv("KRD7_READ_TIMEOUT_MS", "1000");
    }
    void cleanup() { sim.stop(); }

    void one_run_at_a_time_in_the_order_asked()
    {
        QVERIFY(sim.fault("usb 4 * slow:150"));
        Usb_Link link;
        QStringList answered;
        int most_runs = 0;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&]() {
            most_runs = qMax(most_runs, int(dravex_command_lines().size()));
        });
        watch.start(2);
        const int starts[] = {0, 0x0300, 0x0800};
        const int counts[] = {17, 35, 4};
        for (int i = 0; i < 3; ++i)
            link.send(Register_Request::read(4, starts[i], counts[i]), this,
                      [&answered, i](const Register_Verdict &v) {
                          answered << QStringLiteral("%1:%2").arg(i).arg(v.good());
                      });
        QVERIFY(!link.idle());
        QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 3, 10000);
        watch.stop();
        QCOMPARE(answered, (QStringList{"0:1", "1:1", "2:1"}));
        QCOMPARE(most_runs, 1);
        QVERIFY(link.idle());
        QList<int> logged;
        for (const Sim_Process::Log_Entry &e : sim.log())
            logged << e.address;
        QCOMPARE(logged, (QList<int>{0, 0x0300, 0x0800}));
    }

    void judged_replies()
    {
        Usb_Link link;
        QList<Register_Verdict> verdicts;
        const auto keep = [&verdicts](const Register_Verdict &v) { verdicts << v; };
        QVERIFY(sim.fault("usb 4 0x0800 exception:2"));
        QVERIFY(sim.fault("usb 4 0x0C00 short:5"));
        link.send(Register_Request::read(4, 1, 1), this, keep);
        link.send(Register_Request::read(4, 0x0800, 4), this, keep);
        link.send(Register_Request::read(4, 0x0C00, 7), this, keep);
        QTRY_COMPARE_WITH_TIMEOUT(verdicts.size(), 3, 10000);
        QVERIFY(verdicts[0].good());
        QCOMPARE(verdicts[0].data.size(), 2);
        QCOMPARE(int(verdicts[1].outcome), int(Register_Verdict::Outcome::Refused));
        // a frame cut short is no answer, never data
        QCOMPARE(int(verdicts[2].outcome), int(Register_Verdict::Outcome::Lost));
    }

    void cancelled_requests_end_as_cancelled()
    {
        QVERIFY(sim.fault("usb 4 0 slow:300"));
        Usb_Link link;
        QStringList answered;
        const auto cancelled = [](const Register_Verdict &v) {
            return v.outcome == Register_Verdict::Outcome::Cancelled ? "cancelled" : "answered";
        };
        const quint64 running = link.send(Register_Request::read(4, 0, 17), this, [&](const Register_Verdict &v) {
            answered << QStringLiteral("running ") + cancelled(v);
        });
        const quint64 queued = link.send(Register_Request::read(4, 0x0300, 35), this, [&](const Register_Verdict &v) {
            answered << QStringLiteral("queued ") + cancelled(v);
        });
        QTRY_VERIFY_WITH_TIMEOUT(!dravex_command_lines().isEmpty(), 5000);
        link.cancel(running);
        link.cancel(queued);
        // never inside the cancel itself
        QVERIFY(answered.isEmpty());
        link.cancel(running);
        // the next request waits for the cancelled run and gets its own reply
        Register_Verdict last;
        link.send(Register_Request::read(4, 0x0800, 4), this, [&](const Register_Verdict &v) {
            answered << "next";
            last = v;
        });
        QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 3, 10000);
        QCOMPARE(answered, (QStringList{"running cancelled", "queued cancelled", "next"}));
        QVERIFY(last.good());
        QCOMPARE(last.data.size(), 8);
        // the cancelled run went on to its end, the queued one never ran; the simulator logs a
        // request once its reply has gone out, so the last line may follow the reply
        QList<int> logged;
        QVERIFY(wait_until([&]() {
            logged.clear();
            for (const Sim_Process::Log_Entry &e : sim.log())
                logged << e.address;
            return logged.size() >= 2;
        }, 10000));
        QCOMPARE(logged, (QList<int>{0, 0x0800}));
    }

    void handler_of_a_destroyed_owner_is_not_called()
    {
        Usb_Link link;
        bool called = false;
        auto *owner = new QObject;
        link.send(Register_Request::read(4, 0, 17), owner, [&](const Register_Verdict &) { called = true; });
        delete owner;
        bool next = false;
        link.send(Register_Request::read(4, 0, 17), this, [&](const Register_Verdict &) { next = true; });
        QTRY_VERIFY_WITH_TIMEOUT(next, 10000);
        QVERIFY(!called);
    }

    void engine_link_ends_each_exchange_as_the_road_does_data()
    {
        QTest::addColumn<int>("exchange");
        QTest::addColumn<QString>("action");
        const char *const exchanges[] = {"settings read", "live read", "clock set", "event records"};
        const char *const actions[] = {"none", "silent", "slow:150", "exception:4", "wrong_echo",
                                       "short:3", "close"};
        // one process per exchange; a poll command that gets no answer waits out dravex's
        // 10 s bound, in an entry of its own
        for (int e = 0; e < 4; ++e) {
            for (const char *action : actions) {
                const bool bound = e == 2 && (QString(action) == "silent" || QString(action) == "close");
                if (bound)
                    QTest::addRow("%s %s", exchanges[e], action) << e << QString(action);
                else
                    QTest::addRow("%s/%s", exchanges[e], action) << e << QString(action);
            }
        }
    }

    void engine_link_ends_each_exchange_as_the_road_does()
    {
        QFETCH(int, exchange);
        QFETCH(QString, action);
        const Register_Request requests[] = {
            Register_Request::read(3, 0x5190, 100), Register_Request::read(4, 0x0300, 35),
            Register_Request::set_date_time(QStringLiteral("T3st01"), 1700000000u),
            Register_Request::eventlog({0, 6, 12})};
        const Register_Request request = requests[exchange];
        const QString rule = QStringLiteral("usb %1 %2 %3")
                                 .arg(request.function)
                                 .arg(request.kind == Register_Request::Kind::File_Read ? 2 : request.start)
                                 .arg(action);
        // both links wait for an answer that does not come (nothing, or less than the frame
        // promises) only a short while; one that comes, however late on a busy machine, counts
        const bool waits_out = action == "silent" || action.startsWith("short");
        const int bound_ms = waits_out ? 300 : 10000;
        qputenv("KRD7_READ_TIMEOUT_MS", QByteArray::number(bound_ms));
        Usb_Link road;
        Engine_Link engine;
        engine.silent_ms = bound_ms;
        if (action != "none") {
            QVERIFY(sim.fault(rule));
            QCOMPARE(engine.control(QStringLiteral("fault ") + rule), QString("ok"));
        }
        QList<Register_Verdict> verdicts;
        const auto keep = [&verdicts](const Register_Verdict &v) { verdicts << v; };
        road.send(request, this, keep);
        QVERIFY(wait_until([&]() { return verdicts.size() == 1; }, 30000));
        engine.send(request, this, keep);
        QVERIFY(wait_until([&]() { return verdicts.size() == 2; }, 30000));
        const auto name = [](const Register_Verdict &v) {
            using Outcome = Register_Verdict::Outcome;
            switch (v.outcome) {
            case Outcome::Good: return QStringLiteral("good");
            case Outcome::Refused: return QStringLiteral("refused");
            case Outcome::Malformed: return QStringLiteral("malformed");
            case Outcome::Lost: return QStringLiteral("lost");
            case Outcome::Cancelled: return QStringLiteral("cancelled");
            }
            return QString();
        };
        QCOMPARE(name(verdicts[1]), name(verdicts[0]));
        // the same data, except the live values the two controllers compute each time
        if (request.function == 4)
            QCOMPARE(verdicts[1].data.size(), verdicts[0].data.size());
        else
            QCOMPARE(verdicts[1].data, verdicts[0].data);
    }

    void monitoring_password_stays_off_the_command_line()
    {
        // the controller keeps both guarded writes waiting, so their runs can be looked at
        QVERIFY(sim.fault("usb 16 * slow:400"));
        Usb_Link link;
        QList<QByteArray> seen;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&]() { seen += dravex_command_lines(); });
        watch.start(2);
        QList<Register_Verdict> verdicts;
        const auto keep = [&verdicts](const Register_Verdict &v) { verdicts << v; };
        link.send(Register_Request::set_date_time(QStringLiteral("T3st01"), 1700000000u), this, keep);
        link.send(Register_Request::close_write(QByteArray::fromHex("00000000"), QStringLiteral("Zz9876")),
                  this, keep);
        QTRY_COMPARE_WITH_TIMEOUT(verdicts.size(), 2, 10000);
        watch.stop();

        // the right password set the clock; the close without a session was refused
        QVERIFY(verdicts[0].good());
        QCOMPARE(int(verdicts[1].outcome), int(Register_Verdict::Outcome::Refused));
        QVERIFY(!seen.isEmpty());
        for (const QByteArray &line : qAsConst(seen)) {
            QVERIFY2(!line.contains("T3st01") && !line.contains("Zz9876"), line.constData());
            // nor the bytes in decimal: "84 51 115 116 48 49" and "90 122 57 56 55 54"
            QVERIFY(!line.contains(QByteArray("84\0" "51\0" "115", 10)));
            QVERIFY(!line.contains(QByteArray("90\0" "122\0" "57", 9)));
        }
        QVERIFY(sim.control("status").contains("clock_sets=1"));
    }

private:
    Sim_Process sim;
};

QTEST_GUILESS_MAIN(Test_Usb_Link)
#include "test_usb_link.moc"
