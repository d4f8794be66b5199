// Connects KRD-7_Control's main window over SNMP to krd7-sim's agent and times full reads of the
// controller's event journal (one snmpbulkwalk of psExtJournalTable) against their floor.
//
//   snmp_eventlog_bench [--reads N] [--access v2c|"SHA AES"|...] [--rows N] [--scenario FILE]
//
// A read's time goes from the start of the operation (the poll pass before it has ended) to the
// last row in the page's table: the walk, its decoding on the thread pool and the rows handed to
// the table in batches. Its floor is the same walk (the same program, arguments and private
// snmp.conf) spawned bare with posix_spawn from a thread of this program and read whole, plus the
// 10 ms step before the walk; floor and read alternate, in the same session, with the clock
// walked beside both as the mode does while connected (the passes are held off meanwhile: after
// every read the settings are read again and the one pass the mode runs first goes through, then
// the next pass waits until the next read has begun). At least three reads. The
// GUI thread's stalls while the reads run: the longest gap between two ticks of a 5 ms timer,
// and the most processor time the GUI thread spent between two ticks. Exit code 2 when the
// median read takes more than 1.3 times the median floor or the GUI thread works for more than
// 20 ms at a stretch. --rows sets the journal's length (the simulator's rows switch).

#include "tests/bench/Bench_Median.h"
#include "tests/bench/Bench_Session.h"
#include "tests/bench/Bench_Stall_Meter.h"
#include "app/Connection_Widget.h"
#include "app/MainWindow.h"
#include "app/SNMP_Connection_Widget.h"
#include "journal/Event_Log_Model.h"
#include "journal/Eventlog_Block.h"
#include "link/Program_Path.h"
#include "snmp/Snmp_Command_Line.h"
#include "snmp/Snmp_Journal_Decoder.h"
#include "snmp/Snmp_Operations.h"
#include "snmp/Snmp_Private_Conf.h"
#include "snmp/Snmp_Walk_Chain.h"
#include "snmp/Snmp_Walk_Jobs.h"
#include "support/Sim_Process.h"
#include "tests/snmp/Snmp_Scenario.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

QString ms_text(double ms)
{
    return QString::number(ms, 'f', 1) + QStringLiteral(" ms");
}

