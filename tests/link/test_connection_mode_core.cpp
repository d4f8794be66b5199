// The connection-mode core with a scripted transport: states, the operation queue, the session
// guard against late reports, and the disconnect that waits for the running exchange.

#include "link/Connection_Mode_Core.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

namespace {

// records what the core asks for; the test answers for the transport
class Fake_Transport : public Connection_Transport
{
public:
    // Every request the core makes to the transport, in the order made, kept as short tags
    // ("read", "read+version", "pass", "cut step", "cut request", "stop") that the tests compare
    // and count.
    QStringList calls;
    // Session number given with the latest settings read; the rig hands it back in its reports so
    // the core takes them as current rather than late.
    quint64 read_session = 0;
    // Session number of the latest pass, handed back the same way by Rig::pass_done.
    quint64 pass_session = 0;

    // The tag records whether the core asked for the version check; the first read of a session
    // and the read after a Done operation both expect "read+version".
    void start_settings_read(quint64 session, bool version_check) override
    {
        read_session = session;
        calls << (version_check ? "read+version" : "read");
    }
    void start_pass(quint64 session) override
    {
        pass_session = session;
        calls << "pass";
    }
    // Only After_Step maps to "cut step", which is what a cut_pass operation asks for; every other
    // point is tagged "cut request", as a disconnect produces.
    void cut(Cut_Point point) override
    {
        calls << (point == Cut_Point::After_Step ? "cut step" : "cut request");
    }
    void stop_all() override { calls << "stop"; }
    // Guards against calling last() on an empty list, so a check on a transport that was asked
    // nothing simply fails.
    QString last() const { return calls.isEmpty() ? QString() : calls.last(); }
};

using State = Connection_Mode_Core::State;

// a core with short gaps and a transport; start() leaves it reading the settings
struct Rig
{
    // Declared before the core, so it is built before the core takes its address and destroyed
    // after the core.
    Fake_Transport transport;
    // The second argument is the limit on missed passes; missed_polls_over_the_limit_tear_down
    // counts on it being 2, so two misses are borne and the third tears down.
    Connection_Mode_Core core{&transport, 2};
    // Only the test moves it, so every duration the core measures through clock_ms is exact, while
    // the real waits in qWaitFor still run on real timers.
    qint64 now = 0;  // the core's clock, moved by the test
    Rig()
    {
        // One-millisecond gaps keep the real waits between passes and steps short; the test for
        // operations between passes raises pass_gap_ms to make the gap visible.
        core.timing.pass_gap_ms = 1;
        core.timing.step_gap_ms = 1;
        // Zero lets the first pass after a settings read start without waiting.
        core.timing.first_pass_ms = 0;
        // The lambda captures this, so a Rig must stay where it was built: a copy would keep
        // reading the original's clock.
        core.clock_ms = [this]() { return now; };
    }
    // Reports success under the session the core last gave, so the session guard accepts it.
    void read_done() { core.settings_read_ended(transport.read_session, Read_End::Done); }
    // Answered by default; tests pass Cut or Missed to drive the other branches of the core.
    void pass_done(Pass_End end = Pass_End::Answered) { core.pass_ended(transport.pass_session, end); }
    // started and polling, a pass running
    bool polling()
    {
        core.start();
        read_done();
        // qWaitFor spins the event loop, so a pass the core starts from a timer is seen; false
        // after 20 s without a pass, which callers check with QVERIFY.
        return QTest::qWaitFor([this]() { return transport.last() == "pass"; }, 20000);
    }
};

// an operation whose finish the test keeps
struct Kept_Operation
{
    // Copy of the callback the core passed to start; calling it plays the operation's end.
    Mode_Operation::Finish finish;
    // Counts the calls to start, so tests can prove an operation has not started yet or started
    // only once.
    int starts = 0;
    // cut_pass asks the core to cut the running pass at its step instead of waiting for the pass
    // to end, as the refresh test shows.
    Mode_Operation operation(const QString &name, bool cut_pass = false)
    {
        Mode_Operation op;
        op.name = name;
        op.cut_pass = cut_pass;
        // Captures this, so the Kept_Operation must stay alive as long as the core may still call
        // start.
        op.start = [this](const Mode_Operation::Finish &f) {
            ++starts;
            finish = f;
        };
        return op;
    }
};

} // namespace

