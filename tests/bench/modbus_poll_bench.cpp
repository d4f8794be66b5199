// Connects KRD-7_Control's main window over Modbus TCP to krd7-sim and times poll passes and
// full event-log reads, each beside its floor.
//
//   modbus_poll_bench [--passes N] [--reads N] [--scenario FILE]
//
// The floor of a chain is the same requests made as the program makes them, without Qt and
// without decoding, right after the program's read with the window's loop held: for each request
// a new TCP connection, the 10 ms pause after it slept, the request, its whole reply, the close.
// Prints every timed pass and read beside its floor, their ratio and the median ratio (target:
// within 1.2x), the process's processor time while polling (target: under 20 % of one core), and
// the longest stall of the GUI thread's event loop while connected (target: below 20 ms of
// GUI-thread work). Exit code 2 when a target is missed. krd7-sim is taken from the program's own
// folder (or $KRD7_BIN_DIR), the scenario from --scenario, $KRD7_SCENARIO or the source tree.

#include "tests/bench/Bench_Event_Probe.h"
#include "tests/bench/Bench_Loop.h"
#include "tests/bench/Bench_Median.h"
#include "tests/bench/Bench_Pairs.h"
#include "tests/bench/Bench_Session.h"
#include "tests/bench/Bench_Stall_Meter.h"
#include "tests/bench/Spawn_Floor.h"
#include "app/Connection_Widget.h"
#include "app/MainWindow.h"
#include "app/Modbus_Connection_Widget.h"
#include "journal/Event_Log_Read.h"
#include "link/Connection_Mode.h"
#include "journal/Eventlog_Block.h"
#include "link/Connection_Mode_Core.h"
#include "link/Mode_Policy.h"
#include "link/Register_Request.h"
#include "modbus/Modbus_Exchange.h"
#include "parameters/Chunk_Window.h"
#include "parameters/Input_Register_Map.h"
#include "parameters/Poll_Block_Table.h"
#include "support/Sim_Process.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>

#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Spawn_Floor::Cpu;
using Spawn_Floor::monotonic_ns;

// the requests of a Modbus TCP poll pass, the long blocks in their chunks
QVector<Register_Request> pass_requests()
{
    QVector<Register_Request> requests;
    for (Live_Block key : Poll_Block_Table::pass(Link_Kind::Modbus_Tcp)) {
        Chunk_Window window(Poll_Block_Table::block(key).block);
        for (;;) {
            requests.append(Register_Request::read(Input_Register_Map::function, window.start,
                                                   window.count));
            if (window.last_chunk)
                break;
            window.advance();
        }
    }
    return requests;
}

// the requests of a full event-log read: the general information, then the batches of the ring
QVector<Register_Request> read_requests()
{
    QVector<Register_Request> requests;
    const Register_Block general = Input_Register_Map::general_information;
    requests.append(Register_Request::read(Input_Register_Map::function, general.start, general.count));
    for (int first = 0; first < Event_Log_Read::ring_size; first += Event_Log_Read::batch_size) {
        QVector<quint16> indexes;
        for (int i = first; i < qMin(first + Event_Log_Read::batch_size, Event_Log_Read::ring_size); ++i)
            indexes.append(quint16(i));
        requests.append(Register_Request::eventlog(indexes));
    }
    return requests;
}

// one exchange as the program makes it: a connection of its own, the pause, the request, the
// whole reply, the close; false when it failed
bool exchange(quint16 port, const Register_Request &request, int pause_ms, quint16 transaction)
{
    const QByteArray pdu = request.pdu();
    QByteArray adu;
    adu.append(char(transaction >> 8)).append(char(transaction & 0xFF)).append(char(0)).append(char(0));
    adu.append(char((pdu.size() + 1) >> 8)).append(char((pdu.size() + 1) & 0xFF));
    adu.append(char(Modbus_Exchange::server_address)).append(pdu);
    const int expected = 7 + request.reply_pdu_size();

    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::connect(fd, reinterpret_cast<const sockaddr *>(&to), sizeof to) == 0;
    if (ok) {
        Spawn_Floor::sleep_ms(pause_ms);
        ok = ::send(fd, adu.constData(), size_t(adu.size()), MSG_NOSIGNAL) == adu.size();
    }
    int got = 0;
    char buffer[4096];
    while (ok && got < expected) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            ok = false;
        else
            got += int(n);
    }
    ::close(fd);
    return ok;
}

// the chain's floor: wall milliseconds, -1 when an exchange failed
double floor_chain(quint16 port, const QVector<Register_Request> &requests, int gap_ms,
                   int pause_ms)
{
    const qint64 start = monotonic_ns();
    quint16 transaction = 0;
    for (const Register_Request &request : requests) {
        Spawn_Floor::sleep_ms(gap_ms);
        if (!exchange(port, request, pause_ms, ++transaction))
            return -1;
    }
    return double(monotonic_ns() - start) / 1e6;
}

QString ms(double v, int decimals = 1) { return QString::number(v, 'f', decimals); }

} // namespace

