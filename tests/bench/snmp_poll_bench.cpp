// Connects KRD-7_Control's main window over SNMP to krd7-sim's agent and times poll passes and
// settings reads, each beside its floor.
//
//   snmp_poll_bench [--passes N] [--reads N] [--access v2c|"SHA AES"|...] [--scenario FILE]
//
// The floor of a chain is taken right after the mode's read with the window's loop held: the same
// walks (the same tool, command lines and private snmp.conf) started with posix_spawn one after
// the other with the mode's step between two, read whole and waited for, no decoding; beside
// them what the mode walks beside it: the rectifier and BMS tables once beside a pass, and the
// clock at the mode's pace (10 ms after an answer, at most once a second) beside both. The
// mode's pass goes from its start to its end in the GUI thread (the answers decoded on the
// thread pool and the pages filled), the settings read from its start to the filled settings
// tabs. Prints each pass and read beside its floor, their ratio and the median ratio (target:
// within 1.3x), the processor time of the process with its tools while polling (target: under
// 70 % of one core; the process alone under 20 %) beside what the floor's own tool runs took
// over the floor's time, and the GUI thread's stalls while connected:
// the longest gap between two ticks of a 5 ms timer, and the most processor time the GUI thread
// spent between two ticks (target: 20 ms; on a machine busier than its cores the gap holds the
// waits for a processor too). Exit code 2 when a target is missed.

#include "tests/bench/Bench_Event_Probe.h"
#include "tests/bench/Bench_Loop.h"
#include "tests/bench/Bench_Median.h"
#include "tests/bench/Bench_Pairs.h"
#include "tests/bench/Bench_Session.h"
#include "tests/bench/Bench_Stall_Meter.h"
#include "tests/bench/Spawn_Floor.h"
#include "app/Connection_Widget.h"
#include "app/MainWindow.h"
#include "app/SNMP_Connection_Widget.h"
#include "link/Connection_Mode.h"
#include "link/Connection_Mode_Core.h"
#include "link/Mode_Policy.h"
#include "link/Program_Path.h"
#include "snmp/Snmp_Command_Line.h"
#include "snmp/Snmp_Poll_Decoder.h"
#include "snmp/Snmp_Private_Conf.h"
#include "snmp/Snmp_Settings_Decoder.h"
#include "snmp/Snmp_Transport.h"
#include "support/Sim_Process.h"
#include "tests/snmp/Snmp_Scenario.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextStream>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Spawn_Floor::Cpu;
using Spawn_Floor::monotonic_ns;

// the walks as the mode's tool runner starts them, without the runner
class Walker
{
public:
    explicit Walker(const Snmp_Connection_Settings &access) : access(access)
    {
        mibs = Program_Path::beside_application(QStringLiteral("mibs"));
    }

    // one walk, its private snmp.conf made for it as the program makes one; false without an
    // answer
    bool walk(const Snmp_Walk &w) const
    {
        const Snmp_Tool_Command command = Snmp_Command_Line::walk(access, mibs, w.object, w.form);
        Snmp_Private_Conf conf(command.private_conf);
        if (!command.valid() || !conf.ok())
            return false;
        const QString program = command.program.contains(QLatin1Char('/'))
                                    ? command.program
                                    : QStandardPaths::findExecutable(command.program);
        std::vector<std::string> arguments;
        for (const QString &a : command.arguments)
            arguments.push_back(a.toLocal8Bit().toStdString());
        std::vector<std::string> entries;
        const QStringList added = conf.environment();
        for (char **e = environ; *e; ++e) {
            const QByteArray entry(*e);
            const QByteArray name = entry.left(entry.indexOf('=') + 1);
            bool replaced = false;
            for (const QString &a : added)
                replaced = replaced || a.toLocal8Bit().startsWith(name);
            if (!replaced)
                entries.push_back(entry.toStdString());
        }
        for (const QString &a : added)
            entries.push_back(a.toLocal8Bit().toStdString());
        std::vector<char *> envp;
        for (std::string &e : entries)
            envp.push_back(&e[0]);
        envp.push_back(nullptr);
        size_t bytes = 0;
        return Spawn_Floor::spawn_once(program.toLocal8Bit().constData(), arguments, &bytes,
                                       envp.data())
               && bytes > 0;
    }

private:
    Snmp_Connection_Settings access;
    QString mibs;
};