class Test_Connection_Mode_Core : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QSignalSpy stores signal arguments as QVariant and the tests read them back with
        // value<T>(), which needs these types registered.
        qRegisterMetaType<Connection_Mode_Core::State>();
        qRegisterMetaType<Pass_End>();
        qRegisterMetaType<Connection_Mode_Core::Teardown>();
        qRegisterMetaType<Operation_End>();
    }
    void connect_reads_then_polls_pass_after_pass();
    void settings_read_ends_data();
    void settings_read_ends();
    void operation_waits_for_the_running_pass();
    void operation_between_passes_starts_without_a_pass();
    void refresh_cuts_the_running_pass_at_its_step();
    void operations_queue_one_at_a_time();
    void finish_called_twice_or_late_is_ignored();
    void disconnect_waits_for_the_running_exchange_data();
    void disconnect_waits_for_the_running_exchange();
    void disconnect_lets_a_write_run_to_its_end_and_drops_the_queue();
    void disconnect_cancels_a_cancellable_operation();
    void missed_polls_over_the_limit_tear_down();
    void answered_pass_resets_the_missed_count();
    void late_reports_of_an_older_session_are_dropped();
    void stale_settings_are_read_again_at_the_boundary();
    void unchanged_operation_keeps_the_settings();
    void quick_failures_keep_the_pace_of_passes();
};

void Test_Connection_Mode_Core::connect_reads_then_polls_pass_after_pass()
{
    Rig rig;
    QSignalSpy states(&rig.core, &Connection_Mode_Core::state_changed);
    // A second start while the core is active returns false and asks the transport for nothing
    // more, so calls holds one entry.
    QVERIFY(rig.core.start());
    QVERIFY(!rig.core.start());
    QCOMPARE(rig.transport.calls, QStringList{"read+version"});
    QCOMPARE(rig.core.state(), State::Reading_Settings);

    QSignalSpy finished(&rig.core, &Connection_Mode_Core::settings_read_finished);
    rig.read_done();
    // The read's end is reported once, and the core is polling by the time settings_read_ended
    // returns.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(rig.core.state(), State::Polling);
    QVERIFY(QTest::qWaitFor([&rig]() { return rig.transport.calls.count("pass") == 1; }, 20000));
    // An answered pass with nothing queued leads straight to the next pass, so the poll repeats.
    rig.pass_done();
    QVERIFY(QTest::qWaitFor([&rig]() { return rig.transport.calls.count("pass") == 2; }, 20000));
    QCOMPARE(rig.core.state(), State::Polling);
    // The first state announced after start is Reading_Settings; later entries follow with
    // Polling.
    QCOMPARE(states.first().first().value<State>(), State::Reading_Settings);
}

void Test_Connection_Mode_Core::settings_read_ends_data()
{
    using Teardown = Connection_Mode_Core::Teardown;
    // end holds a Read_End as int; signal is the one expected after torn_down (empty for a cut,
    // which raises none); reason holds the expected Teardown as int.
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<int>("reason");
    QTest::newRow("failed: torn down, then the box")
        << int(Read_End::Failed) << "failed" << int(Teardown::Read_Failed);
    QTest::newRow("outdated: torn down, then the dialog")
        << int(Read_End::Outdated) << "outdated" << int(Teardown::Outdated);
    QTest::newRow("cut") << int(Read_End::Cut) << "" << int(Teardown::Cut);
}