// runs the event loop until done() or the deadline; true when done
bool wait_for(const std::function<bool()> &done, int timeout_ms)
{
    QDeadlineTimer deadline(timeout_ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return done();
}

// the walk spawned bare: its program with its arguments and its private snmp.conf in the
// environment, standard output read whole, the run waited for; the wall time in ms, -1 when it
// printed nothing. Runs on a thread of its own, so the GUI thread's event loop (the clock walks
// beside it) keeps running.
double bare_walk(const Snmp_Tool_Command &command, size_t *bytes)
{
    const Snmp_Private_Conf conf(command.private_conf);
    const QString program = QStandardPaths::findExecutable(command.program);
    if (!conf.ok() || program.isEmpty())
        return -1;
    std::vector<std::string> args;
    for (const QString &a : command.arguments)
        args.push_back(a.toStdString());
    std::vector<std::string> env;
    for (const QString &e : QProcessEnvironment::systemEnvironment().toStringList())
        env.push_back(e.toStdString());
    for (const QString &e : conf.environment())
        env.push_back(e.toStdString());

    const std::string path = program.toStdString();
    double ms = -1;
    std::atomic<bool> finished{false};
    std::thread runner([&]() {
        std::vector<char *> argv{const_cast<char *>(path.c_str())};
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char *> envp;
        for (const std::string &e : env)
            envp.push_back(const_cast<char *>(e.c_str()));
        envp.push_back(nullptr);

        const qint64 start = Spawn_Floor::monotonic_ns();
        int out[2];
        if (pipe2(out, O_CLOEXEC) == 0) {
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
            posix_spawn_file_actions_adddup2(&actions, out[1], 1);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
            pid_t pid = 0;
            const int error = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(),
                                          envp.data());
            posix_spawn_file_actions_destroy(&actions);
            close(out[1]);
            if (error == 0) {
                char buffer[65536];
                size_t total = 0;
                for (;;) {
                    const ssize_t n = read(out[0], buffer, sizeof buffer);
                    if (n > 0)
                        total += size_t(n);
                    else if (n == 0 || errno != EINTR)
                        break;
                }
                int status = 0;
                while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
                }
                *bytes = total;
                if (total > 0)
                    ms = double(Spawn_Floor::monotonic_ns() - start) / 1e6;
            }
            close(out[0]);
        }
        finished = true;
    });
    wait_for([&]() { return finished.load(); }, 600000);
    runner.join();
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    Bench_Session::default_platform();
    QApplication app(argc, argv);
    QTextStream out(stdout);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("SNMP event log benchmark against krd7-sim's agent"));
    parser.addHelpOption();
    QCommandLineOption reads_option(QStringLiteral("reads"),
                                    QStringLiteral("full reads of the journal (default 5)"),
                                    QStringLiteral("N"), QStringLiteral("5"));
    QCommandLineOption access_option(QStringLiteral("access"),
                                     QStringLiteral("credentials of the scenario (default v2c)"),
                                     QStringLiteral("KIND"), QStringLiteral("v2c"));
    QCommandLineOption rows_option(QStringLiteral("rows"),
                                   QStringLiteral("entries of the journal (default: the scenario's)"),
                                   QStringLiteral("N"));
    const QCommandLineOption scenario_option = Bench_Session::scenario_option();
    parser.addOption(reads_option);
    parser.addOption(access_option);
    parser.addOption(rows_option);
    parser.addOption(scenario_option);
    parser.process(app);
    const int reads = std::max(3, Bench_Session::count(parser, reads_option));

    Sim_Process sim;
    if (!Bench_Session::start_simulator(parser, scenario_option, sim, out,
                                        {QStringLiteral("--snmp"), QStringLiteral("0")}))
        return 1;
    const QString answer = sim.control(QStringLiteral("snmp"));
    if (!answer.startsWith(QLatin1String("ok port="))) {
        out << "krd7-sim: no SNMP agent (" << answer << ")\n";
        return 1;
    }
    if (parser.isSet(rows_option)
        && !sim.fault(QStringLiteral("snmp psExtJournalTable rows:") + parser.value(rows_option))) {
        out << "krd7-sim: the journal's length was not taken\n";
        return 1;
    }
    const quint16 port = quint16(answer.mid(8).toUInt());
    const Snmp_Connection_Settings access =
        Snmp_Scenario::access(parser.value(access_option), port);

    MainWindow window;
    if (!qEnvironmentVariableIsSet("KRD7_BENCH_HIDDEN"))
        window.show();
    window.page_stack->setCurrentWidget(window.eventlog_block);
    Connection_Mode *mode = window.snmp_connection;
    Eventlog_Block *page = window.eventlog_block;

    // the passes held off: every pass that ends puts the next one a day away, so between the
    // reads only the clock is walked, beside floor and read alike. A read puts the gap back, so
    // that the pass the mode runs first after its settings read comes at once.
    const int pass_gap_ms = mode->core->timing.pass_gap_ms;
    const int held_gap_ms = 24 * 3600 * 1000;
    int passes = 0;
    QObject::connect(mode->core, &Connection_Mode_Core::pass_finished, [&]() {
        ++passes;
        mode->core->timing.pass_gap_ms = held_gap_ms;
    });
    // polling, with the pass that follows a settings read done and the next one held off
    const auto settled = [&](int passes_before) {
        return wait_for([&]() {
            return mode->polling_idle() && passes > passes_before && page->read_button->isEnabled();
        }, 120000);
    };

    SNMP_Connection_Widget *snmp_page = window.connection_widget->snmp_page;
    snmp_page->version_combo->setCurrentIndex(access.version == Snmp_Connection_Settings::Version::V3);
    snmp_page->ip_edit->setText(access.host);
    snmp_page->port_edit->setText(access.port);
    snmp_page->user_name_edit->setText(access.user_name);
    snmp_page->auth_protocol_combo->setCurrentIndex(access.auth_protocol);
    snmp_page->privacy_protocol_combo->setCurrentIndex(access.privacy_protocol);
    snmp_page->auth_password_edit->setText(access.auth_password);
    snmp_page->privacy_password_edit->setText(access.privacy_password);
    snmp_page->read_community_edit->setText(access.read_community);
    snmp_page->connect_button->click();
    if (!settled(0)) {
        out << "the SNMP session did not start polling\n";
        return 1;
    }

    Snmp_Connection_Settings walk_access = access;
    Snmp_Walk_Jobs *jobs = window.snmp_operations->walk_jobs;
    walk_access.timeout_seconds = jobs->timeout_seconds;
    walk_access.retries = jobs->retries;
    const Snmp_Tool_Command command =
        Snmp_Command_Line::walk(walk_access, Program_Path::beside_application(QStringLiteral("mibs")),
                                Snmp_Journal_Decoder::table());
    const int step_ms = jobs->chain()->step_gap_ms;

    QElapsedTimer since;
    since.start();
    qint64 started = -1;
    QObject::connect(mode, &Connection_Mode::operation_began, [&](Connection_Mode::Operation op) {
        if (op == Connection_Mode::Operation::Event_Log)
            started = since.nsecsElapsed();
    });
    std::vector<double> read_ms, floor_ms;
    size_t floor_bytes = 0;
    int rows = 0;
    Stall_Meter stalls;
    double longest_wall = 0, longest_busy = 0;
    for (int r = 0; r < reads; ++r) {
        // the floor
        const double floor = bare_walk(command, &floor_bytes);
        if (floor < 0) {
            out << "the bare walk got no answer\n";
            return 1;
        }
        floor_ms.push_back(floor + step_ms);

        // the read through the window
        if (!wait_for([&]() { return mode->polling_idle() && page->read_button->isEnabled(); },
                      120000)) {
            out << "the session is not idle\n";
            return 1;
        }
        QSignalSpy finished(page, &Eventlog_Block::read_finish);
        started = -1;
        const int passes_before = passes;
        mode->core->timing.pass_gap_ms = pass_gap_ms;
        stalls.arm();
        page->read_button->click();
        if (!wait_for([&]() { return !finished.isEmpty(); }, 600000) || started < 0) {
            out << "the read did not end\n";
            return 1;
        }
        const double ms = double(since.nsecsElapsed() - started) / 1e6;
        stalls.disarm();
        longest_wall = std::max(longest_wall, stalls.longest_wall);
        longest_busy = std::max(longest_busy, stalls.longest_busy);
        rows = page->model->rowCount();
        read_ms.push_back(ms);
        out << "read " << r + 1 << ": " << ms_text(ms) << " (" << rows << " rows), floor "
            << ms_text(floor + step_ms) << "\n";
        out.flush();
        // the settings read that follows every operation, and the pass after it
        if (!settled(passes_before)) {
            out << "the session did not come back to polling\n";
            return 1;
        }
    }
    snmp_page->disconnect_button->click();
    wait_for([&]() { return !mode->active(); }, 30000);

    const double read = median(read_ms);
    const double floor = median(floor_ms);
    out << "event log read:         " << ms_text(read) << ", median of " << read_ms.size()
        << ", " << rows << " rows\n";
    out << "  floor: the walk spawned bare (" << floor_bytes << " bytes) + one step of "
        << step_ms << " ms: " << ms_text(floor) << "  " << QString::number(read / floor, 'f', 2)
        << "x\n";
    out << "GUI thread's longest stall: " << QString::number(longest_wall, 'f', 1)
        << " ms wall, " << QString::number(longest_busy, 'f', 1) << " ms of GUI-thread work\n";
    const bool met = read <= 1.3 * floor && longest_busy <= 20;
    out << (met ? "within the targets (1.3x, 20 ms)\n" : "TARGET MISSED (1.3x, 20 ms)\n");
    return met ? 0 : 2;
}
