// The SNMP connection mode without a window: the connection mode over the SNMP transport, the
// real net-snmp tools against krd7-sim's agent. Connect, the settings read and the poll into the
// same models a USB session fills (v2c and v3), the tables and the clock beside the passes, the
// teardown at once, and an agent that is silent, cut short, refuses the credentials or serves an
// outdated protocol: told, bounded in time, nothing taken afterwards.

#include "link/Connection_Mode.h"
#include "snmp/Snmp_Operations.h"
#include "link/Link_Status_Model.h"
#include "link/Settings_Model.h"
#include "link/Settings_Read_Image.h"
#include "parameters/Input_Register_Map.h"
#include "parameters/Live_Values_Model.h"
#include "parameters/Poll_Block_Table.h"
#include "snmp/Snmp_Set_Jobs.h"
#include "snmp/Snmp_Tool_Runner.h"
#include "snmp/Snmp_Transport.h"
#include "snmp/Snmp_Walk_Chain.h"
#include "snmp/Snmp_Walk_Jobs.h"
#include "support/Sim_Process.h"
#include "support/Wait_Until.h"
#include "tests/sim/Usb_Frame_Client.h"
#include "tests/snmp/Snmp_Scenario.h"

#include <QElapsedTimer>
#include <QDateTime>
#include <QSignalSpy>
#include <QtTest>

namespace {

// the clock of the date-and-time page's editors at seconds (UTC)
Mode_Operations::Clock_Setting clock_at(quint32 seconds)
{
    Mode_Operations::Clock_Setting clock;
    clock.utc_seconds = seconds;
    const QDateTime shown = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    clock.date = shown.date();
    clock.time = shown.time();
    return clock;
}

using Map = Input_Register_Map;
using Teardown = Connection_Mode_Core::Teardown;
using Operation = Connection_Mode::Operation;

// the second latest standard test, as the last tests read gave it: its points are psTest2PointsTable
Test_Summary second_latest_test()
{
    Test_Summary s;
    s.place = 1;
    s.file = 17;
    s.record.end_time = 1700003600;
    s.record.duration = 3600;
    return s;
}

// one SNMP mode and its models, as the window holds them
struct Rig
{
    Settings_Model settings;
    Live_Values_Model values;
    Link_Status_Model status;
    Snmp_Transport transport{&settings, &values, &status};
    Connection_Mode mode{&transport, new Snmp_Operations, &settings, &values, &status,
                         Mode_Policy::snmp()};
    QList<Live_Block> taken;          // every block the values model took, in order
    QList<Teardown> torn;
    int program_clock_gap_ms = 0;
    int program_pass_gap_ms = 0;
    int program_step_gap_ms = 0;
    int program_chain_gap_ms = 0;