void Test_Connection_Mode_Core::settings_read_ends()
{
    QFETCH(int, end);
    QFETCH(QString, signal);
    QFETCH(int, reason);
    Rig rig;
    QStringList order;
    // The order list proves torn_down comes before the failure or outdated signal; a QCOMPARE
    // failing inside the lambda returns only from the lambda, but the test is still marked failed.
    connect(&rig.core, &Connection_Mode_Core::torn_down, [&](Connection_Mode_Core::Teardown why) {
        order << "down";
        QCOMPARE(int(why), reason);
    });
    connect(&rig.core, &Connection_Mode_Core::settings_read_failed, [&]() { order << "failed"; });
    connect(&rig.core, &Connection_Mode_Core::protocol_outdated, [&]() { order << "outdated"; });
    rig.core.start();
    // Uses the current session number, so the report is acted on, not dropped as late.
    rig.core.settings_read_ended(rig.transport.read_session, Read_End(end));
    QStringList expected{"down"};
    if (!signal.isEmpty())
        expected << signal;
    QCOMPARE(order, expected);
    QCOMPARE(rig.core.state(), State::Idle);
    // Every teardown here ends with stop_all on the transport.
    QCOMPARE(rig.transport.last(), QString("stop"));
    // nothing follows a teardown
    QTest::qWait(20);
    // The 20 ms wait gives any pending timer the chance to fire; no pass may follow a teardown.
    QVERIFY(!rig.transport.calls.contains("pass"));
}

void Test_Connection_Mode_Core::operation_waits_for_the_running_pass()
{
    Rig rig;
    QVERIFY(rig.polling());
    Kept_Operation write;
    QVERIFY(rig.core.request_operation(write.operation("write")));
    // Accepted while a pass runs, but only queued.
    QCOMPARE(rig.core.state(), State::Operation_Pending);
    // 10 ms is well past the 1 ms gaps, so a start that ignored the running pass would have shown
    // by now.
    QTest::qWait(10);
    QCOMPARE(write.starts, 0);  // the pass runs on undisturbed

    rig.pass_done();
    QVERIFY(QTest::qWaitFor([&]() { return write.starts == 1; }, 20000));
    QCOMPARE(rig.core.state(), State::Operation_Running);
    const int passes = rig.transport.calls.count("pass");
    QTest::qWait(10);
    // While an operation runs, the core starts no pass, so the count stays put.
    QCOMPARE(rig.transport.calls.count("pass"), passes);  // no pass beside the operation

    // after the operation the settings are read again, then the poll resumes
    write.finish(Operation_End::Done);
    // The re-read starts inside finish, since it is checked right after the call with no wait.
    QCOMPARE(rig.transport.last(), QString("read+version"));
    QCOMPARE(rig.core.state(), State::Reading_Settings);
    rig.read_done();
    // Exactly one new pass follows the read, so polling resumes and nothing else does.
    QVERIFY(QTest::qWaitFor([&]() { return rig.transport.calls.count("pass") == passes + 1; }, 20000));
}

void Test_Connection_Mode_Core::operation_between_passes_starts_without_a_pass()
{
    Rig rig;
    // A 500 ms gap is long enough that an operation requested during it is seen taking the gap's
    // place.
    rig.core.timing.pass_gap_ms = 500;
    rig.core.start();
    rig.read_done();  // the first pass waits for its gap
    // the first pass after a settings read runs before the operation
    Kept_Operation first;
    rig.core.request_operation(first.operation("clock"));
    QVERIFY(QTest::qWaitFor([&]() { return rig.transport.calls.count("pass") == 1; }, 20000));
    // The operation was requested before the pass began, yet it waits for that pass to end.
    QCOMPARE(first.starts, 0);
    rig.pass_done();
    QVERIFY(QTest::qWaitFor([&]() { return first.starts == 1; }, 20000));
    // Unchanged ends without a settings read, so the core goes back to waiting out the 500 ms gap.
    first.finish(Operation_End::Unchanged);
    // a later pass waiting for its gap gives way
    Kept_Operation second;
    rig.core.request_operation(second.operation("clock"));
    QVERIFY(QTest::qWaitFor([&]() { return second.starts == 1; }, 20000));
    // Still one pass: the second operation started inside the gap instead of the pass that gap was
    // leading to.
    QCOMPARE(rig.transport.calls.count("pass"), 1);
}

void Test_Connection_Mode_Core::refresh_cuts_the_running_pass_at_its_step()
{
    Rig rig;
    QVERIFY(rig.polling());
    Kept_Operation refresh;
    rig.core.request_operation(refresh.operation("refresh", true));
    // The cut is asked for inside request_operation, before any wait.
    QCOMPARE(rig.transport.last(), QString("cut step"));
    rig.pass_done(Pass_End::Cut);
    QVERIFY(QTest::qWaitFor([&]() { return refresh.starts == 1; }, 20000));
    // A pass cut to make way for an operation does not count as missed.
    QCOMPARE(rig.core.missed_polls(), 0);
}