int main(int argc, char **argv)
{
    Bench_Session::default_platform();
    Probed_Application app(argc, argv);
    QTextStream out(stdout);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Modbus TCP poll benchmark against krd7-sim"));
    parser.addHelpOption();
    const QCommandLineOption passes_option = Bench_Session::passes_option();
    QCommandLineOption reads_option(QStringLiteral("reads"),
                                    QStringLiteral("full event-log reads, each beside its floor (default 3)"),
                                    QStringLiteral("N"), QStringLiteral("3"));
    const QCommandLineOption scenario_option = Bench_Session::scenario_option();
    parser.addOption(passes_option);
    parser.addOption(reads_option);
    parser.addOption(scenario_option);
    parser.process(app);
    const int passes = Bench_Session::count(parser, passes_option);
    const int reads = Bench_Session::count(parser, reads_option);
    out << "start: " << Bench_Session::machine_load() << "\n";
    out.flush();

    Sim_Process sim;
    if (!Bench_Session::start_simulator(parser, scenario_option, sim, out))
        return 1;
    const quint16 port = sim.tcp_port();
    const int pause = Modbus_Exchange::send_pause_ms;
    // the mode's pause between two requests of a chain (none), then the link's after connecting
    const Mode_Policy policy = Mode_Policy::modbus_tcp();

    MainWindow window;
    Modbus_Connection_Widget *page = window.connection_widget->modbus_page;
    page->ip_edit->setText(QStringLiteral("127.0.0.1"));
    page->port_edit->setText(QString::number(port));
    Connection_Mode *mode = window.modbus_connection;
    Connection_Mode_Core *core = mode->core;
    const QVector<Register_Request> pass_chain = pass_requests();
    const QVector<Register_Request> read_chain = read_requests();

    Stall_Meter meter;
    Bench_Pairs pass_pairs, read_pairs;
    bool recording = false;
    bool floor_failed = false;
    int passes_ended = 0;
    qint64 pass_start_ns = -1;
    Cpu pass_start_cpu;
    double wall_ms = 0, own_ms = 0;
    QObject::connect(core, &Connection_Mode_Core::pass_started, &window, [&]() {
        pass_start_ns = monotonic_ns();
        pass_start_cpu = Cpu::now();
    });
    QObject::connect(core, &Connection_Mode_Core::pass_finished, &window, [&](Pass_End end) {
        ++passes_ended;
        const bool timed = recording && pass_start_ns >= 0 && end == Pass_End::Answered
                           && pass_pairs.size() < passes;
        const qint64 started = pass_start_ns;
        pass_start_ns = -1;
        if (!timed)
            return;
        const double pass_ms = double(monotonic_ns() - started) / 1e6;
        wall_ms += pass_ms;
        own_ms += double(Cpu::now().self_ns - pass_start_cpu.self_ns) / 1e6;
        // the floor of this pass, with the window's loop held until it has run
        meter.pause();
        const double floor_ms = floor_chain(port, pass_chain, policy.step_gap_ms, pause);
        meter.resume();
        floor_failed = floor_failed || floor_ms < 0;
        pass_pairs.add(pass_ms, floor_ms);
    });

    window.show();
    window.set_parameters_page_to_central();
    // the window's first paint is no stall of a connection
    wait_until([]() { return false; }, 500);
    meter.arm();
    page->connect_button->click();
    // the first pass fills every widget once: not timed
    if (!wait_until([&]() { return passes_ended >= 1 || !core->active(); }, 120000)
        || !core->active()) {
        out << "no poll pass completed\n";
        return 1;
    }
    recording = true;
    wait_until([&]() { return pass_pairs.size() >= passes || floor_failed || !core->active(); },
               passes * 20000 + 60000);
    recording = false;

    // full event-log reads between two passes
    qint64 read_started = -1;
    bool read_ended = false;
    double read_ms = 0;
    QObject::connect(core, &Connection_Mode_Core::operation_started, &window,
                     [&](const QString &) { read_started = monotonic_ns(); });
    QObject::connect(mode, &Connection_Mode::event_log_ended, &window, [&](Journal_End) {
        if (read_started < 0)
            return;
        read_ms = double(monotonic_ns() - read_started) / 1e6;
        read_started = -1;
        read_ended = true;
    });
    for (int r = 0; r < reads && core->active() && !floor_failed; ++r) {
        read_ended = false;
        wait_until([&]() { return window.eventlog_block->read_button->isEnabled(); }, 60000);
        // a person's reaction to the enabled button: the end of the last read has its own turns
        wait_until([&]() { return false; }, 200);
        window.eventlog_block->read_button->click();
        if (!wait_until([&]() { return read_ended || !core->active(); }, 300000) || !read_ended)
            break;
        // the floor of this read once the read's end has been shown, with the window's loop held
        // until it has run: held inside the read's end, it would split the program's own work
        wait_until([&]() { return false; }, 200);
        meter.pause();
        const double floor_ms = floor_chain(port, read_chain, policy.step_gap_ms, pause);
        meter.resume();
        floor_failed = floor_failed || floor_ms < 0;
        read_pairs.add(read_ms, floor_ms);
    }
    meter.disarm();
    page->disconnect_button->click();
    wait_until([&]() { return !core->active(); }, 30000);
    if (floor_failed) {
        out << "a floor exchange failed\n";
        return 1;
    }
    if (pass_pairs.size() == 0 || read_pairs.size() == 0) {
        out << "no pass or event-log read timed\n";
        return 1;
    }

    out << "poll pass (" << pass_chain.size() << " requests), each beside its floor: a connection "
        << "each, the " << pause << " ms pause slept, no Qt, no decoding\n";
    pass_pairs.print(out, QStringLiteral("pass"), 1.2);
    out << "event log (" << read_chain.size() << " requests), each beside its floor\n";
    read_pairs.print(out, QStringLiteral("read"), 1.2);
    const double own_percent = own_ms / wall_ms * 100;
    out << "CPU while polling: the process " << ms(own_percent) << " % of one core (target < 20)\n";
    out << "longest GUI stall while connected: " << stall_text(meter) << " (target < 20)\n";
    out << "end: " << Bench_Session::machine_load() << "\n";
    const bool ok = pass_pairs.median_ratio() <= 1.2 && read_pairs.median_ratio() <= 1.2
                    && own_percent < 20 && meter.longest_busy < 20;
    out << (ok ? "within targets\n" : "OUTSIDE TARGETS\n");
    out.flush();
    return ok ? 0 : 2;
}
