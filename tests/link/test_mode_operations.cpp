// One connection mode over a scripted transport and scripted operations: what the mode hands
// the operations for each job, that it asks them what it can run, that each job's end is told
// once and only while the job runs, and that the results are read through the mode.

#include "link/Connection_Mode.h"
#include "link/Settings_Model.h"
#include "parameters/Live_Values_Model.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QtTest>

namespace {

class Fake_Transport : public Connection_Transport
{
public:
    quint64 read_session = 0;
    quint64 pass_session = 0;
    // Set when the core starts a pass; cleared by stop_all and by Rig::pass_ends; Rig::polling
    // waits on it.
    bool pass_running = false;
    // The version-check flag is not needed here.
    void start_settings_read(quint64 session, bool) override { read_session = session; }
    void start_pass(quint64 session) override
    {
        pass_session = session;
        pass_running = true;
    }
    // Cuts do nothing, so a pass ends only when the test reports it.
    void cut(Cut_Point) override {}
    void stop_all() override { pass_running = false; }
};

// records every call; the test ends the jobs with the interface's signals
class Scripted_Operations : public Mode_Operations
{
public:
    // supports() answers from this list, and the mode refuses every request for a job not in it.
    QList<Job> supported;
    // One tag per call, with the password appended where the job takes one; compared with the call
    // column.
    QStringList calls;
    // The last inputs each job received, kept to check what the mode handed over.
    Clock_Setting clock;
    Contactor_Setting contactor;
    Test_Summary summary;
    // Kept as an address, so the test can check it is the rig's own model and not another object.
    const Settings_Model *written = nullptr;

    bool supports(Job job) const override { return supported.contains(job); }
    void set_step_gap(int) override {}
    void write_settings(const Settings_Model &settings) override
    {
        written = &settings;
        calls << "write";
    }
    void set_clock(const Clock_Setting &c, const QString &password) override
    {
        clock = c;
        calls << "clock " + password;
    }
    void battery_command(AB_Work_Command code, const QString &password) override
    {
        // The command code is written as its number, then the password.
        calls << QStringLiteral("command %1 ").arg(int(code)) + password;
    }
    void change_contactor(const Contactor_Setting &change, const QString &password) override
    {
        contactor = change;
        calls << "contactor " + password;
    }
    void read_event_log() override { calls << "event log"; }
    void read_tests(Test_Files::Kind kind) override
    {
        calls << (kind == Test_Files::Kind::Standard ? "standard" : "short");
    }
    void read_control_points(const Test_Summary &s) override
    {
        summary = s;
        calls << "points";
    }
    // The disconnect test expects "cancel" when the disconnect is asked and "stop" at the
    // teardown.
    void cancel() override { calls << "cancel"; }
    void stop() override { calls << "stop"; }

    // a read that brought these results
    void bring(const Event_Log_Rows &rows, const Test_Summary_List &found,
               const Control_Points &points)
    {
        // These are members inherited from Mode_Operations, which the mode's getters read back.
        log_rows = rows;
        summaries = found;
        test_points = points;
    }
    QString last() const { return calls.isEmpty() ? QString() : calls.last(); }
};

using Operation = Connection_Mode::Operation;
using Job = Mode_Operations::Job;

// Same order as the Operation list in unsupported_jobs_are_refused, so an index in one picks the
// matching entry in the other.
const QList<Job> every_job{Job::Settings_Write,  Job::Clock,          Job::Battery_Command,
                           Job::Contactor_Change, Job::Event_Log,      Job::Standard_Tests,
                           Job::Short_Tests,      Job::Control_Points};

struct Rig
{
    Fake_Transport transport;
    Settings_Model settings;
    Live_Values_Model values;
    // Declared before mode, like transport, settings and values, so all of them are built before
    // the mode's constructor receives them.
    Scripted_Operations *operations = new Scripted_Operations;
    Connection_Mode mode;
    QStringList told; // what the mode told of the jobs' ends, one entry a signal

