// The Modbus TCP link against krd7-sim over real sockets, and against scripted peers for what
// the simulator never does: the data of every kind of request, every fault of the simulator
// classified within its bound, a guarded write sent once, cancelled requests, clients freed,
// addresses refused before any connect.

#include "Scripted_Modbus_Server.h"
#include "Stalled_Listener.h"
#include "link/Modbus_Pdu_Judge.h"
#include "modbus/Modbus_Link.h"
#include "sim/Request_Handler.h"
#include "sim/Scenario_Loader.h"
#include "support/Sim_Process.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QModbusTcpClient>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

// Drives one Modbus_Link per test, against a simulator process that init() starts and cleanup()
// stops, and against scripted, hanging-up or stalled local peers for replies and connects the
// simulator cannot produce. Each test sends requests through run(), which spins a local event loop
// until the verdict handler fires and records the verdict, the time since send() and whether the
// handler ran inside send(). Expected data comes from model_data(), which answers the same request
// from the scenario loaded once in initTestCase(). Fault rules are set through the simulator's
// control channel before a request, and its log and connection counters show what reached it.
// Declaring Register_Request a metatype lets QFETCH carry it in data rows.
Q_DECLARE_METATYPE(Register_Request)

namespace {

using Outcome = Register_Verdict::Outcome;

// the link's time-out where a test waits it out: a lost request ends after it
constexpr int timeout_ms = 500;
// the link's time-out elsewhere: an answered request ends long before it, however loaded the
// machine
constexpr int long_timeout_ms = 5000;
// how late a lost request may end after its time-out on a loaded machine
constexpr int late_ms = 2500;

// Writes and guarded commands with this password come back Good, while controller_refusals shows a
// different one refused with exception code 4.
const QString password = QStringLiteral("T3st01");

// Everything run() saw of one request: elapsed_ms stays -1 and ended stays false if the handler
// never ran before run()'s 60-second cap.
struct Result
{
    Register_Verdict verdict;
    qint64 elapsed_ms = -1;   // from send() to the handler
    bool ended = false;
    bool inside_send = false; // the handler ran before send() returned
};

// one request to its end
Result run(Modbus_Link &link, const Register_Request &request, QObject *context)
{
    Result result;
    QEventLoop loop;
    // sending is true only while send() executes, so a handler called synchronously records
    // inside_send as true; the tests expect false, meaning verdicts come from the event loop.
    bool sending = true;
    QElapsedTimer timer;
    timer.start();
    link.send(request, context, [&](const Register_Verdict &v) {
        result.verdict = v;
        result.elapsed_ms = timer.elapsed();
        result.ended = true;
        result.inside_send = sending;
        loop.quit();
    });
    sending = false;
    // If the handler already ran inside send(), its loop.quit() came before exec() and would not
    // stop a later exec(), so checking ended keeps run() out of a loop that nobody quits.
    if (!result.ended) {
        // Caps the wait at 60 s, so a handler that never comes fails the test's ended check
        // instead of hanging it; the timer is parented to the loop and dies with it.
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return result;
}

// Counts QModbusTcpClient objects anywhere below the link; the tests expect 0 once every request
// has ended, and at most two while requests run.
int clients_of(const QObject &link)
{
    return link.findChildren<QModbusTcpClient *>().size();
}

// a field of the simulator's "connections" answer
int connections(const Sim_Process &sim, const char *field)
{
    const QString answer = sim.control(QStringLiteral("connections"));
    // The answer holds blank-separated field=value pairs: for "tcp_open" and an answer containing
    // "tcp_accepted=7 tcp_open=0", the text after "tcp_open=" up to the next blank is "0". A field
    // missing from the answer gives an empty string, which toInt() reads as 0.
    return answer.section(QLatin1String(field) + QLatin1Char('='), 1).section(QLatin1Char(' '), 0, 0).toInt();
}

// the requests of a function and start register (or file) the simulator has logged
int logged(const Sim_Process &sim, int function, int address)
{
    sim.control(QStringLiteral("ping"));   // every line of an answered request is written
    int n = 0;
    // Each matching entry adds the bool, so the sum is the number of logged entries with both the
    // function and the start.
    for (const Sim_Process::Log_Entry &e : sim.log())
        n += e.function == function && e.address == address;
    return n;
}

const char *name(Outcome outcome)
{
    // Outcomes are compared by name so that a failing QCOMPARE prints both outcomes as words
    // instead of enum numbers; "?" covers any value outside the five cases.
    switch (outcome) {
    case Outcome::Good: return "Good";
    case Outcome::Refused: return "Refused";
    case Outcome::Malformed: return "Malformed";
    case Outcome::Lost: return "Lost";
    case Outcome::Cancelled: return "Cancelled";
    }
    return "?";
}

QVector<quint16> range(int first, int count)
{
    // Consecutive numbers from first: range(3127, 15) gives 3127 up to 3141. The quint16 cast
    // wraps any value above 65535.
    QVector<quint16> v;
    for (int i = 0; i < count; ++i)
        v << quint16(first + i);
    return v;
}

} // namespace

// Each test slot runs between init(), which starts a fresh simulator and a link pointed at it, and
// cleanup(), which deletes the link and then stops the simulator; each _data slot feeds rows to
// the slot of the same name without the suffix.
class Test_Modbus_Link : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void every_read_gives_what_the_controller_holds_data();
    void every_read_gives_what_the_controller_holds();
    void writes_reach_the_controller();
    void controller_refusals();
    void faults_data();
    void faults();
    void guarded_write_is_sent_once_when_its_answer_is_lost();
    void unreachable_controller_data();
    void unreachable_controller();
    void addresses_refused_before_any_connect_data();
    void addresses_refused_before_any_connect();
    void host_name_connects();
    void cancel_ends_a_request_and_frees_its_client();
    void cancel_all_ends_every_request();
    void no_client_left_after_many_requests();
    void handler_of_a_destroyed_context_is_not_called();
    void replies_the_simulator_never_sends_data();
    void replies_the_simulator_never_sends();

private:
    QByteArray model_data(const Register_Request &request);

