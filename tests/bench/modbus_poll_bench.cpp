// Connects KRD-7_Control's main window over Modbus TCP to krd7-sim and times a poll pass and a
// full event-log read against their floor.
//
//   modbus_poll_bench [--passes N] [--scenario FILE]
//
// The floor of an exchange chain is its number of requests times (the 10 ms pause every request
// waits after its connection + one loopback round trip: a new TCP connection, the request, its
// reply), with the round trip measured here on a plain socket, the median of many. Prints the
// median pass over N passes and one full event-log read (820 requests) against their floors
// (target: within 1.2x), and the longest stall of the GUI thread's event loop during the passes
// (target: below 20 ms). Exit code 2 when a target is missed. krd7-sim is taken from the
// program's own folder (or $KRD7_BIN_DIR), the scenario from --scenario, $KRD7_SCENARIO or the
// source tree.

#include "tests/bench/Bench_Median.h"
#include "tests/bench/Bench_Session.h"
#include "app/Connection_Widget.h"
#include "app/MainWindow.h"
#include "app/Modbus_Connection_Widget.h"
#include "journal/Eventlog_Block.h"
#include "link/Register_Request.h"
#include "modbus/Modbus_Exchange.h"
#include "parameters/Read_Parameters_Block.h"
#include "support/Sim_Process.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpSocket>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

// one Modbus TCP exchange on a connection of its own, as the program makes it but without the
// pause: connect, send, read the whole reply, close; milliseconds, or -1 when it failed
double round_trip_ms(quint16 port, const Register_Request &request)
{
    const QByteArray pdu = request.pdu();
    QByteArray adu;
    adu.append(char(0)).append(char(1)).append(char(0)).append(char(0));
    adu.append(char((pdu.size() + 1) >> 8)).append(char((pdu.size() + 1) & 0xFF));
    adu.append(char(Modbus_Exchange::server_address)).append(pdu);
    const int expected = 7 + request.reply_pdu_size() - 1;
    QElapsedTimer clock;
    clock.start();
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(5000))
        return -1;
    socket.write(adu);
    QByteArray reply;
    while (reply.size() < expected && socket.waitForReadyRead(5000))
        reply += socket.readAll();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    socket.disconnectFromHost();
    return reply.size() >= expected ? ms : -1;
}

double median_round_trip(quint16 port, const Register_Request &request, int times)
{
    std::vector<double> ms;
    for (int i = 0; i < times; ++i) {
        const double one = round_trip_ms(port, request);
        if (one >= 0)
            ms.push_back(one);
    }
    return median(ms);
}

} // namespace