    // the tools' own time-out by default: a healthy session under load never meets it. The
    // clock and the passes at a test's pace (every tool run costs the machine a process):
    // program_pace() puts back the program's own where the pace is what a row looks at
    explicit Rig(int timeout_seconds = 5, int retries = -1)
    {
        transport.set_core(mode.core);
        transport.timeout_seconds = timeout_seconds;
        transport.retries = retries;
        program_clock_gap_ms = transport.clock_gap_ms;
        program_pass_gap_ms = mode.core->timing.pass_gap_ms;
        program_step_gap_ms = mode.core->timing.step_gap_ms;
        program_chain_gap_ms = transport.pass_chain->step_gap_ms;
        // the steps of a chain back to back
        mode.set_step_gap(1);
        transport.set_step_gap(1);
        transport.clock_gap_ms = 1000;
        mode.core->timing.pass_gap_ms = 50;
        QObject::connect(&values, &Live_Values_Model::block_changed,
                         [this](Live_Block key) { taken << key; });
        QObject::connect(&mode, &Connection_Mode::torn_down,
                         [this](Teardown reason, Connection_Mode::Operation) { torn << reason; });
    }
    void program_pace()
    {
        mode.set_step_gap(program_step_gap_ms);
        transport.set_step_gap(program_chain_gap_ms);
        transport.clock_gap_ms = program_clock_gap_ms;
        mode.core->timing.pass_gap_ms = program_pass_gap_ms;
    }
    bool start(const Snmp_Connection_Settings &access)
    {
        return transport.set_access(access) == Snmp_Command_Line::Problem::None && mode.start();
    }
    // the time-out and retries of the runs from now on, in the running session
    bool shorten(const Snmp_Connection_Settings &access, int timeout_seconds, int retries)
    {
        transport.timeout_seconds = timeout_seconds;
        transport.retries = retries;
        return transport.set_access(access) == Snmp_Command_Line::Problem::None;
    }
    // a pass ended since the call, the tables and the clock taken at least once
    bool polled(int timeout_ms = 120000)
    {
        QSignalSpy passes(mode.core, &Connection_Mode_Core::pass_finished);
        return wait_until(
            [&]() {
                return !passes.isEmpty() && taken.contains(Live_Block::Rectifiers)
                       && taken.contains(Live_Block::Bms) && values.general_information().controller_time != 0;
            },
            timeout_ms);
    }
    bool ended(int timeout_ms = 120000)
    {
        return wait_until([this]() { return !torn.isEmpty(); }, timeout_ms);
    }
    // an operation of the mode asked for by name, with the write access of the session;
    // "apply" sets two settings
    bool ask(const QString &what, quint16 port)
    {
        auto *operations = static_cast<Snmp_Operations *>(mode.operations);
        if (operations->set_access(Snmp_Scenario::access("v2c", port),
                                   qEnvironmentVariable("KRD7_BIN_DIR") + QStringLiteral("/mibs"))
            != Snmp_Command_Line::Problem::None)
            return false;
        if (what == QLatin1String("apply")) {
            settings.snmp_requests.add_snmp_set_request(QStringLiteral("stFloatVoltage.0"),
                                                        QStringLiteral("5400"));
            settings.snmp_requests.add_snmp_set_request(QStringLiteral("psBuzzerEnable.0"),
                                                        QStringLiteral("1"));
            return mode.apply();
        }
        if (what == QLatin1String("clock"))
            return mode.set_clock(QString(), clock_at(1700000000u));
        if (what == QLatin1String("command"))
            return mode.battery_command(QString(), AB_Work_Command::Start_Standard_Test);
        if (what == QLatin1String("contactor"))
            return mode.contactor_change(QString(), 1, true);
        if (what == QLatin1String("event log"))
            return mode.read_event_log();
        if (what == QLatin1String("standard tests"))
            return mode.read_tests(Test_Files::Kind::Standard);
        if (what == QLatin1String("short tests"))
            return mode.read_tests(Test_Files::Kind::Short);
        return mode.read_control_points(1, second_latest_test());
    }
};

// every operation of the mode, and the MIB object its tool asks the agent for; rows of a group
// share one simulator, the others have one each
void operation_rows(const char *group = "")
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("object");
    const struct { const char *what; const char *object; } rows[] = {
        {"apply", "stFloatVoltage"},         {"clock", "psTime"},
        {"command", "psTestControl"},        {"contactor", "psContactorL1VDState"},
        {"event log", "psExtJournalTable"},  {"standard tests", "psTestTable"},
        {"short tests", "psShortTestTable"}, {"control points", "psTest2PointsTable"}};
    for (const auto &row : rows)
        QTest::newRow(qPrintable(*group ? QLatin1String(group) + QLatin1Char('/') + QLatin1String(row.what)
                                        : QString::fromLatin1(row.what)))
            << QString::fromLatin1(row.what) << QString::fromLatin1(row.object);
}

} // namespace

Q_DECLARE_METATYPE(Snmp_Connection_Settings)

class Test_Snmp_Mode : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void connect_reads_settings_and_polls_as_usb_does_data();
    void connect_reads_settings_and_polls_as_usb_does();
    void refresh_reads_the_settings_again();
    void disconnect_takes_effect_at_once_data();
    void disconnect_takes_effect_at_once();
    void disconnect_ends_any_operation_at_once_data();
    void disconnect_ends_any_operation_at_once();
    void cancel_of_the_event_log_resumes_at_once_data();
    void cancel_of_the_event_log_resumes_at_once();
    void operations_count_their_exchanges_data();
    void operations_count_their_exchanges();
    void agent_lost_mid_poll_ends_the_session_data();
    void agent_lost_mid_poll_ends_the_session();
    void no_answer_at_connect_data();
    void no_answer_at_connect();
    void outdated_protocol_is_refused();
    void objects_the_agent_lacks_are_not_present();
    void nothing_is_taken_after_the_teardown();
    void the_clock_is_walked_at_most_once_a_second();

private:
    QByteArray usb_block(const Register_Block &block);

    Sim_Process sim;
    Usb_Frame_Client usb;
    quint16 port = 0;
};