    // Loaded once in initTestCase() and only read afterwards, by model_data().
    Controller_Data model;
    Sim_Process sim;
    // Created in init() and deleted in cleanup(), so every test starts with a fresh link.
    Modbus_Link *link = nullptr;
};

void Test_Modbus_Link::initTestCase()
{
    QString error;
    // The scenario path comes from the KRD7_SCENARIO environment variable; a failed load fails
    // initTestCase, and then no test runs.
    QVERIFY2(Scenario_Loader::load_file(qEnvironmentVariable("KRD7_SCENARIO"), &model, &error),
             qPrintable(error));
}

void Test_Modbus_Link::init()
{
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    link = new Modbus_Link;
    // The port is read from the simulator only after start() has succeeded.
    link->address = Modbus_Address::from_text(QStringLiteral("127.0.0.1"),
                                              QString::number(sim.tcp_port()));
    QVERIFY(link->address.valid());
    // The long time-out is the default, so answered requests never reach it; tests that wait a
    // time-out out lower it for themselves.
    link->reply_timeout_ms = long_timeout_ms;
    link->send_pause_ms = 1;
}

void Test_Modbus_Link::cleanup()
{
    // The link is deleted before the simulator stops, so its clients go before the peer process
    // does.
    delete link;
    link = nullptr;
    sim.stop();
}

QByteArray Test_Modbus_Link::model_data(const Register_Request &request)
{
    // what the scenario's controller answers, judged as any reply
    Request_Handler handler(model);
    // The request's own PDU goes through a Request_Handler over the scenario under TCP limits,
    // then through the same judge as any reply, so the expected bytes are judged data, not the raw
    // reply. A verdict that is not good turns into the text "not good", so comparing it with a
    // good verdict's data fails visibly.
    const Register_Verdict v =
        Modbus_Pdu_Judge::judge(request, handler.process(request.pdu(), Link_Limits::tcp()));
    return v.good() ? v.data : QByteArray("not good");
}