int main(int argc, char **argv)
{
    Bench_Session::default_platform();
    QApplication app(argc, argv);
    QTextStream out(stdout);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Modbus TCP poll benchmark against krd7-sim"));
    parser.addHelpOption();
    const QCommandLineOption passes_option = Bench_Session::passes_option();
    const QCommandLineOption scenario_option = Bench_Session::scenario_option();
    parser.addOption(passes_option);
    parser.addOption(scenario_option);
    parser.process(app);
    const int passes = Bench_Session::count(parser, passes_option);

    Sim_Process sim;
    if (!Bench_Session::start_simulator(parser, scenario_option, sim, out))
        return 1;
    const quint16 port = sim.tcp_port();
    // the loopback round trips: a mean-sized live read and a full event-log batch
    const double read_rtt = median_round_trip(port, Register_Request::read(4, 0x0300, 35), 200);
    QVector<quint16> batch;
    for (int k = 0; k < 15; ++k)
        batch << quint16(k);
    const double file_rtt = median_round_trip(port, Register_Request::eventlog(batch), 200);
    const double pause = Modbus_Exchange::send_pause_ms;

    MainWindow window;
    Modbus_Connection_Widget *page = window.connection_widget->modbus_page;
    page->ip_edit->setText(QStringLiteral("127.0.0.1"));
    page->port_edit->setText(QString::number(port));
    Read_Parameters_Block *poll = window.modbus_parts.poll;
    const int pass_requests = 38;

    QElapsedTimer clock;
    clock.start();
    bool timing = false;
    // the event loop's stalls: the longest gap between two ticks of a 5 ms timer, less 5 ms
    qint64 last_tick = -1;
    double longest_stall = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&]() {
        const qint64 now = clock.nsecsElapsed();
        if (timing && last_tick >= 0)
            longest_stall = std::max(longest_stall, double(now - last_tick) / 1e6 - 5.0);
        last_tick = now;
    });
    ticker.start(5);

    std::vector<double> pass_ms;
    qint64 pass_started = -1;
    QObject::connect(window.modbus_connection->core, &Connection_Mode_Core::pass_started, &window,
                     [&]() { pass_started = clock.nsecsElapsed(); });
    QObject::connect(poll, &Read_Parameters_Block::pass_ended, &window, [&](Pass_End end) {
        const qint64 now = clock.nsecsElapsed();
        // the first pass fills every widget once: not timed
        if (timing && end == Pass_End::Answered && pass_started >= 0)
            pass_ms.push_back(double(now - pass_started) / 1e6);
        timing = true;
    });

    window.show();
    window.set_parameters_page_to_central();
    page->connect_button->click();
    QDeadlineTimer deadline(qint64(passes + 5) * 10000);
    while (int(pass_ms.size()) < passes && window.modbus_connection->active()
           && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    timing = false;
    if (pass_ms.empty()) {
        out << "no poll pass completed\n";
        return 1;
    }

    // a full event-log read between two passes
    qint64 read_started = -1, read_ended = -1;
    QObject::connect(window.modbus_connection->core, &Connection_Mode_Core::operation_started,
                     &window, [&](const QString &) { read_started = clock.nsecsElapsed(); });
    QObject::connect(window.modbus_connection, &Connection_Mode::event_log_ended, &window,
                     [&](Journal_End) { read_ended = clock.nsecsElapsed(); });
    window.eventlog_block->read_button->click();
    QDeadlineTimer read_deadline(120000);
    while (read_ended < 0 && window.modbus_connection->active() && !read_deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    page->disconnect_button->click();
    QDeadlineTimer stop(30000);
    while (window.modbus_connection->active() && !stop.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    const double pass_floor = pass_requests * (pause + read_rtt);
    const double pass = median(pass_ms);
    const double pass_ratio = pass / pass_floor;
    out << "loopback round trip:          read " << QString::number(read_rtt, 'f', 3)
        << " ms, event-log batch " << QString::number(file_rtt, 'f', 3) << " ms (new connection,"
        << " request, reply; median of 200)\n";
    out << "poll pass (" << pass_requests << " requests):     median "
        << QString::number(pass, 'f', 1) << " ms over " << pass_ms.size() << " passes, floor "
        << QString::number(pass_floor, 'f', 1) << " ms: " << QString::number(pass_ratio, 'f', 2)
        << "x " << (pass_ratio <= 1.2 ? "(within 1.2x)" : "(OVER 1.2x)") << "\n";
    out << "longest GUI stall in the poll: " << QString::number(longest_stall, 'f', 1) << " ms "
        << (longest_stall <= 20.0 ? "(within 20 ms)" : "(OVER 20 ms)") << "\n";
    bool ok = pass_ratio <= 1.2 && longest_stall <= 20.0;
    if (read_started < 0 || read_ended < 0) {
        out << "event log read did not end\n";
        return 1;
    }
    const int batches = 820;
    const double read_ms = double(read_ended - read_started) / 1e6;
    const double read_floor = batches * (pause + file_rtt);
    const double read_ratio = read_ms / read_floor;
    out << "event log (" << batches << " requests):     " << QString::number(read_ms, 'f', 0)
        << " ms, floor " << QString::number(read_floor, 'f', 0) << " ms: "
        << QString::number(read_ratio, 'f', 2) << "x "
        << (read_ratio <= 1.2 ? "(within 1.2x)" : "(OVER 1.2x)") << "\n";
    ok = ok && read_ratio <= 1.2;
    out.flush();
    return ok ? 0 : 2;
}