// what runs beside a floor chain until it ends: the tables once, the clock at the mode's pace
class Beside
{
public:
    Beside(const Walker &walker, bool tables, int gap_ms, int clock_period_ms)
    {
        if (tables)
            table_thread = std::thread([this, &walker, gap_ms]() {
                const QVector<Snmp_Walk> walks =
                    Snmp_Walk::hex_walks({QStringLiteral("psDzuTable"), QStringLiteral("psBMSTable")});
                for (int i = 0; i < walks.size() && !ended(); ++i) {
                    if (i > 0)
                        Spawn_Floor::sleep_ms(gap_ms);
                    walker.walk(walks.at(i));
                }
            });
        clock_thread = std::thread([this, &walker, gap_ms, clock_period_ms]() {
            const Snmp_Walk clock{QStringLiteral("psTime"), Snmp_Command_Line::Walk_Form::Hex};
            while (!ended()) {
                const auto began = std::chrono::steady_clock::now();
                walker.walk(clock);
                const auto next = std::max(std::chrono::steady_clock::now()
                                               + std::chrono::milliseconds(gap_ms),
                                           began + std::chrono::milliseconds(clock_period_ms));
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait_until(lock, next, [this]() { return done; });
            }
        });
    }
    ~Beside()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        wake.notify_all();
        if (table_thread.joinable())
            table_thread.join();
        clock_thread.join();
    }

private:
    bool ended()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return done;
    }
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    std::thread table_thread, clock_thread;
};

// the floor of a chain: wall milliseconds of its walks with the mode's step between two, what
// the mode walks beside it running meanwhile; -1 when a walk got no answer. tools_ms gets the
// processor time of every tool run of the floor, the ones beside included.
double floor_chain(const Walker &walker, const QVector<Snmp_Walk> &walks, bool tables_beside,
                   int gap_ms, int clock_period_ms, double *tools_ms = nullptr)
{
    const Cpu before = Cpu::now();
    double wall = 0;
    {
        Beside beside(walker, tables_beside, gap_ms, clock_period_ms);
        const qint64 start = monotonic_ns();
        for (int i = 0; i < walks.size() && wall >= 0; ++i) {
            if (i > 0)
                Spawn_Floor::sleep_ms(gap_ms);
            if (!walker.walk(walks.at(i)))
                wall = -1;
        }
        if (wall >= 0)
            wall = double(monotonic_ns() - start) / 1e6;
    }
    if (tools_ms)
        *tools_ms = double(Cpu::now().children_ns - before.children_ns) / 1e6;
    return wall;
}

QString ms(double v, int decimals = 1) { return QString::number(v, 'f', decimals); }

} // namespace