void Test_Modbus_Link::every_read_gives_what_the_controller_holds_data()
{
    // Rows cover input (function 4) and holding (function 3) register reads given as start and
    // count, plus file record reads built by eventlog, point_one, file_records and tests; 100
    // registers is the largest count used here.
    QTest::addColumn<Register_Request>("request");
    QTest::newRow("input/protocol version") << Register_Request::read(4, 1, 1);
    QTest::newRow("input/alarms") << Register_Request::read(4, 256, 34);
    QTest::newRow("input/battery") << Register_Request::read(4, 768, 35);
    QTest::newRow("input/mains") << Register_Request::read(4, 3072, 7);
    QTest::newRow("input/100 registers") << Register_Request::read(4, 5888, 100);
    QTest::newRow("holding/first settings segment") << Register_Request::read(3, 0x5000, 100);
    QTest::newRow("holding/last settings segment") << Register_Request::read(3, 0x5320, 87);
    QTest::newRow("file/15 events") << Register_Request::eventlog(range(3127, 15));
    QTest::newRow("file/3 events") << Register_Request::eventlog(range(12285, 3));
    QTest::newRow("file/test record") << Register_Request::point_one(17, 112);
    QTest::newRow("file/control point") << Register_Request::file_records(20, 13, {16});
    QTest::newRow("file/control-point block") << Register_Request::tests(20, 17);
}

void Test_Modbus_Link::every_read_gives_what_the_controller_holds()
{
    QFETCH(Register_Request, request);
    // Exactly one request_sent and one reply_received per request show that no second copy went
    // out.
    QSignalSpy sent(link, &Register_Link::request_sent);
    QSignalSpy received(link, &Register_Link::reply_received);
    const Result r = run(*link, request, this);
    QVERIFY(r.ended);
    QCOMPARE(name(r.verdict.outcome), "Good");
    QVERIFY(!r.inside_send);
    QCOMPARE(r.verdict.data.toHex(), model_data(request).toHex());
    QCOMPARE(sent.size(), 1);
    QCOMPARE(received.size(), 1);
    // Once the verdict is in, the link holds nothing queued or in flight.
    QVERIFY(link->idle());
}

void Test_Modbus_Link::writes_reach_the_controller()
{
    // a settings write: open, one chunk (time zone, write register 0x3004), close
    const Result open = run(*link, Register_Request::open_write(), this);
    QCOMPARE(name(open.verdict.outcome), "Good");
    QCOMPARE(open.verdict.data.size(), 4);
    QCOMPARE(name(run(*link, Register_Request::write(0x3004, {8}), this).verdict.outcome), "Good");
    QVERIFY(sim.control("status").contains("session=open"));
    QCOMPARE(name(run(*link, Register_Request::close_write(open.verdict.data, password), this)
                      .verdict.outcome),
             "Good");
    QVERIFY(sim.control("status").contains("commits=1"));
    const Result zone = run(*link, Register_Request::read(3, 0x5007, 1), this);
    QCOMPARE(zone.verdict.register_value(0), qint16(8));

    // the guarded command groups
    QCOMPARE(name(run(*link, Register_Request::set_date_time(password, 1741950000u), this)
                      .verdict.outcome),
             "Good");
    QCOMPARE(name(run(*link, Register_Request::ab_work(password, 2), this).verdict.outcome), "Good");
    QCOMPARE(name(run(*link, Register_Request::contactors_hand_change(password, 5), this)
                      .verdict.outcome),
             "Good");
    const QString status = sim.control("status");
    QVERIFY2(status.contains("clock_sets=1") && status.contains("battery_command=2")
                 && status.contains("contactor_mask=5"),
             qPrintable(status));
    QCOMPARE(sim.control("contactors"), QStringLiteral("ok 5"));
    // every request once, each on a connection of its own, none left open
    QCOMPARE(sim.log().size(), 7);
    QCOMPARE(connections(sim, "tcp_accepted"), 7);
    QTRY_COMPARE(connections(sim, "tcp_open"), 0);
}

void Test_Modbus_Link::controller_refusals()
{
    // A wrong password gets exception 4, while an input register outside the map and an event
    // record past the log both get exception 2. battery_command still reads -1, so the refused
    // ab_work was not taken.
    const Result wrong_password = run(*link, Register_Request::ab_work(QStringLiteral("T3st10"), 1), this);
    QCOMPARE(name(wrong_password.verdict.outcome), "Refused");
    QCOMPARE(wrong_password.verdict.exception_code, 4);
    const Result outside = run(*link, Register_Request::read(4, 0x0011, 1), this);
    QCOMPARE(name(outside.verdict.outcome), "Refused");
    QCOMPARE(outside.verdict.exception_code, 2);
    const Result no_record = run(*link, Register_Request::eventlog({12288}), this);
    QCOMPARE(name(no_record.verdict.outcome), "Refused");
    QCOMPARE(no_record.verdict.exception_code, 2);
    QVERIFY(outside.verdict.data.isEmpty() && no_record.verdict.data.isEmpty());
    QVERIFY(sim.control("status").contains("battery_command=-1"));
}