    // USB by default; tests pass another policy to change settle times or the link.
    explicit Rig(const Mode_Policy &policy = Mode_Policy::usb())
        : mode(&transport, operations, &settings, &values, nullptr, policy)
    {
        // A one-millisecond step gap, and the core's first pass without delay, keep the real waits
        // short.
        mode.set_step_gap(1);
        mode.core->timing.first_pass_ms = 0;
        // add builds a slot that appends one tag, so told lists each end the mode reports, in
        // order; both test kinds share "tests".
        const auto add = [this](const char *what) { return [this, what]() { told << what; }; };
        QObject::connect(&mode, &Connection_Mode::settings_written, add("written"));
        QObject::connect(&mode, &Connection_Mode::clock_set, add("clock"));
        QObject::connect(&mode, &Connection_Mode::command_sent, add("command"));
        QObject::connect(&mode, &Connection_Mode::contactor_changed, add("contactor"));
        QObject::connect(&mode, &Connection_Mode::event_log_ended, add("event log"));
        QObject::connect(&mode, &Connection_Mode::tests_ended, add("tests"));
        QObject::connect(&mode, &Connection_Mode::points_ended, add("points"));
    }
    // connected, a pass running
    bool polling()
    {
        mode.start();
        // Reports the read done straight to the core under the transport's session number.
        mode.core->settings_read_ended(transport.read_session, Read_End::Done);
        return QTest::qWaitFor([this]() { return transport.pass_running; }, 20000);
    }
    // the running pass ends: the queued operation reaches the operations
    bool pass_ends()
    {
        // The calls recorded before the pass ends, so the wait below sees the queued job's call.
        const int before = operations->calls.size();
        transport.pass_running = false;
        mode.core->pass_ended(transport.pass_session, Pass_End::Answered);
        // False if no new call reaches the operations within 20 s.
        return QTest::qWaitFor([&]() { return operations->calls.size() > before; }, 20000);
    }
};

// Sends each Operation through the mode's public request and returns whether the mode took it;
// None is never taken.
bool ask(Connection_Mode &mode, Operation operation)
{
    Test_Summary summary;
    // file 17 and place 2 are checked again once the control-point job has run.
    summary.file = 17;
    summary.place = 2;
    switch (operation) {
    case Operation::Settings_Write:
        return mode.apply();
    case Operation::Refresh:
        return mode.refresh();
    case Operation::Clock: {
        Mode_Operations::Clock_Setting clock;
        // These three values are compared field by field after the clock job has run.
        clock.utc_seconds = 1700000000u;
        clock.date = QDate(2023, 11, 14);
        clock.time = QTime(22, 13, 20);
        return mode.set_clock(QStringLiteral("pw"), clock);
    }
    case Operation::Battery_Command:
        return mode.battery_command(QStringLiteral("pw"), AB_Work_Command::Start_Short_Test);
    case Operation::Contactor_Change:
        // The contactor number 2 and true come back as contactor and close in the setting the
        // operations receive.
        return mode.contactor_change(QStringLiteral("pw"), 2, true);
    case Operation::Event_Log:
        return mode.read_event_log();
    case Operation::Standard_Tests:
        return mode.read_tests(Test_Files::Kind::Standard);
    case Operation::Short_Tests:
        return mode.read_tests(Test_Files::Kind::Short);
    case Operation::Control_Points:
        return mode.read_control_points(2, summary);
    case Operation::None:
        break;
    }
    return false;
}

// the interface's end of the job, as the operations tell it
void end_job(Scripted_Operations *ops, Operation operation)
{
    switch (operation) {
    case Operation::Settings_Write:
        emit ops->settings_written(Guarded_Write_Outcome::Accepted);
        return;
    case Operation::Clock:
        emit ops->clock_set(Guarded_Write_Outcome::Accepted);
        return;
    case Operation::Battery_Command:
        emit ops->command_sent(AB_Work_Command::Start_Short_Test, Guarded_Write_Outcome::Accepted);
        return;
    case Operation::Contactor_Change:
        emit ops->contactor_changed(Guarded_Write_Outcome::Accepted);
        return;
    case Operation::Event_Log:
        emit ops->event_log_ended(Journal_End::Done);
        return;
    case Operation::Standard_Tests:
        emit ops->tests_ended(Test_Files::Kind::Standard, Journal_End::Done);
        return;
    case Operation::Short_Tests:
        emit ops->tests_ended(Test_Files::Kind::Short, Journal_End::Done);
        return;
    case Operation::Control_Points:
        emit ops->points_ended(Journal_End::Done);
        return;
    default:
        return;
    }
}

} // namespace