void Test_Snmp_Mode::initTestCase()
{
    qRegisterMetaType<Teardown>();
    qRegisterMetaType<Connection_Mode::Operation>();
    qRegisterMetaType<Pass_End>();
    qRegisterMetaType<Journal_End>();
    port = Snmp_Scenario::start_with_agent(sim);
    QVERIFY2(port != 0, qPrintable(sim.error()));
    QVERIFY(usb.connect_to(sim.usb_path()));
}

void Test_Snmp_Mode::init()
{
    // the rows of a group share the simulator: each starts from the scenario, no fault set
    QCOMPARE(sim.control(QStringLiteral("reset")), QStringLiteral("ok"));
}

void Test_Snmp_Mode::cleanupTestCase()
{
    usb.close();
    sim.stop();
}

QByteArray Test_Snmp_Mode::usb_block(const Register_Block &block)
{
    QByteArray data;
    for (const Register_Block &chunk : Map::chunks(block)) {
        const QByteArray pdu = QByteArray(1, char(4)) + char(chunk.start >> 8)
                               + char(chunk.start & 0xFF) + char(chunk.count >> 8)
                               + char(chunk.count & 0xFF);
        data += usb.exchange(Usb_Frame_Client::frame(pdu)).mid(3);
    }
    return data;
}

void Test_Snmp_Mode::connect_reads_settings_and_polls_as_usb_does_data()
{
    QTest::addColumn<QString>("kind");
    // v2c at the program's own pace of the clock and the passes; the v3 rows on one simulator
    QTest::newRow("v2c") << "v2c";
    QTest::newRow("v3/SHA AES") << "SHA AES";
    QTest::newRow("v3/MD5 DES") << "MD5 DES";
}

void Test_Snmp_Mode::connect_reads_settings_and_polls_as_usb_does()
{
    QFETCH(QString, kind);
    Rig rig;
    if (kind == QLatin1String("v2c"))
        rig.program_pace();
    QSignalSpy established(&rig.mode, &Connection_Mode::established);
    QVERIFY(rig.start(Snmp_Scenario::access(kind, port)));
    QCOMPARE(rig.status.link(), Link_Status_Model::Link::Connecting);
    QVERIFY(rig.polled());
    QCOMPARE(established.count(), 1);
    QCOMPARE(rig.status.link(), Link_Status_Model::Link::Connected);
    QCOMPARE(rig.status.transport(), Link_Kind::Snmp);

    // the settings: the register bytes a USB read gives, fields the MIB has no object for aside
    QCOMPARE(rig.settings.source, Link_Kind::Snmp);
    QCOMPARE(rig.settings.image.value("serial_number"), qint64(70412));
    QCOMPARE(rig.settings.image.value("float_voltage"), qint64(5400));
    QCOMPARE(rig.settings.image.value("time_zone_code"), qint64(12));
    QVERIFY(rig.transport.settings_found().has(QStringLiteral("stFloatVoltage")));
    QVERIFY(!rig.transport.settings_found().masks_absent);

    // the live values: what the same controller gives over USB
    Live_Values_Model usb_values;
    for (const Poll_Block &block : Poll_Block_Table::blocks())
        usb_values.take_block(block.key, usb_block(block.block));
    const Live_Values &got = rig.values.values();
    const Live_Values &want = usb_values.values();
    QCOMPARE(got.general_information.serial_number, 70412u);
    QCOMPARE(got.general_information.serial_number, want.general_information.serial_number);
    QCOMPARE(got.general_information.protocol_version, want.general_information.protocol_version);
    QCOMPARE(got.general_information.software_version, want.general_information.software_version);
    // the clock as the controller shows it, taken back to its own time
    QVERIFY(qAbs(qint64(got.general_information.controller_time)
                 - qint64(want.general_information.controller_time))
            <= 5);
    QCOMPARE(got.load.voltage, want.load.voltage);
    QCOMPARE(got.load.current, want.load.current);
    QCOMPARE(got.load.breaker_states, want.load.breaker_states);
    QCOMPARE(got.battery.current, want.battery.current);
    QCOMPARE(got.battery.state, want.battery.state);
    for (int g = 0; g < Battery_Record::group_count; ++g) {
        QCOMPARE(got.battery.groups[size_t(g)].voltage, want.battery.groups[size_t(g)].voltage);
        QCOMPARE(got.battery.groups[size_t(g)].current, want.battery.groups[size_t(g)].current);
    }
    QCOMPARE(got.mains.voltage, want.mains.voltage);
    QCOMPARE(got.mains.state, want.mains.state);
    QCOMPARE(got.temperatures.registers, want.temperatures.registers);
    QVERIFY(got.rectifiers.modules == want.rectifiers.modules);
    QVERIFY(got.rectifier_details.modules == want.rectifier_details.modules);
    QCOMPARE(got.bms.present, want.bms.present);
    for (int u = 0; u < Bms_Record::unit_count; ++u)
        QCOMPARE(got.bms.units[size_t(u)].cell_voltage, want.bms.units[size_t(u)].cell_voltage);

    // the exchange counter: the walks of the running pass, back to 0 at its end
    QSignalSpy counted(&rig.status, &Link_Status_Model::counters_changed);
    QVERIFY(wait_until([&]() { return rig.status.requests_sent() >= 3; }, 30000));
    QVERIFY(rig.status.requests_sent() - rig.status.responses_received() <= 1);

    QElapsedTimer clock;
    clock.start();
    rig.mode.request_disconnect();
    QVERIFY(rig.ended());
    QCOMPARE(rig.torn.first(), Teardown::Asked);
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(rig.status.link(), Link_Status_Model::Link::Not_Connected);
    for (Snmp_Walk_Chain *chain : {rig.transport.settings_chain, rig.transport.pass_chain,
                                   rig.transport.table_chain, rig.transport.clock_chain})
        QVERIFY(!chain->running());
}