void Test_Modbus_Link::faults_data()
{
    // Crosses the five request kinds with the nine fault actions into 45 rows.
    QTest::addColumn<Register_Request>("request");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("outcome");
    // the verdict comes: 0 before the time-out, -1 at the time-out, n > 0 not before n ms
    QTest::addColumn<int>("when");

    struct Kind
    {
        const char *name;
        Register_Request request;
        const char *target;
    };
    const Kind kinds[] = {
        {"read", Register_Request::read(4, 256, 34), "tcp 4 0x0100"},
        {"open", Register_Request::open_write(), "tcp 3 0x4000"},
        {"write", Register_Request::write(0x3004, {12}), "tcp 16 0x3004"},
        {"guarded write", Register_Request::ab_work(password, 3), "tcp 16 0x4200"},
        {"file read", Register_Request::eventlog(range(100, 15)), "tcp 20 2"},
    };
    struct Fault
    {
        const char *name;
        QString action;
        Outcome outcome;
        int when;
    };
    // A 300 ms delay must still be Good and come no sooner, while a delay of timeout_ms + 3000 =
    // 3500 ms is Lost at the time-out. Exceptions, wrong echoes and short replies are judged at
    // once, a reply that stops after its header is waited out like silence, and a closed
    // connection ends the request as Lost before the time-out.
    const Fault faults[] = {
        {"silent", "silent", Outcome::Lost, -1},
        {"slow", "slow:300", Outcome::Good, 300},
        {"slower than the time-out", QStringLiteral("slow:%1").arg(timeout_ms + 3000), Outcome::Lost, -1},
        {"exception", "exception:4", Outcome::Refused, 0},
        {"wrong echo", "wrong_echo", Outcome::Malformed, 0},
        {"short", "short", Outcome::Malformed, 0},
        {"short, one byte", "short:1", Outcome::Malformed, 0},
        {"header only", "header_only", Outcome::Lost, -1},
        {"closed", "close", Outcome::Lost, 0},
    };
    for (const Kind &k : kinds)
        for (const Fault &f : faults)
            QTest::addRow("%s/%s", k.name, f.name)
                << k.request << QStringLiteral("%1 %2").arg(QLatin1String(k.target), f.action)
                << int(f.outcome) << f.when;
}

void Test_Modbus_Link::faults()
{
    QFETCH(Register_Request, request);
    QFETCH(QString, rule);
    QFETCH(int, outcome);
    QFETCH(int, when);
    QVERIFY(sim.fault(rule));
    // a verdict that comes before the time-out comes long before it
    const int timeout = when < 0 ? timeout_ms : long_timeout_ms;
    // Rows waiting for the time-out use the 500 ms one, so each costs only half a second.
    link->reply_timeout_ms = timeout;
    QSignalSpy sent(link, &Register_Link::request_sent);
    QSignalSpy received(link, &Register_Link::reply_received);
    const Result r = run(*link, request, this);
    QVERIFY(r.ended);
    QCOMPARE(name(r.verdict.outcome), name(Outcome(outcome)));
    if (!r.verdict.good())
        QVERIFY(r.verdict.data.isEmpty());
    if (r.verdict.outcome == Outcome::Refused)
        QCOMPARE(r.verdict.exception_code, 4);
    // Worked bounds: "slow:300" has when = 300 and a 5000 ms time-out, so its verdict must land in
    // [300, 5000); "silent" has when = -1, so its verdict must land in [500, 3000).
    if (when == 0)
        QVERIFY2(r.elapsed_ms < timeout, qPrintable(QString::number(r.elapsed_ms)));
    else if (when < 0)
        QVERIFY2(r.elapsed_ms >= timeout && r.elapsed_ms < timeout + late_ms,
                 qPrintable(QString::number(r.elapsed_ms)));
    else
        QVERIFY2(r.elapsed_ms >= when && r.elapsed_ms < timeout,
                 qPrintable(QString::number(r.elapsed_ms)));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(received.size(), 1);
    // its client is gone, and the request reached the controller once (all the simulator read
    // of the connection is logged once it has seen the connection close)
    QTRY_COMPARE(clients_of(*link), 0);
    QTRY_COMPARE(connections(sim, "tcp_open"), 0);
    QCOMPARE(logged(sim, request.function, request.start), 1);
}

