// The connection mode without a window over the real Modbus TCP link against krd7-sim: the
// connect and the poll in the order the controller sees them, every operation (what it sends,
// what the controller then holds, what it tells, the settings read again after it), and the
// teardown: no request after it, no connection left open.

#include "journal/Control_Points_Read.h"
#include "journal/Event_Log_Read.h"
#include "journal/Test_Summary_Read.h"
#include "link/Connection_Mode.h"
#include "link/Register_Mode.h"
#include "link/Register_Operations.h"
#include "link/Link_Status_Model.h"
#include "link/Settings_Field_Table.h"
#include "link/Settings_Model.h"
#include "link/Settings_Read_Image.h"
#include "modbus/Modbus_Link.h"
#include "Modbus_Requests.h"
#include "parameters/Live_Values_Model.h"
#include "parameters/Read_Parameters_Block.h"
#include "support/Mode_Asks.h"
#include "support/Mode_Results.h"
#include "support/Sim_Process.h"
#include "support/Wait_Until.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QtTest>

namespace {

using Operation = Connection_Mode::Operation;

QString field(const QString &line, const QString &key)
{
    for (const QString &part : line.split(QLatin1Char(' ')))
        if (part.startsWith(key + QLatin1Char('=')))
            return part.mid(key.size() + 1);
    return QString();
}

// a Modbus TCP mode pointed at the simulator, its models, and what it told
struct Rig
{
    Modbus_Link link;
    Settings_Model settings;
    Live_Values_Model values;
    Link_Status_Model status;
    QObject owner;
    Register_Mode parts;
    Connection_Mode &mode;
    QStringList told;
    int most_requests = 0;  // the highest the exchange counter's requests reached
    int requests_at_pass_end = -1;  // the counter's requests as the last pass ended

    explicit Rig(const Sim_Process &sim)
        : parts(Register_Mode::build(&link, &settings, &values, &status,
                                     Mode_Policy::modbus_tcp(), &owner)),
          mode(*parts.mode)
    {
        link.address = Modbus_Address::from_text(QStringLiteral("127.0.0.1"),
                                                 QString::number(sim.tcp_port()));
        // the pause before each request is not what these tests look at
        link.send_pause_ms = 1;
        Mode_Results::record(mode, told);
        QObject::connect(&status, &Link_Status_Model::counters_changed,
                         [this](int sent, int) { most_requests = std::max(most_requests, sent); });
        // after the mode's own handling of the pass end
        QObject::connect(mode.core, &Connection_Mode_Core::pass_finished,
                         [this]() { requests_at_pass_end = status.requests_sent(); });
    }
    bool polling(int passes = 1)
    {
        QSignalSpy ended(mode.core, &Connection_Mode_Core::pass_finished);
        return mode.start() && wait_until([&]() { return ended.count() >= passes; }, 30000);
    }
    bool idle_polling(int timeout_ms = 60000)
    {
        return wait_until([this]() { return mode.polling_idle(); }, timeout_ms);
    }
};

} // namespace

class Test_Modbus_Mode : public QObject
{
    Q_OBJECT

    Sim_Process sim;

private slots:
    void initTestCase()
    {
        qRegisterMetaType<Connection_Mode_Core::Teardown>();
        qRegisterMetaType<Connection_Mode::Operation>();
        qRegisterMetaType<Pass_End>();
        QVERIFY2(sim.start(), qPrintable(sim.error()));
    }