void Test_Snmp_Mode::refresh_reads_the_settings_again()
{
    Rig rig;
    QSignalSpy established(&rig.mode, &Connection_Mode::established);
    QVERIFY(rig.start(Snmp_Scenario::access("v2c", port)));
    QVERIFY(rig.polled());
    // the one operation the mode runs without a register link
    QVERIFY(rig.mode.supports(Connection_Mode::Operation::Refresh));
    QVERIFY(rig.mode.refresh());
    QVERIFY(wait_until([&]() { return established.count() == 2 && rig.mode.polling_idle(); }, 60000));
    // every operation is offered
    for (const auto operation :
         {Connection_Mode::Operation::Settings_Write, Connection_Mode::Operation::Clock,
          Connection_Mode::Operation::Battery_Command, Connection_Mode::Operation::Contactor_Change,
          Connection_Mode::Operation::Event_Log, Connection_Mode::Operation::Standard_Tests,
          Connection_Mode::Operation::Short_Tests, Connection_Mode::Operation::Control_Points})
        QVERIFY(rig.mode.supports(operation));
    QCOMPARE(rig.mode.operation(), Connection_Mode::Operation::None);
    QCOMPARE(rig.mode.core->queued_operations(), 0);

    // a write without the window: the clock as the editors show it, with the write access
    // handed over, then the settings read again
    auto *operations = static_cast<Snmp_Operations *>(rig.mode.operations);
    QCOMPARE(operations->set_access(Snmp_Scenario::access("v2c", port),
                                    qEnvironmentVariable("KRD7_BIN_DIR") + QStringLiteral("/mibs")),
             Snmp_Command_Line::Problem::None);
    QSignalSpy clock_set(&rig.mode, &Connection_Mode::clock_set);
    QVERIFY(rig.mode.set_clock(QString(), clock_at(1700000000u)));
    QVERIFY(wait_until([&]() { return established.count() == 3 && rig.mode.polling_idle(); }, 60000));
    QCOMPARE(clock_set.size(), 1);
    QCOMPARE(clock_set.first().first().value<Guarded_Write_Outcome>(), Guarded_Write_Outcome::Accepted);
    rig.mode.request_disconnect();
    QVERIFY(rig.ended());
}

void Test_Snmp_Mode::disconnect_takes_effect_at_once_data()
{
    QTest::addColumn<bool>("during_read");
    QTest::newRow("disconnect/during the settings read") << true;
    QTest::newRow("disconnect/during a pass") << false;
}