void Test_Modbus_Link::guarded_write_is_sent_once_when_its_answer_is_lost()
{
    QVERIFY(sim.fault("tcp 16 0x4200 header_only"));
    link->reply_timeout_ms = timeout_ms;
    QElapsedTimer since_the_write;
    since_the_write.start();
    const Result lost = run(*link, Register_Request::ab_work(password, 1), this);
    QCOMPARE(name(lost.verdict.outcome), "Lost");
    // a slow read that ends two time-outs after the write: long past any resend of the client's
    QVERIFY(sim.fault(QStringLiteral("tcp 4 0x0100 slow:%1").arg(2 * timeout_ms)));
    Register_Request slow = Register_Request::read(4, 256, 34);
    // give_up_ms of 2000 lets this read outlast the link's 500 ms time-out, as its Good verdict
    // shows. The lost write took at least 500 ms and this read takes 1000 ms, so the later log
    // check comes at least 1500 ms, three time-outs, after the write was sent.
    slow.give_up_ms = 4 * timeout_ms;
    QCOMPARE(name(run(*link, slow, this).verdict.outcome), "Good");
    QVERIFY(since_the_write.elapsed() >= 3 * timeout_ms);
    // One function-16 entry at 0x4200 means the write was not sent again in that time.
    QCOMPARE(logged(sim, 16, 0x4200), 1);
    // the controller took the command once, though its answer never arrived
    QVERIFY(sim.control("status").contains("battery_command=1"));
}

void Test_Modbus_Link::unreachable_controller_data()
{
    // Three ways a connect can fail: nothing listens on the port, a listener aborts each socket it
    // accepts, and a Stalled_Listener leaves the connect pending. Only the last must be ended by
    // the link's time-out, so only it sets watchdog.
    QTest::addColumn<QString>("peer");
    QTest::addColumn<bool>("watchdog");
    QTest::newRow("unreachable/nothing listening") << "closed" << false;
    QTest::newRow("unreachable/accepts and closes at once") << "hang-up" << false;
    QTest::newRow("unreachable/connect never completes") << "stalled" << true;
}

void Test_Modbus_Link::unreachable_controller()
{
    QFETCH(QString, peer);
    QFETCH(bool, watchdog);
    QTcpServer hang_up;
    Stalled_Listener stalled;
    quint16 port = 0;
    if (peer == "closed") {
        // Listening reserves a free local port, and the probe closes at the end of this block,
        // leaving a port number on which nothing listens.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    } else if (peer == "hang-up") {
        QVERIFY(hang_up.listen(QHostAddress::LocalHost, 0));
        connect(&hang_up, &QTcpServer::newConnection, [&hang_up]() {
            // Each pending socket is aborted as soon as it is accepted, so the connection drops
            // without any answer.
            while (QTcpSocket *s = hang_up.nextPendingConnection())
                s->abort();
        });
        port = hang_up.serverPort();
    } else {
        QVERIFY(stalled.start());
        port = stalled.port();
    }
    link->address = Modbus_Address::from_text(QStringLiteral("127.0.0.1"), QString::number(port));
    // Stalled connects get the short time-out; the other two peers must fail on their own, well
    // before the long one.
    link->reply_timeout_ms = watchdog ? timeout_ms : long_timeout_ms;
    QSignalSpy received(link, &Register_Link::reply_received);
    const Result r = run(*link, Register_Request::ab_work(password, 1), this);
    QCOMPARE(name(r.verdict.outcome), "Lost");
    if (watchdog)
        QVERIFY2(r.elapsed_ms >= timeout_ms && r.elapsed_ms < timeout_ms + late_ms,
                 qPrintable(QString::number(r.elapsed_ms)));
    else
        QVERIFY2(r.elapsed_ms < long_timeout_ms, qPrintable(QString::number(r.elapsed_ms)));
    QTRY_COMPARE(clients_of(*link), 0);
    QVERIFY(link->idle());
    // the next request finds its way as if nothing had happened
    link->address = Modbus_Address::from_text(QStringLiteral("127.0.0.1"), QString::number(sim.tcp_port()));
    QCOMPARE(name(run(*link, Register_Request::read(4, 1, 1), this).verdict.outcome), "Good");
}