    void connect_polls_in_order_and_tears_down()
    {
        const int from = sim.log().size();
        Rig rig(sim);
        QSignalSpy established(&rig.mode, &Connection_Mode::established);
        QVERIFY(rig.polling(2));
        QCOMPARE(established.count(), 1);
        const QStringList expected = Modbus_Requests::settings_read() + Modbus_Requests::pass()
                                     + Modbus_Requests::pass();
        QCOMPARE(Modbus_Requests::pass().size(), 38);
        QCOMPARE(Modbus_Requests::logged(sim, from).mid(0, expected.size()), expected);
        // never the cell groups 5 to 8 nor the external devices
        for (const QString &r : Modbus_Requests::logged(sim, from))
            for (int skipped : {1536, 1664, 1792, 1920, 3840})
                QVERIFY2(!r.startsWith(Modbus_Requests::text(4, skipped, 0).section('/', 0, 0)),
                         qPrintable(r));
        QCOMPARE(rig.settings.source, Link_Kind::Modbus_Tcp);
        QCOMPARE(rig.values.general_information().serial_number, 70412u);
        QCOMPARE(rig.status.link(), Link_Status_Model::Link::Connected);
        QCOMPARE(rig.status.transport(), Link_Kind::Modbus_Tcp);
        // a pass counts its 13 single reads, not the chunks of the three long blocks
        QCOMPARE(rig.most_requests, 13);
        QCOMPARE(rig.requests_at_pass_end, 0);  // zeroed at the end of the pass

        QSignalSpy down(&rig.mode, &Connection_Mode::torn_down);
        rig.mode.request_disconnect();
        QVERIFY(wait_until([&]() { return down.count() == 1; }, 20000));
        QCOMPARE(down.first().first().value<Connection_Mode_Core::Teardown>(),
                 Connection_Mode_Core::Teardown::Asked);
        QCOMPARE(rig.status.link(), Link_Status_Model::Link::Not_Connected);
        QVERIFY(rig.link.idle());
        // every client of the session closed; nothing reaches the controller afterwards
        QVERIFY(wait_until([&]() { return sim.control("connections").contains("tcp_open=0"); },
                            30000));
        const int asked = sim.log().size();
        QTest::qWait(200);
        QCOMPARE(sim.log().size(), asked);
    }