void Test_Snmp_Mode::disconnect_takes_effect_at_once()
{
    QFETCH(bool, during_read);
    // a request answered after 3 s is no time-out of 4 s, and still the disconnect does not
    // wait for it
    Rig rig(4, 0);
    QSignalSpy walks(during_read ? rig.transport.settings_chain : rig.transport.pass_chain,
                     &Snmp_Walk_Chain::walk_started);
    if (during_read)
        QCOMPARE(sim.control(QStringLiteral("fault snmp * slow:3000")), QStringLiteral("ok"));
    QVERIFY(rig.start(Snmp_Scenario::access("SHA AES", port)));
    if (!during_read) {
        QVERIFY(rig.polled());
        walks.clear();
        QCOMPARE(sim.control(QStringLiteral("fault snmp * slow:3000")), QStringLiteral("ok"));
    }
    QVERIFY(wait_until([&]() { return !walks.isEmpty(); }, 30000));
    QTest::qWait(300); // the walk is under way at the agent
    const QList<Live_Block> before = rig.taken;

    QElapsedTimer clock;
    clock.start();
    rig.mode.request_disconnect();
    QVERIFY(rig.ended());
    QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(rig.torn.first(), Teardown::Asked);
    // the answers still on their way reach nobody
    QTest::qWait(3200);
    QCOMPARE(rig.taken, before);
    QCOMPARE(rig.torn.size(), 1);
}

void Test_Snmp_Mode::disconnect_ends_any_operation_at_once_data()
{
    // each alone: an agent held silent is not shared with a later row
    operation_rows();
}

// the agent falls silent on the operation's request: "Отключиться" kills the tool, the session
// ends at once, and nothing of the killed run comes afterwards
void Test_Snmp_Mode::disconnect_ends_any_operation_at_once()
{
    QFETCH(QString, what);
    QFETCH(QString, object);
    Rig rig;
    // the clock is walked once (its walks run on past psTime into the objects after it), so that
    // only the operation meets the silent object
    rig.transport.clock_gap_ms = 600000;
    QVERIFY(rig.start(Snmp_Scenario::access("v2c", port)));
    QVERIFY(rig.polled());
    QCOMPARE(sim.control(QStringLiteral("fault snmp ") + object + QStringLiteral(" silent")),
             QStringLiteral("ok"));
    QList<Operation> began;
    connect(&rig.mode, &Connection_Mode::operation_began, &rig.mode,
            [&began](Operation operation) { began << operation; });
    QVERIFY(rig.ask(what, port));
    QVERIFY(wait_until([&]() { return !began.isEmpty(); }, 60000));
    // the operation's tool is at the agent, which does not answer
    auto *operations = static_cast<Snmp_Operations *>(rig.mode.operations);
    Snmp_Tool_Runner *runner = began.first() == Operation::Settings_Write
                                       || began.first() == Operation::Clock
                                       || began.first() == Operation::Battery_Command
                                       || began.first() == Operation::Contactor_Change
                                   ? operations->set_jobs->runner
                                   : operations->walk_jobs->chain()->runner();
    QVERIFY(wait_until([&]() { return runner->running(); }, 30000));
    QTest::qWait(300);

    int told_after = 0;
    QElapsedTimer clock;
    clock.start();
    rig.mode.request_disconnect();
    QVERIFY(rig.ended(30000));
    // the tool's own time-out alone is 5 s, its retries 25 more
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(rig.torn.first(), Teardown::Asked);
    QVERIFY(!rig.mode.active());
    QVERIFY(!runner->running());
    for (const auto signal : {&Connection_Mode::settings_written, &Connection_Mode::clock_set,
                              &Connection_Mode::contactor_changed})
        connect(&rig.mode, signal, &rig.mode, [&told_after]() { ++told_after; });
    connect(&rig.mode, &Connection_Mode::command_sent, &rig.mode, [&told_after]() { ++told_after; });
    connect(&rig.mode, &Connection_Mode::event_log_ended, &rig.mode, [&told_after]() { ++told_after; });
    connect(&rig.mode, &Connection_Mode::tests_ended, &rig.mode, [&told_after]() { ++told_after; });
    connect(&rig.mode, &Connection_Mode::points_ended, &rig.mode, [&told_after]() { ++told_after; });
    QTest::qWait(500);
    QCOMPARE(told_after, 0);
    QCOMPARE(rig.torn.size(), 1);
    QCOMPARE(rig.status.requests_sent(), 0);
}

void Test_Snmp_Mode::cancel_of_the_event_log_resumes_at_once_data()
{
    QTest::addColumn<QString>("fault");
    // the agent falls silent on the journal
    QTest::newRow("silent agent") << "snmp psExtJournalTable silent";
    // the agent answers the full journal slowly: its whole walk would take an hour
    QTest::newRow("answering agent") << "snmp psExtJournalTable slow:100";
}