void Test_Modbus_Link::addresses_refused_before_any_connect_data()
{
    // "%1" in a row becomes the simulator's port, so a row can be refused only for its host or
    // port text and never for an unreachable port, and any accepted connection would show in the
    // simulator's counters.
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");   // %1: the simulator's port
    QTest::newRow("address/a scheme without a host") << "modbus://" << "%1";
    QTest::newRow("address/a file") << "/tmp" << "%1";
    QTest::newRow("address/option after a blank") << "127.0.0.1 --help" << "%1";
    QTest::newRow("address/a number the resolver reads as 127.0.0.1") << "2130706433" << "%1";
    QTest::newRow("address/short form of 127.0.0.1") << "127.1" << "%1";
    QTest::newRow("address/empty address") << "" << "%1";
    QTest::newRow("port/port 0") << "127.0.0.1" << "0";
    QTest::newRow("port/port with a suffix") << "127.0.0.1" << "%1x";
    QTest::newRow("port/port in hex") << "127.0.0.1" << "0x1f6";
    QTest::newRow("port/port over 65535") << "127.0.0.1" << "65536";
    QTest::newRow("port/empty port") << "127.0.0.1" << "";
}

void Test_Modbus_Link::addresses_refused_before_any_connect()
{
    QFETCH(QString, host);
    QFETCH(QString, port);
    const QString p = QString::number(sim.tcp_port());
    host = host.contains("%1") ? host.arg(p) : host;
    // Only rows containing "%1" are filled in; "0", "0x1f6", "65536" and the empty port are used
    // exactly as written.
    port = port.contains("%1") ? port.arg(p) : port;
    // check_address and from_text have to agree: the static check refuses the text, and the parsed
    // address is invalid.
    QVERIFY(!Modbus_Link::check_address(host, port));
    link->address = Modbus_Address::from_text(host, port);
    QVERIFY(!link->address.valid());
    QSignalSpy sent(link, &Register_Link::request_sent);
    bool sending = true;
    Result r;
    // send() is called directly so that clients_of() can be checked the moment it returns, before
    // any event has run: an invalid address creates no client.
    link->send(Register_Request::read(4, 1, 1), this, [&](const Register_Verdict &v) {
        r.verdict = v;
        r.ended = true;
        r.inside_send = sending;
    });
    sending = false;
    QCOMPARE(clients_of(*link), 0);
    // The Lost verdict still comes from the event loop, and the request is never sent, never
    // accepted and never logged.
    QTRY_VERIFY(r.ended);
    QVERIFY(!r.inside_send);
    QCOMPARE(name(r.verdict.outcome), "Lost");
    QCOMPARE(sent.size(), 0);
    QCOMPARE(connections(sim, "tcp_accepted"), 0);
    QVERIFY(sim.log().isEmpty());
}

void Test_Modbus_Link::host_name_connects()
{
    // Blanks around host and port are accepted and trimmed, as the stored host shows, and a host
    // name is resolved rather than refused like the numeric forms above.
    QVERIFY(Modbus_Link::check_address(QStringLiteral(" localhost "), QStringLiteral(" %1 ").arg(sim.tcp_port())));
    link->address = Modbus_Address::from_text(QStringLiteral(" localhost "),
                                              QStringLiteral(" %1 ").arg(sim.tcp_port()));
    QCOMPARE(link->address.host, QStringLiteral("localhost"));
    QCOMPARE(name(run(*link, Register_Request::read(4, 1, 1), this).verdict.outcome), "Good");
}