class Test_Mode_Operations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qRegisterMetaType<Connection_Mode::Operation>();
        qRegisterMetaType<Connection_Mode_Core::Teardown>();
    }

    void jobs_reach_the_operations_and_end_once_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("call");  // what the operations were asked
        QTest::addColumn<QString>("told");  // what the mode told at the job's end
        QTest::newRow("apply") << Operation::Settings_Write << "write" << "written";
        QTest::newRow("clock") << Operation::Clock << "clock pw" << "clock";
        QTest::newRow("command") << Operation::Battery_Command << "command 5 pw" << "command";
        QTest::newRow("contactor") << Operation::Contactor_Change << "contactor pw" << "contactor";
        QTest::newRow("event log") << Operation::Event_Log << "event log" << "event log";
        QTest::newRow("standard tests") << Operation::Standard_Tests << "standard" << "tests";
        QTest::newRow("short tests") << Operation::Short_Tests << "short" << "tests";
        QTest::newRow("control points") << Operation::Control_Points << "points" << "points";
    }

    void jobs_reach_the_operations_and_end_once()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, call);
        QFETCH(QString, told);
        Rig rig;
        // Every job is supported, so only the queueing rules decide what happens.
        for (Job job : every_job)
            rig.operations->supported.append(job);
        QVERIFY(rig.polling());
        // Accepted while the pass runs, but held until it ends.
        QVERIFY(ask(rig.mode, operation));
        // nothing reaches the operations before the pass ends
        QVERIFY(rig.operations->calls.isEmpty());
        QVERIFY(rig.pass_ends());
        QCOMPARE(rig.operations->calls, QStringList{call});
        // While the job runs, operation() reports it.
        QCOMPARE(rig.mode.operation(), operation);

        // another job's end, or this one's told twice, is told once only
        if (operation != Operation::Clock)
            emit rig.operations->clock_set(Guarded_Write_Outcome::Accepted);
        // A clock_set while another job runs is not passed on.
        QVERIFY(rig.told.isEmpty());
        end_job(rig.operations, operation);
        end_job(rig.operations, operation);
        QCOMPARE(rig.told, QStringList{told});
        // Waited for because the mode can hold the operation for a while after its end, as guarded
        // writes do while they settle.
        QVERIFY(QTest::qWaitFor([&]() { return rig.mode.operation() == Operation::None; }, 20000));

        // the inputs as the jobs take them
        if (operation == Operation::Settings_Write)
            QCOMPARE(rig.operations->written, &rig.settings);
        if (operation == Operation::Clock) {
            QCOMPARE(rig.operations->clock.utc_seconds, 1700000000u);
            QCOMPARE(rig.operations->clock.date, QDate(2023, 11, 14));
            QCOMPARE(rig.operations->clock.time, QTime(22, 13, 20));
        }
        if (operation == Operation::Contactor_Change) {
            QCOMPARE(rig.operations->contactor.contactor, 2);
            QVERIFY(rig.operations->contactor.close);
            // The closed mask comes from the live values model, so the change carries the
            // contactors' present state along with the one to switch.
            QCOMPARE(rig.operations->contactor.closed_mask,
                     rig.values.values().contactors.closed_mask());
        }
        if (operation == Operation::Control_Points) {
            QCOMPARE(rig.operations->summary.file, 17);
            QCOMPARE(rig.operations->summary.place, 2);
            // The mode keeps the summary's file number for the point results.
            QCOMPARE(rig.mode.points_file(), 17);
        }
    }

    // the refresh is the mode's own; every other operation only where the operations can run it
    void unsupported_jobs_are_refused_data()
    {
        QTest::addColumn<Operation>("supported");
        // Each row names the one job made supported, using the enum key as the row name, which
        // needs Operation to be a registered Q_ENUM.
        for (Operation operation :
             {Operation::Settings_Write, Operation::Clock, Operation::Battery_Command,
              Operation::Contactor_Change, Operation::Event_Log, Operation::Standard_Tests,
              Operation::Short_Tests, Operation::Control_Points})
            QTest::newRow(QMetaEnum::fromType<Operation>().valueToKey(int(operation)))
                << operation;
    }

    void unsupported_jobs_are_refused()
    {
        QFETCH(Operation, supported);
        Rig rig;
        // The position in this list is the position of the matching Job in every_job.
        const int index = QList<Operation>{Operation::Settings_Write, Operation::Clock,
                                           Operation::Battery_Command, Operation::Contactor_Change,
                                           Operation::Event_Log, Operation::Standard_Tests,
                                           Operation::Short_Tests, Operation::Control_Points}
                              .indexOf(supported);
        rig.operations->supported = {every_job.at(index)};
        QVERIFY(rig.polling());
        // Refresh needs no job from the operations.
        QVERIFY(rig.mode.supports(Operation::Refresh));
        for (Operation operation :
             {Operation::Settings_Write, Operation::Clock, Operation::Battery_Command,
              Operation::Contactor_Change, Operation::Event_Log, Operation::Standard_Tests,
              Operation::Short_Tests, Operation::Control_Points}) {
            if (operation == supported)
                continue;
            QVERIFY(!rig.mode.supports(operation));
            // Refused both by supports() and by the request itself, so the two agree.
            QVERIFY(!ask(rig.mode, operation));
        }
        QVERIFY(rig.mode.supports(supported));
        QVERIFY(ask(rig.mode, supported));
        QVERIFY(rig.pass_ends());
        // Exactly one call: refused requests were never queued.
        QCOMPARE(rig.operations->calls.size(), 1);
    }

    // the teardown stops the operations; a late end of the dropped job is told to nobody
    void end_after_the_teardown_reaches_nobody()
    {
        Rig rig;
        rig.operations->supported = {Job::Event_Log};
        QSignalSpy torn(&rig.mode, &Connection_Mode::torn_down);
        QVERIFY(rig.polling());
        QVERIFY(rig.mode.read_event_log());
        QVERIFY(rig.pass_ends());
        rig.mode.request_disconnect();
        // The disconnect cancels the running job at once.
        QCOMPARE(rig.operations->last(), QString("cancel"));
        emit rig.operations->event_log_ended(Journal_End::Cancelled);
        // The Cancelled end is passed on, and then the teardown follows.
        QVERIFY(QTest::qWaitFor([&]() { return torn.count() == 1; }, 20000));
        QCOMPARE(rig.operations->last(), QString("stop"));
        emit rig.operations->event_log_ended(Journal_End::Done);
        // Only the first end was told; the Done that came after the teardown reaches nobody.
        QCOMPARE(rig.told, QStringList{"event log"});
    }

    // a guarded write that ends while the session is ending does not wait the settling time:
    // the session ends at once
    void ending_session_skips_the_settling_time_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::newRow("apply") << Operation::Settings_Write;
        QTest::newRow("clock") << Operation::Clock;
        QTest::newRow("command") << Operation::Battery_Command;
    }

    void ending_session_skips_the_settling_time()
    {
        QFETCH(Operation, operation);
        Mode_Policy policy = Mode_Policy::usb();
        // Ten minutes of settling is far longer than the 20 s wait below, so the wait could only
        // succeed if the settling time were skipped.
        policy.guarded_write_settle_ms = 600000;
        Rig rig(policy);
        rig.operations->supported = every_job;
        QSignalSpy torn(&rig.mode, &Connection_Mode::torn_down);
        QVERIFY(rig.polling());
        QVERIFY(ask(rig.mode, operation));
        QVERIFY(rig.pass_ends());
        rig.mode.request_disconnect();
        // The running write holds off the teardown until it ends.
        QVERIFY(torn.isEmpty());
        end_job(rig.operations, operation);
        QVERIFY(QTest::qWaitFor([&]() { return torn.count() == 1; }, 20000));
        // told once, not dropped
        QCOMPARE(rig.told.size(), 1);
        // The second argument of torn_down is None, since the job has ended by the time of the
        // teardown.
        QCOMPARE(torn.first().at(1).value<Operation>(), Operation::None);
    }

    // at each connect, whatever the link, every live block is as before any read; the device
    // information stays until the new session tells its own
    void connect_forgets_every_live_block_data()
    {
        QTest::addColumn<int>("link"); // 0 USB, 1 Modbus TCP, 2 SNMP
        QTest::newRow("usb") << 0;
        QTest::newRow("modbus tcp") << 1;
        QTest::newRow("snmp") << 2;
    }

    void connect_forgets_every_live_block()
    {
        QFETCH(int, link);
        const Mode_Policy policy = link == 0   ? Mode_Policy::usb()
                                   : link == 1 ? Mode_Policy::modbus_tcp()
                                               : Mode_Policy::snmp();
        Rig rig(policy);
        // Each block is filled with a nonzero byte, so its values differ from the defaults before
        // the connect.
        const QByteArray cells(2 * Cell_Group_Record::register_count, '\x07');
        rig.values.take_block(cell_group_block(5), cells);
        rig.values.take_block(Live_Block::Load, QByteArray(112, '\x07'));
        rig.values.take_block(Live_Block::Rectifiers, QByteArray(1080, '\x07'));
        // start alone must reset the blocks; no read is reported.
        QVERIFY(rig.mode.start());
        const Live_Values fresh;
        // The check at index 4 expects that entry to be the group this block filled.
        QVERIFY(rig.values.values().cell_groups.at(4).voltage == Cell_Group_Record().voltage);
        QCOMPARE(rig.values.values().load.voltage, fresh.load.voltage);
        QVERIFY(rig.values.values().rectifiers.modules == fresh.rectifiers.modules);
    }

    // the window takes what a read brought from the mode
    void results_are_read_through_the_mode()
    {
        Rig rig;
        Event_Log_Row row;
        row.number = "1";
        row.time = "14.03.2025 09:12:00";
        row.kind = "Факт события";
        row.event = "Установка часов";
        Test_Summary_List found;
        found.time_zone = 0;
        found.summaries.resize(4);
        Control_Points points;
        points.points.resize(22);
        // Sets the results directly on the operations; the mode reads them without a connection.
        rig.operations->bring(Event_Log_Rows::of_rows({row}), found, points);
        QCOMPARE(rig.mode.event_log().texts(0),
                 (QStringList{"1", "14.03.2025 09:12:00", "Факт события", "Установка часов"}));
        // Only the counts pass through: 4 summaries and 22 points.
        QCOMPARE(rig.mode.tests().summaries.size(), 4);
        QCOMPARE(rig.mode.points().points.size(), 22);
    }
};

QTEST_GUILESS_MAIN(Test_Mode_Operations)
#include "test_mode_operations.moc"