void Test_Connection_Mode_Core::operations_queue_one_at_a_time()
{
    Rig rig;
    QVERIFY(rig.polling());
    Kept_Operation first, second;
    // operation_started carries the operation's name as its first argument, which the last checks
    // read.
    QSignalSpy started(&rig.core, &Connection_Mode_Core::operation_started);
    rig.core.request_operation(first.operation("first"));
    rig.core.request_operation(second.operation("second"));
    rig.pass_done();
    QVERIFY(QTest::qWaitFor([&]() { return first.starts == 1; }, 20000));
    QTest::qWait(10);
    // The second stays queued while the first runs.
    QCOMPARE(second.starts, 0);

    first.finish(Operation_End::Done);
    rig.read_done();  // the settings read after the first one is a boundary too
    QVERIFY(QTest::qWaitFor([&]() { return second.starts == 1; }, 20000));
    QCOMPARE(started.count(), 2);
    QCOMPARE(started.at(1).first().toString(), QString("second"));
    // The only pass is the one polling() waited for; the second operation ran straight after the
    // read, with no pass between them.
    QCOMPARE(rig.transport.calls.count("pass"), 1);
}

void Test_Connection_Mode_Core::finish_called_twice_or_late_is_ignored()
{
    Rig rig;
    QVERIFY(rig.polling());
    Kept_Operation op;
    rig.core.request_operation(op.operation("op"));
    rig.pass_done();
    QVERIFY(QTest::qWaitFor([&]() { return op.starts == 1; }, 20000));
    // Made after the start, so only finishes are counted.
    QSignalSpy finished(&rig.core, &Connection_Mode_Core::operation_finished);
    op.finish(Operation_End::Done);
    // The repeated finish is ignored: one operation_finished and one extra settings read.
    op.finish(Operation_End::Done);
    QCOMPARE(finished.count(), 1);
    // Two reads: the one that opened the session and the one after the single Done.
    QCOMPARE(rig.transport.calls.count("read+version"), 2);
}

void Test_Connection_Mode_Core::disconnect_waits_for_the_running_exchange_data()
{
    // true disconnects while the settings are read; false disconnects while a pass runs.
    QTest::addColumn<bool>("in_read");
    QTest::newRow("during a pass") << false;
    QTest::newRow("during the settings read") << true;
}

void Test_Connection_Mode_Core::disconnect_waits_for_the_running_exchange()
{
    QFETCH(bool, in_read);
    Rig rig;
    // start alone leaves the core reading settings, with no pass yet.
    if (in_read)
        rig.core.start();
    else
        QVERIFY(rig.polling());
    QSignalSpy down(&rig.core, &Connection_Mode_Core::torn_down);
    // The disconnect cuts the running exchange at its request and waits for its report instead of
    // tearing down at once.
    rig.core.request_disconnect();
    QCOMPARE(rig.core.state(), State::Disconnect_Pending);
    QCOMPARE(rig.transport.last(), QString("cut request"));
    QCOMPARE(down.count(), 0);
    Kept_Operation op;
    // While a disconnect is pending, new operations are refused.
    QVERIFY(!rig.core.request_operation(op.operation("refused")));

    if (in_read)
        rig.core.settings_read_ended(rig.transport.read_session, Read_End::Cut);
    else
        rig.pass_done(Pass_End::Cut);
    // The teardown follows the cut report at once, with reason Asked.
    QCOMPARE(down.count(), 1);
    QCOMPARE(down.first().first().value<Connection_Mode_Core::Teardown>(),
             Connection_Mode_Core::Teardown::Asked);
    QCOMPARE(rig.core.state(), State::Idle);
    QTest::qWait(20);
    QCOMPARE(op.starts, 0);
    // Only the pass polling() waited for, or none in the read case; nothing starts after the
    // teardown.
    QCOMPARE(rig.transport.calls.count("pass"), in_read ? 0 : 1);
}