int main(int argc, char **argv)
{
    Bench_Session::default_platform();
    Probed_Application app(argc, argv);
    QTextStream out(stdout);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("SNMP poll benchmark against krd7-sim's agent"));
    parser.addHelpOption();
    const QCommandLineOption passes_option = Bench_Session::passes_option();
    QCommandLineOption reads_option(QStringLiteral("reads"),
                                    QStringLiteral("settings reads to time (default 5)"),
                                    QStringLiteral("N"), QStringLiteral("5"));
    QCommandLineOption access_option(QStringLiteral("access"),
                                     QStringLiteral("credentials of the scenario (default v2c)"),
                                     QStringLiteral("KIND"), QStringLiteral("v2c"));
    const QCommandLineOption scenario_option = Bench_Session::scenario_option();
    parser.addOption(passes_option);
    parser.addOption(reads_option);
    parser.addOption(access_option);
    parser.addOption(scenario_option);
    parser.process(app);
    const int passes = Bench_Session::count(parser, passes_option);
    const int reads = Bench_Session::count(parser, reads_option);
    out << "start: " << Bench_Session::machine_load() << "\n";
    out.flush();

    Sim_Process sim;
    // the agent on a free loopback port
    if (!Bench_Session::start_simulator(parser, scenario_option, sim, out,
                                        {QStringLiteral("--snmp"), QStringLiteral("0")}))
        return 1;
    const QString answer = sim.control(QStringLiteral("snmp"));
    if (!answer.startsWith(QLatin1String("ok port="))) {
        out << "krd7-sim: no SNMP agent (" << answer << ")\n";
        return 1;
    }
    const quint16 port = quint16(answer.mid(8).toUInt());
    const Snmp_Connection_Settings access = Snmp_Scenario::access(parser.value(access_option), port);
    const QVector<Snmp_Walk> pass_walks =
        Snmp_Walk::hex_walks(Snmp_Poll_Decoder::snmp_parameter_groups());
    const QVector<Snmp_Walk> &read_walks = Snmp_Settings_Decoder::snmp_settings_objects();

    MainWindow window;
    window.show();
    window.set_parameters_page_to_central();
    // the window's first paint is no stall of a connection
    wait_until([]() { return false; }, 500);
    Connection_Mode_Core *core = window.snmp_connection->core;
    // the tools' time-out and retries as the transport gives them
    Snmp_Connection_Settings floor_access = access;
    floor_access.timeout_seconds = window.snmp_transport->timeout_seconds;
    floor_access.retries = window.snmp_transport->retries;
    const Walker walker(floor_access);
    const int gap = Mode_Policy::snmp().step_gap_ms;
    const int clock_period = window.snmp_transport->clock_period_ms;

    Stall_Meter stalls;
    Bench_Pairs pass_pairs, read_pairs;
    bool floor_failed = false;
    int passes_ended = 0;
    qint64 read_start = -1, pass_start = -1;
    Cpu pass_cpu;
    double wall_ms = 0, own_ms = 0, tools_ms = 0;
    // the floor of a read just timed, with the window's loop held until it has run
    double floor_wall_ms = 0, floor_tools_ms = 0;
    const auto floor_of = [&](const QVector<Snmp_Walk> &walks, bool tables) {
        stalls.pause();
        double tools = 0;
        const double floor = floor_chain(walker, walks, tables, gap, clock_period, &tools);
        if (tables && floor > 0) {
            floor_wall_ms += floor;
            floor_tools_ms += tools;
        }
        stalls.resume();
        floor_failed = floor_failed || floor < 0;
        return floor;
    };
    QObject::connect(core, &Connection_Mode_Core::settings_read_started,
                     [&]() { read_start = monotonic_ns(); });
    QObject::connect(core, &Connection_Mode_Core::settings_read_finished, [&]() {
        const qint64 started = read_start;
        read_start = -1;
        // the first read runs without the clock beside it: only the later ones are timed
        if (started < 0 || passes_ended == 0 || read_pairs.size() >= reads)
            return;
        const double read_ms = double(monotonic_ns() - started) / 1e6;
        read_pairs.add(read_ms, floor_of(read_walks, false));
    });
    QObject::connect(core, &Connection_Mode_Core::pass_started, [&]() {
        pass_start = monotonic_ns();
        pass_cpu = Cpu::now();
    });
    QObject::connect(core, &Connection_Mode_Core::pass_finished, [&](Pass_End end) {
        const qint64 started = pass_start;
        pass_start = -1;
        // the first pass fills every widget once: not timed
        if (started >= 0 && end == Pass_End::Answered && passes_ended > 0
            && pass_pairs.size() < passes) {
            const Cpu now = Cpu::now();
            const double pass_ms = double(monotonic_ns() - started) / 1e6;
            wall_ms += pass_ms;
            own_ms += double(now.self_ns - pass_cpu.self_ns) / 1e6;
            tools_ms += double(now.children_ns - pass_cpu.children_ns) / 1e6;
            pass_pairs.add(pass_ms, floor_of(pass_walks, true));
        }
        ++passes_ended;
        // a settings read again after every few passes, as "Обновить" asks for it
        if (read_pairs.size() < reads && passes_ended % 4 == 0)
            window.snmp_connection->refresh();
    });

    SNMP_Connection_Widget *page = window.connection_widget->snmp_page;
    page->version_combo->setCurrentIndex(access.version == Snmp_Connection_Settings::Version::V3);
    page->ip_edit->setText(access.host);
    page->port_edit->setText(access.port);
    page->user_name_edit->setText(access.user_name);
    page->auth_protocol_combo->setCurrentIndex(access.auth_protocol);
    page->privacy_protocol_combo->setCurrentIndex(access.privacy_protocol);
    page->auth_password_edit->setText(access.auth_password);
    page->privacy_password_edit->setText(access.privacy_password);
    page->read_community_edit->setText(access.read_community);
    stalls.arm();
    page->connect_button->click();
    wait_until([&]() {
        return (pass_pairs.size() >= passes && read_pairs.size() >= reads) || !core->active()
               || floor_failed;
    }, (passes + 10 * reads + 10) * 20000);
    stalls.disarm();
    page->disconnect_button->click();
    wait_until([&]() { return !core->active(); }, 30000);
    if (floor_failed) {
        out << "the agent did not answer a floor walk\n";
        return 1;
    }
    if (pass_pairs.size() == 0 || read_pairs.size() == 0) {
        out << "no pass or settings read timed\n";
        return 1;
    }

    out << "poll pass: " << pass_walks.size() << " walks, each pass beside its floor (the walks"
        << " with " << gap << " ms steps, the tables and the clock beside)\n";
    pass_pairs.print(out, QStringLiteral("pass"), 1.3);
    out << "settings read: " << read_walks.size() << " walks, each read beside its floor (the"
        << " clock beside)\n";
    read_pairs.print(out, QStringLiteral("read"), 1.3);
    const double with_tools = (own_ms + tools_ms) / wall_ms * 100;
    const double alone = own_ms / wall_ms * 100;
    out << "CPU while polling: " << ms(with_tools) << " % of one core with the tools (target < 70),"
        << " the process alone " << ms(alone) << " % (target < 20); the floor's tools alone "
        << ms(floor_wall_ms > 0 ? floor_tools_ms / floor_wall_ms * 100 : 0) << " %\n";
    out << "GUI thread's longest stall while connected: " << stall_text(stalls)
        << " (target < 20)\n";
    out << "end: " << Bench_Session::machine_load() << "\n";
    const bool met = pass_pairs.median_ratio() <= 1.3 && read_pairs.median_ratio() <= 1.3
                     && with_tools < 70 && alone < 20 && stalls.longest_busy <= 20;
    out << (met ? "within targets\n" : "OUTSIDE TARGETS\n");
    return met ? 0 : 2;
}