void Test_Modbus_Link::cancel_ends_a_request_and_frees_its_client()
{
    // The read at register 0 is slowed by 1000 ms, the second read waits behind it, and the third
    // is cancelled while still queued, so the third ends first and never reaches the simulator.
    QVERIFY(sim.fault("tcp 4 0x0000 slow:1000"));
    QStringList ended;
    // keep makes a handler that records "name:Outcome", so the order of endings can be compared as
    // one list.
    const auto keep = [&ended](const char *what) {
        return [&ended, what](const Register_Verdict &v) {
            ended << QStringLiteral("%1:%2").arg(QLatin1String(what), QLatin1String(name(v.outcome)));
        };
    };
    QSignalSpy sent(link, &Register_Link::request_sent);
    const quint64 first = link->send(Register_Request::read(4, 0, 17), this, keep("first"));
    link->send(Register_Request::read(4, 256, 34), this, keep("second"));
    const quint64 third = link->send(Register_Request::read(4, 768, 35), this, keep("third"));
    link->cancel(third);   // still queued
    // sent reaching 1 and a single open connection show the first read is out while the others
    // wait.
    QTRY_COMPARE(sent.size(), 1);
    QTRY_COMPARE(connections(sim, "tcp_open"), 1);
    QTRY_COMPARE(ended, QStringList{"third:Cancelled"});
    link->cancel(first);   // on its way
    QCOMPARE(ended.size(), 1);   // handlers run from the event loop only
    QTRY_COMPARE(ended.size(), 3);
    // Cancelling the first read lets the second go out and be answered Good, so the endings come
    // in the order third, first, second.
    QCOMPARE(ended, (QStringList{"third:Cancelled", "first:Cancelled", "second:Good"}));
    QTRY_COMPARE(clients_of(*link), 0);
    QTRY_COMPARE(connections(sim, "tcp_open"), 0);
    QVERIFY(link->idle());
    // the cancelled request's late answer reached nobody: its connection was closed first
    QTRY_COMPARE(logged(sim, 4, 0), 1);
    // The slowed read is logged once but never marked answered, and the cancelled third at 768 is
    // not logged at all.
    for (const Sim_Process::Log_Entry &e : sim.log())
        if (e.address == 0)
            QVERIFY(!e.answered);
    QCOMPARE(logged(sim, 4, 768), 0);
}

void Test_Modbus_Link::cancel_all_ends_every_request()
{
    // All three reads are cancelled while the first is held by the 1000 ms fault. idle() is true
    // at once, but every handler still runs later from the event loop, in send order, and only the
    // first read's connection was ever accepted.
    QVERIFY(sim.fault("tcp 4 0x0000 slow:1000"));
    QStringList ended;
    for (int start : {0, 256, 768})
        link->send(Register_Request::read(4, start, start ? 34 : 17), this,
                   [&ended, start](const Register_Verdict &v) {
                       ended << QStringLiteral("%1:%2").arg(start).arg(QLatin1String(name(v.outcome)));
                   });
    QTRY_COMPARE(connections(sim, "tcp_open"), 1);
    link->cancel_all();
    QVERIFY(link->idle());
    QVERIFY(ended.isEmpty());
    QTRY_COMPARE(ended.size(), 3);
    QCOMPARE(ended, (QStringList{"0:Cancelled", "256:Cancelled", "768:Cancelled"}));
    QTRY_COMPARE(clients_of(*link), 0);
    QTRY_COMPARE(connections(sim, "tcp_open"), 0);
    QCOMPARE(connections(sim, "tcp_accepted"), 1);
}

void Test_Modbus_Link::no_client_left_after_many_requests()
{
    // i % 3 picks the kind: i = 3 reads events 45 to 59, i = 4 reads the 34 input registers at
    // 256, and i = 5 reads 7 holding registers from 0x5000 + 35 = 0x5023.
    const int requests = 120;
    int good = 0;
    int most_clients = 0;
    for (int i = 0; i < requests; ++i) {
        const Register_Request r = i % 3 == 0 ? Register_Request::eventlog(range(15 * i, 15))
                                   : i % 3 == 1 ? Register_Request::read(4, 256, 34)
                                                : Register_Request::read(3, 0x5000 + 7 * i, 7);
        // r is captured by value because the loop's copy is gone before the verdict arrives;
        // most_clients samples the client count as each verdict comes in.
        link->send(r, this, [&, r](const Register_Verdict &v) {
            good += v.good() && v.data == model_data(r);
            most_clients = qMax(most_clients, clients_of(*link));
        });
    }
    // Allows up to 60 s for all 120 requests, far more than the default QTRY time-out.
    QTRY_VERIFY_WITH_TIMEOUT(link->idle(), 60000);
    QCOMPARE(good, requests);
    // the client of the request that just ended may wait for the event loop; never more
    QVERIFY2(most_clients <= 2, qPrintable(QString::number(most_clients)));
    QTRY_COMPARE(clients_of(*link), 0);
    // tcp_accepted equal to 120 shows one connection per request, none of them reused.
    QCOMPARE(connections(sim, "tcp_accepted"), requests);
    QTRY_COMPARE(connections(sim, "tcp_open"), 0);
}