void Test_Connection_Mode_Core::disconnect_lets_a_write_run_to_its_end_and_drops_the_queue()
{
    Rig rig;
    QVERIFY(rig.polling());
    Kept_Operation write, queued;
    rig.core.request_operation(write.operation("write"));
    rig.core.request_operation(queued.operation("queued"));
    rig.pass_done();
    QVERIFY(QTest::qWaitFor([&]() { return write.starts == 1; }, 20000));

    QSignalSpy down(&rig.core, &Connection_Mode_Core::torn_down);
    rig.core.request_disconnect();
    // The running write is not torn down under it; the teardown waits for its end.
    QCOMPARE(down.count(), 0);
    write.finish(Operation_End::Done);
    // The teardown happens inside finish, so the spy already holds it.
    QCOMPARE(down.count(), 1);
    QTest::qWait(20);
    QCOMPARE(queued.starts, 0);
    // Only the session's first read: a Done operation during a disconnect triggers no settings
    // read, and the queued one is dropped.
    QCOMPARE(rig.transport.calls.count("read+version"), 1);  // no settings read after it
}

void Test_Connection_Mode_Core::disconnect_cancels_a_cancellable_operation()
{
    Rig rig;
    QVERIFY(rig.polling());
    Kept_Operation read;
    Mode_Operation op = read.operation("event log");
    bool cancelled = false;
    // This cancel ends the operation through its own finish, so the teardown can follow inside the
    // disconnect call; the lambda captures locals by reference, and they outlive the test's use of
    // the core.
    op.cancel = [&]() {
        cancelled = true;
        read.finish(Operation_End::Done);
    };
    rig.core.request_operation(op);
    rig.pass_done();
    QVERIFY(QTest::qWaitFor([&]() { return read.starts == 1; }, 20000));
    QSignalSpy down(&rig.core, &Connection_Mode_Core::torn_down);
    rig.core.request_disconnect();
    QVERIFY(cancelled);
    // Since cancel finished the operation, torn_down has fired before request_disconnect returns.
    QCOMPARE(down.count(), 1);
}

void Test_Connection_Mode_Core::missed_polls_over_the_limit_tear_down()
{
    Rig rig;  // bears 2 missed passes
    QVERIFY(rig.polling());
    QSignalSpy down(&rig.core, &Connection_Mode_Core::torn_down);
    // Each miss raises the count and yet another pass follows: after miss 1 there are 2 passes,
    // after miss 2 there are 3.
    for (int missed = 1; missed <= 2; ++missed) {
        rig.pass_done(Pass_End::Missed);
        QCOMPARE(rig.core.missed_polls(), missed);
        QVERIFY(QTest::qWaitFor([&]() { return rig.transport.calls.count("pass") == missed + 1; },
                                2000));
    }
    // The third miss in a row is over the limit of 2 and tears down with Link_Lost.
    rig.pass_done(Pass_End::Missed);
    QCOMPARE(down.count(), 1);
    QCOMPARE(down.first().first().value<Connection_Mode_Core::Teardown>(),
             Connection_Mode_Core::Teardown::Link_Lost);
    QCOMPARE(rig.core.state(), State::Idle);
}

void Test_Connection_Mode_Core::answered_pass_resets_the_missed_count()
{
    Rig rig;
    QVERIFY(rig.polling());
    rig.pass_done(Pass_End::Missed);
    QVERIFY(QTest::qWaitFor([&]() { return rig.transport.calls.count("pass") == 2; }, 20000));
    rig.pass_done(Pass_End::Missed);
    QVERIFY(QTest::qWaitFor([&]() { return rig.transport.calls.count("pass") == 3; }, 20000));
    rig.pass_done(Pass_End::Answered);
    // Checked with no wait: the count is cleared inside pass_ended, and the core stays active.
    QCOMPARE(rig.core.missed_polls(), 0);
    QVERIFY(rig.core.active());
}