    void operations_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("sent");    // a request of the operation
        QTest::addColumn<QString>("status");  // a field of the controller's status afterwards
        QTest::newRow("guarded/apply") << "apply" << "written accepted" << "16:0x4000/6"
                                       << "commits=1";
        QTest::newRow("guarded/clock") << "clock" << "clock accepted" << "16:0x4100/5"
                                       << "clock_sets=1";
        QTest::newRow("guarded/battery command") << "command" << "command 5 accepted" << "16:0x4200/4"
                                         << "battery_command=5";
        QTest::newRow("guarded/contactor") << "contactor" << "contactor accepted" << "16:0x4700/4"
                                   << "contactor_mask=";
        QTest::newRow("read/refresh") << "refresh" << "" << "" << "commits=0";
        QTest::newRow("read/event log") << "event log" << "event log done" << "20:2/15"
                                        << "commits=0";
        QTest::newRow("read/standard tests") << "standard" << "tests done" << "20:" << "commits=0";
        QTest::newRow("read/short tests") << "short" << "tests done" << "20:3" << "commits=0";
    }

    void operations()
    {
        QFETCH(QString, name);
        QFETCH(QString, told);
        QFETCH(QString, sent);
        QFETCH(QString, status);
        // the controller as the scenario has it
        Sim_Process fresh;
        QVERIFY2(fresh.start(), qPrintable(fresh.error()));
        Rig rig(fresh);
        QVERIFY(rig.polling());
        QSignalSpy reads(rig.mode.core, &Connection_Mode_Core::settings_read_started);
        QSignalSpy ended(rig.mode.core, &Connection_Mode_Core::operation_finished);
        // the contactor row: all closed in the scenario, LLVD1 opened
        QVERIFY(Mode_Asks::ask(rig.mode, name));
        QVERIFY(!rig.mode.refresh());  // one at a time
        QVERIFY(wait_until([&]() { return ended.count() == 1; }, 120000));
        const int done_at = fresh.log().size();
        QCOMPARE(rig.told, told.isEmpty() ? QStringList() : QStringList{told});
        QVERIFY(rig.idle_polling());
        // the settings read again before the poll resumes, with the version check after an
        // operation, without it after "Обновить"
        QCOMPARE(reads.count(), 1);
        const QStringList reread = Modbus_Requests::settings_read(name != "refresh");
        QCOMPARE(Modbus_Requests::logged(fresh, done_at).mid(0, reread.size()), reread);
        const QStringList log = Modbus_Requests::logged(fresh);
        if (!sent.isEmpty()) {
            const int count = int(std::count_if(log.begin(), log.end(), [&](const QString &r) {
                return r.startsWith(sent);
            }));
            QVERIFY2(count >= 1, qPrintable(log.join(' ')));
            // a guarded write goes out once
            if (sent.startsWith("16:0x4"))
                QCOMPARE(count, 1);
        }
        // the settings, clock and battery command: the controller is given half a second to
        // apply what it accepted before the settings are read again
        if (name == "apply" || name == "clock" || name == "command") {
            const QList<Sim_Process::Log_Entry> entries = fresh.log();
            const int guarded = sent.mid(5, 4).toInt(nullptr, 16);
            int at = -1;
            for (int i = 0; i < entries.size(); ++i)
                if (entries[i].function == 16 && (entries[i].address & 0xFF00) == guarded)
                    at = i;
            QVERIFY(at >= 0 && at + 1 < entries.size());
            QCOMPARE(Modbus_Requests::text(entries[at + 1].function, entries[at + 1].address,
                                           entries[at + 1].count),
                     Modbus_Requests::text(4, 1, 1));
            QVERIFY2(entries[at + 1].ms - entries[at].ms >= 500,
                     qPrintable(QString::number(entries[at + 1].ms - entries[at].ms)));
        }
        const QString line = fresh.control("status");
        QVERIFY2(field(line, status.section('=', 0, 0)).startsWith(status.section('=', 1)),
                 qPrintable(line));
        if (name == "apply")
            QCOMPARE(int(rig.settings.image.uint16_at(rig.settings.image.position_of(
                         Settings_Field_Table::field("group_capacity").offset))),
                     321);
        if (name == "event log") {
            QCOMPARE(log.count(QStringLiteral("20:2/15")), 819);
            QCOMPARE(log.count(QStringLiteral("20:2/3")), 1);
            QCOMPARE(rig.parts.operations->eventlog_read->records().size(), Event_Log_Read::ring_size);
        }
        if (name == "standard" || name == "short") {
            QCOMPARE(rig.parts.operations->tests_read->result().source, Link_Kind::Modbus_Tcp);
            QVERIFY(!rig.parts.operations->tests_read->result().summaries.isEmpty());
        }
    }

    void control_points_of_a_stored_test()
    {
        Rig rig(sim);
        QVERIFY(rig.polling());
        QVERIFY(rig.mode.read_tests(Test_Files::Kind::Standard));
        QVERIFY(rig.idle_polling());
        const Test_Summary first = rig.parts.operations->tests_read->result().summaries.first();
        const int from = sim.log().size();
        QVERIFY(rig.mode.read_control_points(first.place, first));
        QVERIFY(rig.idle_polling(120000));
        QCOMPARE(rig.told.last(), QStringLiteral("points %1 done").arg(first.place));
        const Control_Points &points = rig.parts.operations->points_read->result();
        QCOMPARE(points.source, Link_Kind::Modbus_Tcp);
        QCOMPARE(points.points.size(), 22);
        QCOMPARE(points.blocks.size(), 22 * 8);
        // the point records are read as 13 registers, the blocks as 63
        QList<Sim_Process::Log_Entry> log = sim.log().mid(from);
        int heads = 0, blocks = 0;
        for (const Sim_Process::Log_Entry &e : log) {
            if (e.function != 20 || e.address != first.file)
                continue;
            (e.record % 16 == 0 ? heads : blocks) += 1;
        }
        QCOMPARE(heads, 22);
        QCOMPARE(blocks, 22 * 8);
        rig.mode.request_disconnect();
        QVERIFY(wait_until([&]() { return !rig.mode.active(); }, 20000));
    }

    void refused_version_reads_nothing()
    {
        Sim_Process old;
        QVERIFY2(old.start(), qPrintable(old.error()));
        QVERIFY(old.control("input 1 500").startsWith("ok"));
        Rig rig(old);
        QSignalSpy outdated(&rig.mode, &Connection_Mode::outdated);
        QSignalSpy down(&rig.mode, &Connection_Mode::torn_down);
        QVERIFY(rig.mode.start());
        QVERIFY(wait_until([&]() { return down.count() == 1; }, 20000));
        QCOMPARE(outdated.count(), 1);
        QCOMPARE(down.first().first().value<Connection_Mode_Core::Teardown>(),
                 Connection_Mode_Core::Teardown::Outdated);
        QTest::qWait(100);
        QCOMPARE(Modbus_Requests::logged(old), QStringList{Modbus_Requests::text(4, 1, 1)});
        QVERIFY(rig.settings.source != Link_Kind::Modbus_Tcp);
    }
};

QTEST_GUILESS_MAIN(Test_Modbus_Mode)
#include "test_modbus_mode.moc"