// "Отмена" of a running event log read: the walk is killed, the read ends Cancelled and the mode
// goes to its restart point (the settings read, then the poll) at once
void Test_Snmp_Mode::cancel_of_the_event_log_resumes_at_once()
{
    QFETCH(QString, fault);
    Rig rig;
    // the clock is walked once: its walks run on past psTime into the journal
    rig.transport.clock_gap_ms = 600000;
    QVERIFY(rig.start(Snmp_Scenario::access("v2c", port)));
    QVERIFY(rig.polled());
    QCOMPARE(sim.control(QStringLiteral("fault ") + fault), QStringLiteral("ok"));
    QSignalSpy ended(&rig.mode, &Connection_Mode::event_log_ended);
    QSignalSpy established(&rig.mode, &Connection_Mode::established);
    QSignalSpy reads(rig.mode.core, &Connection_Mode_Core::settings_read_started);
    QVERIFY(rig.ask(QStringLiteral("event log"), port));
    Snmp_Tool_Runner *runner =
        static_cast<Snmp_Operations *>(rig.mode.operations)->walk_jobs->chain()->runner();
    QVERIFY(wait_until([&]() { return runner->running(); }, 60000));
    QTest::qWait(500);
    QVERIFY(ended.isEmpty());

    QElapsedTimer clock;
    clock.start();
    rig.mode.cancel_event_log();
    QVERIFY(wait_until([&]() { return !reads.isEmpty(); }, 30000));
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.first().first().value<Journal_End>(), Journal_End::Cancelled);
    QVERIFY(!runner->running());
    QCOMPARE(rig.mode.operation(), Operation::None);
    QCOMPARE(rig.mode.event_log().size(), 0);
    if (fault.contains(QLatin1String("slow"))) {
        // the poll resumes once the agent has answered the rest of the killed walk's last request
        QSignalSpy passes(rig.mode.core, &Connection_Mode_Core::pass_finished);
        QVERIFY(wait_until([&]() { return !established.isEmpty() && !passes.isEmpty(); }, 60000));
        QCOMPARE(passes.first().first().value<Pass_End>(), Pass_End::Answered);
        QCOMPARE(ended.size(), 1);
    }
    rig.mode.request_disconnect();
    QVERIFY(rig.ended(30000));
}

void Test_Snmp_Mode::operations_count_their_exchanges_data()
{
    operation_rows("count");
}

// the exchange counter over an operation: a request at each tool run, a reply at each answer,
// both 0 when it ends; the same seam counts every transport's operations
void Test_Snmp_Mode::operations_count_their_exchanges()
{
    QFETCH(QString, what);
    Rig rig;
    QVERIFY(rig.start(Snmp_Scenario::access("v2c", port)));
    QVERIFY(rig.polled());
    // the counter as it moves while the operation runs
    bool running = false;
    QList<QPair<int, int>> during;
    connect(&rig.mode, &Connection_Mode::operation_began, &rig.mode, [&]() { running = true; });
    connect(&rig.status, &Link_Status_Model::counters_changed, &rig.mode, [&](int sent, int received) {
        if (running)
            during.append({sent, received});
    });
    bool after_zero = false;
    connect(rig.mode.core, &Connection_Mode_Core::operation_finished, &rig.mode, [&]() {
        running = false;
        after_zero = rig.status.requests_sent() == 0 && rig.status.responses_received() == 0;
    });
    QSignalSpy finished(rig.mode.core, &Connection_Mode_Core::operation_finished);
    QVERIFY(rig.ask(what, port));
    QVERIFY(wait_until([&]() { return !finished.isEmpty(); }, 60000));
    QVERIFY(after_zero);
    // the last counts before the end's zero: one run per set or walk, each answered
    const int runs = what == QLatin1String("apply") ? 2 : 1;
    QVERIFY(during.size() >= 2);
    QCOMPARE(during.last(), qMakePair(0, 0));
    QCOMPARE(during.at(during.size() - 2), qMakePair(runs, runs));
    QCOMPARE(during.first(), qMakePair(1, 0));
    rig.mode.request_disconnect();
    QVERIFY(rig.ended(30000));
}

void Test_Snmp_Mode::agent_lost_mid_poll_ends_the_session_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("timeout_seconds");
    QTest::addColumn<int>("bound_ms");
    // one second per request, no retry: the walk is no answer after about a second
    // each alone: an agent held silent is not shared with a later row
    QTest::newRow("silent") << "snmp * silent" << 1 << 9000;
    // the pass has walked half its groups, then the agent falls silent in the middle of a walk
    QTest::newRow("cut short mid-walk") << "snmp psBlockVoltage silent" << 1 << 9000;
    QTest::newRow("stopped") << "" << 1 << 9000;
    // the real time-out, retries left at the tools' default: (1 + 5) x 5 s
    QTest::newRow("silent, real time-out") << "snmp * silent" << 5 << 45000;
}