void Test_Connection_Mode_Core::late_reports_of_an_older_session_are_dropped()
{
    Rig rig;
    QVERIFY(rig.polling());
    // Kept so a report can be sent later under the ended session's number.
    const quint64 old_pass = rig.transport.pass_session;
    rig.core.request_disconnect();
    rig.pass_done(Pass_End::Cut);
    QVERIFY(!rig.core.active());

    rig.core.start();
    // The new session has a number of its own, different from the old pass's.
    QVERIFY(rig.transport.read_session != old_pass);
    QSignalSpy finished(&rig.core, &Connection_Mode_Core::pass_finished);
    rig.core.pass_ended(old_pass, Pass_End::Missed);
    // A Failed read in the current session would tear down; under the old number it changes
    // nothing.
    rig.core.settings_read_ended(old_pass, Read_End::Failed);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(rig.core.state(), State::Reading_Settings);
    // Neither report reached the core: no pass_finished, still reading settings, no miss counted.
    QCOMPARE(rig.core.missed_polls(), 0);
}

void Test_Connection_Mode_Core::stale_settings_are_read_again_at_the_boundary()
{
    Rig rig;
    QVERIFY(rig.polling());
    // A stale mark makes the core read the settings at the next boundary, the end of the running
    // pass, instead of starting another pass.
    rig.core.mark_settings_stale();
    rig.pass_done();
    // The read starts inside pass_ended, as it is checked right away.
    QCOMPARE(rig.transport.last(), QString("read+version"));
    QCOMPARE(rig.core.state(), State::Reading_Settings);
}

void Test_Connection_Mode_Core::unchanged_operation_keeps_the_settings()
{
    Rig rig;
    QVERIFY(rig.polling());
    Kept_Operation write;
    rig.core.request_operation(write.operation("refused write"));
    rig.pass_done();
    QVERIFY(QTest::qWaitFor([&]() { return write.starts == 1; }, 20000));
    QSignalSpy finished(&rig.core, &Connection_Mode_Core::operation_finished);
    const int passes = rig.transport.calls.count("pass");
    write.finish(Operation_End::Unchanged);
    QCOMPARE(finished.count(), 1);
    // The second argument of operation_finished is the Operation_End, read back as Unchanged.
    QCOMPARE(finished.first().at(1).value<Operation_End>(), Operation_End::Unchanged);
    // no settings read: the poll goes on at once
    QVERIFY(QTest::qWaitFor([&]() { return rig.transport.calls.count("pass") == passes + 1; }, 20000));
    // Still only the session's first read.
    QCOMPARE(rig.transport.calls.count("read+version"), 1);
}

// A missed pass that came back at once (a cut reply) waits out the rest of an answered pass's
// time before the next one, so the missed-poll limit is not used up within a fraction of a second.
void Test_Connection_Mode_Core::quick_failures_keep_the_pace_of_passes()
{
    Rig rig;
    QVERIFY(rig.polling());
    // The first pass started at 0 on the rig's clock and is answered at 300, so the core takes 300
    // ms as a pass's time.
    rig.now += 300;  // an answered pass takes 300 ms
    rig.pass_done(Pass_End::Answered);
    QVERIFY(QTest::qWaitFor([&]() { return rig.transport.calls.count("pass") == 2; }, 20000));
    // The second pass started at 300 on the rig's clock and fails at 320, after 20 ms.
    rig.now += 20;   // this one fails after 20 ms
    // A real timer, since the core's wait before the next pass runs on real time, not on the rig's
    // clock.
    QElapsedTimer since_failure;
    since_failure.start();
    rig.pass_done(Pass_End::Missed);
    QVERIFY(QTest::qWaitFor([&]() { return rig.transport.calls.count("pass") == 3; }, 20000));
    // the rest of the pass's time, 280 ms, lay between the failure and the next pass
    QVERIFY2(since_failure.elapsed() >= 270, qPrintable(QString::number(since_failure.elapsed())));

    // a missed pass that took a whole pass's time (a silent controller) is followed as before
    rig.now += 400;
    // The third pass started at 320 on the rig's clock and fails at 720; 400 ms is more than a
    // pass's time, so no extra wait comes first.
    rig.pass_done(Pass_End::Missed);
    QVERIFY(QTest::qWaitFor([&]() { return rig.transport.calls.count("pass") == 4; }, 20000));
    // Two misses in a row with no answer between them, still within the limit of 2.
    QCOMPARE(rig.core.missed_polls(), 2);
}

QTEST_GUILESS_MAIN(Test_Connection_Mode_Core)
#include "test_connection_mode_core.moc"