void Test_Modbus_Link::handler_of_a_destroyed_context_is_not_called()
{
    bool called = false;
    auto *owner = new QObject;
    // The context is deleted before this request's verdict arrives, yet the request still goes
    // out: the log holds two reads at register 1, while only the second handler ran.
    link->send(Register_Request::read(4, 1, 1), owner, [&](const Register_Verdict &) { called = true; });
    delete owner;
    QCOMPARE(name(run(*link, Register_Request::read(4, 1, 1), this).verdict.outcome), "Good");
    QVERIFY(!called);
    QCOMPARE(logged(sim, 4, 1), 2);
}

void Test_Modbus_Link::replies_the_simulator_never_sends_data()
{
    QTest::addColumn<Register_Request>("request");
    // Each row pairs a request with the reply PDU the scripted peer sends back and the outcome the
    // link must reach; G, R and M carry the outcomes through the int column.
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("outcome");
    const auto hex = [](const char *text) { return QByteArray::fromHex(text); };
    const Register_Request two = Register_Request::read(4, 0, 2);
    const Register_Request events = Register_Request::eventlog({100, 101});
    const QByteArray two_events = hex("141c0d06") + QByteArray(12, '\x11') + hex("0d06") + QByteArray(12, '\x22');
    const Register_Request ab = Register_Request::ab_work(password, 5);
    const int G = int(Outcome::Good), R = int(Outcome::Refused), M = int(Outcome::Malformed);
    QTest::newRow("read/good") << two << hex("040400010002") << G;
    QTest::newRow("read/one register fewer") << two << hex("04020001") << M;
    QTest::newRow("read/one register more") << two << hex("0406000100020003") << M;
    QTest::newRow("read/odd byte count") << two << hex("0403000100") << M;
    // Qt takes a reply's PDU by its own size rule: a byte after it in the frame never reaches
    // the link, and the registers before it are whole
    QTest::newRow("read/a byte after the PDU in its frame") << two << hex("04040001000200") << G;
    QTest::newRow("read/a byte short of its byte count") << two << hex("0404000100") << M;
    QTest::newRow("read/another function") << two << hex("030400010002") << M;
    QTest::newRow("read/exception") << two << hex("8402") << R;
    QTest::newRow("read/exception of another function") << two << hex("8302") << M;
    QTest::newRow("read/exception code 0") << two << hex("8400") << M;
    QTest::newRow("read/function code alone") << two << hex("04") << M;
    QTest::newRow("file/good") << events << two_events << G;
    QTest::newRow("file/one record for two") << events << hex("140e0d06") + QByteArray(12, '\x11') << M;
    // The faulty file replies are copies of two_events with one byte replaced, so each differs
    // from the good reply in that byte alone.
    QTest::newRow("file/wrong reference type")
        << events << QByteArray(two_events).replace(3, 1, "\x05") << M;
    QTest::newRow("file/data length over the data") << events << QByteArray(two_events).replace(1, 1, "\x1d") << M;
    QTest::newRow("file/refused") << events << hex("9402") << R;
    QTest::newRow("guarded/echo") << ab << hex("1042000004") << G;
    QTest::newRow("guarded/echo of another group") << ab << hex("1047000004") << M;
    QTest::newRow("guarded/echo of another count") << ab << hex("1042000005") << M;
    QTest::newRow("guarded/echo cut") << ab << hex("10420000") << M;
    QTest::newRow("guarded/refused") << ab << hex("9004") << R;
}

void Test_Modbus_Link::replies_the_simulator_never_sends()
{
    QFETCH(Register_Request, request);
    QFETCH(QByteArray, reply);
    QFETCH(int, outcome);
    // The peer answers with reply_pdu and keeps every request PDU it receives in requests.
    Scripted_Modbus_Server peer;
    QVERIFY(peer.start());
    peer.reply_pdu = reply;
    link->address = Modbus_Address::from_text(QStringLiteral("127.0.0.1"), QString::number(peer.port()));
    const Result r = run(*link, request, this);
    QCOMPARE(name(r.verdict.outcome), name(Outcome(outcome)));
    if (!r.verdict.good())
        QVERIFY(r.verdict.data.isEmpty());
    // what went out: the request's own PDU, once
    QCOMPARE(peer.requests.size(), 1);
    QCOMPARE(peer.requests.first().toHex(), request.pdu().toHex());
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, whose event loop drives the link's
// sockets and timers.
QTEST_GUILESS_MAIN(Test_Modbus_Link)
#include "test_modbus_link.moc"