void Test_Snmp_Mode::agent_lost_mid_poll_ends_the_session()
{
    QFETCH(QString, fault);
    QFETCH(int, timeout_seconds);
    QFETCH(int, bound_ms);
    Rig rig;
    QVERIFY(rig.start(Snmp_Scenario::access("v2c", port)));
    QVERIFY(rig.polled());
    if (timeout_seconds != 5) {
        // the fault meets a pass that runs with the short time-out
        QVERIFY(rig.shorten(Snmp_Scenario::access("v2c", port), timeout_seconds, 0));
        QVERIFY(rig.polled());
    }
    // the loss is told at the program's own pace of the passes
    rig.mode.core->timing.pass_gap_ms = rig.program_pass_gap_ms;
    QSignalSpy passes(rig.mode.core, &Connection_Mode_Core::pass_finished);
    QElapsedTimer clock;
    clock.start();
    if (fault.isEmpty())
        QVERIFY(sim.stop());
    else
        QCOMPARE(sim.control(QStringLiteral("fault ") + fault), QStringLiteral("ok"));
    // the bound runs from the start of the walk that meets the fault (on a loaded machine the
    // walks before it can take long)
    QObject::connect(rig.transport.pass_chain, &Snmp_Walk_Chain::walk_started, &rig.transport,
                     [&clock]() { clock.start(); });
    const int taken_before = rig.taken.size();
    QVERIFY(rig.ended(bound_ms + 60000));
    QVERIFY2(clock.elapsed() < bound_ms, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(rig.torn.first(), Teardown::Link_Lost);
    QCOMPARE(passes.last().first().value<Pass_End>(), Pass_End::Missed);
    // nothing of the pass that got no answer was taken
    for (int i = taken_before; i < rig.taken.size(); ++i) {
        const Live_Block key = rig.taken.at(i);
        QVERIFY2(key == Live_Block::General_Information || key == Live_Block::Rectifiers
                     || key == Live_Block::Rectifier_Details || key == Live_Block::Bms,
                 Poll_Block_Table::block(key).name);
    }
    if (fault.isEmpty()) {
        port = Snmp_Scenario::start_with_agent(sim);
        QVERIFY2(port != 0, qPrintable(sim.error()));
        usb.close();
        QVERIFY(usb.connect_to(sim.usb_path()));
    }
}

void Test_Snmp_Mode::no_answer_at_connect_data()
{
    QTest::addColumn<Snmp_Connection_Settings>("access");
    Snmp_Connection_Settings community = Snmp_Scenario::access("v2c", port);
    community.read_community = QStringLiteral("krd7-wrong");
    QTest::newRow("refused/wrong community") << community;
    Snmp_Connection_Settings password = Snmp_Scenario::access("SHA AES", port);
    password.privacy_password = QStringLiteral("Krd7Wrong1");
    QTest::newRow("refused/wrong v3 password") << password;
    // a free port where no agent listens
    Snmp_Connection_Settings nobody = Snmp_Scenario::access("v2c", port);
    nobody.port = QString::number(port == 65535 ? port - 1 : port + 1);
    QTest::newRow("refused/nobody at the port") << nobody;
}

void Test_Snmp_Mode::no_answer_at_connect()
{
    QFETCH(Snmp_Connection_Settings, access);
    Rig rig(1, 0);
    QSignalSpy failed(&rig.mode, &Connection_Mode::read_failed);
    QSignalSpy established(&rig.mode, &Connection_Mode::established);
    const QByteArray image_before = rig.settings.image.bytes();
    QVERIFY(rig.start(access));
    QVERIFY(rig.ended());
    QCOMPARE(rig.torn.first(), Teardown::Read_Failed);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(established.count(), 0);
    QCOMPARE(rig.settings.image.bytes(), image_before);
    QCOMPARE(rig.settings.source, Link_Kind::None);
    QVERIFY(rig.taken.isEmpty());
}

void Test_Snmp_Mode::outdated_protocol_is_refused()
{
    // the controller reports protocol 5.00: refused by the settings read
    QCOMPARE(sim.control(QStringLiteral("input 1 500")), QStringLiteral("ok"));
    Rig rig;
    QSignalSpy outdated(&rig.mode, &Connection_Mode::outdated);
    const QByteArray image_before = rig.settings.image.bytes();
    QVERIFY(rig.start(Snmp_Scenario::access("SHA only", port)));
    QVERIFY(rig.ended());
    QCOMPARE(sim.control(QStringLiteral("input 1 612")), QStringLiteral("ok"));
    QCOMPARE(rig.torn.first(), Teardown::Outdated);
    QCOMPARE(outdated.count(), 1);
    QCOMPARE(rig.settings.image.bytes(), image_before);
    QVERIFY(rig.taken.isEmpty());
}

void Test_Snmp_Mode::objects_the_agent_lacks_are_not_present()
{
    QCOMPARE(sim.control(QStringLiteral("fault snmp psBatterySettings missing")),
             QStringLiteral("ok"));
    QCOMPARE(sim.control(QStringLiteral("fault snmp stIPaddress missing")), QStringLiteral("ok"));
    Rig rig;
    // what the image held before (another controller's read): not kept where the agent has
    // nothing, which is as never read
    rig.settings.image.set_value("float_voltage", 4321);
    QVERIFY(rig.start(Snmp_Scenario::access("none", port)));
    QVERIFY(rig.polled());
    const Snmp_Settings_Result &found = rig.transport.settings_found();
    QVERIFY(!found.has(QStringLiteral("stFloatVoltage")));
    QVERIFY(!found.has(QStringLiteral("stIPaddress")));
    QVERIFY(found.has(QStringLiteral("stNetworkMask")));
    QVERIFY(found.has(QStringLiteral("stDZUEnergyEfEnable")));
    QCOMPARE(rig.settings.image.value("float_voltage"), qint64(0));
    QCOMPARE(rig.settings.image.value("serial_number"), qint64(70412));
    rig.mode.request_disconnect();
    QVERIFY(rig.ended());
}

void Test_Snmp_Mode::nothing_is_taken_after_the_teardown()
{
    Rig rig;
    QVERIFY(rig.start(Snmp_Scenario::access("v2c", port)));
    QVERIFY(rig.polled());
    // the table walk and the clock answer late: the session ends while they are under way, the
    // clock walked again at once after each read as the program does
    rig.transport.clock_gap_ms = rig.program_clock_gap_ms;
    QCOMPARE(sim.control(QStringLiteral("fault snmp psDzuVoltage slow:1500")), QStringLiteral("ok"));
    QCOMPARE(sim.control(QStringLiteral("fault snmp psTime slow:1500")), QStringLiteral("ok"));
    QVERIFY(wait_until([&]() { return rig.transport.table_chain->running(); }, 30000));
    QTest::qWait(200);
    rig.mode.request_disconnect();
    QVERIFY(rig.ended());
    const int taken = rig.taken.size();
    QTest::qWait(2500);
    QCOMPARE(rig.taken.size(), taken);

    // a new session of the same mode starts clean and is not disturbed by the old one's runs
    QCOMPARE(sim.control(QStringLiteral("clear")), QStringLiteral("ok"));
    rig.torn.clear();
    rig.taken.clear();
    QVERIFY(rig.start(Snmp_Scenario::access("v2c", port)));
    QVERIFY(rig.polled());
    QVERIFY(rig.torn.isEmpty());
    rig.mode.request_disconnect();
    QVERIFY(rig.ended());
}

void Test_Snmp_Mode::the_clock_is_walked_at_most_once_a_second()
{
    // the program's pace: the next clock walk 10 ms after an answer, but never sooner than a
    // second after the walk before it began (the clock shown changes once a second)
    QVector<qint64> starts;
    QElapsedTimer since;
    since.start();
    Rig rig;
    rig.program_pace();
    connect(rig.transport.clock_chain, &Snmp_Walk_Chain::walk_started, rig.transport.clock_chain,
            [&]() { starts << since.elapsed(); });
    QVERIFY(rig.start(Snmp_Scenario::access("v2c", port)));
    QVERIFY(wait_until([&]() { return starts.size() >= 4; }, 60000));
    for (int i = 1; i < starts.size(); ++i)
        QVERIFY2(starts.at(i) - starts.at(i - 1) >= 1000,
                 qPrintable(QStringLiteral("walk %1 began %2 ms after the one before")
                                .arg(i)
                                .arg(starts.at(i) - starts.at(i - 1))));
    // the clock shown still follows the controller's
    QVERIFY(rig.values.general_information().controller_time != 0);
    rig.mode.request_disconnect();
    QVERIFY(rig.ended());
}

QTEST_GUILESS_MAIN(Test_Snmp_Mode)
#include "test_snmp_mode.moc"
