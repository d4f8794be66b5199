// Connects KRD-7_Control's main window over SNMP to krd7-sim's agent and times the settings
// read and the poll pass against their floor.
//
//   snmp_poll_bench [--passes N] [--reads N] [--access v2c|"SHA AES"|...] [--scenario FILE]
//
// The floor of a chain is the sum of its walks, each run alone by the tool runner (the same
// command line, no decoding) with the clock walked beside them over and over as the mode does,
// median of several rounds taken before and after the mode's runs, so a load that changes on the
// machine meets both alike, plus the 10 ms steps between two walks of a chain; the ratio against
// the walks run without the clock is printed too. The mode's pass runs with the rectifier and BMS tables and the clock beside it, as
// it does for the engineer, and its time goes from the pass's start to its end in the GUI thread
// (the answers decoded on the thread pool and the pages filled); the settings read from its start
// to the filled settings tabs. The GUI thread's stalls: the longest gap between two ticks of a
// 5 ms timer while the mode runs, and the most processor time the GUI thread spent between two
// ticks (on a machine busier than its cores the gap holds the waits for a processor too). Exit
// code 2 when a chain takes more than 1.3 times its floor or the GUI thread works for more than
// 20 ms at a stretch.

#include "tests/bench/Bench_Median.h"
#include "tests/bench/Bench_Session.h"
#include "tests/bench/Bench_Stall_Meter.h"
#include "app/Connection_Widget.h"
#include "app/MainWindow.h"
#include "app/SNMP_Connection_Widget.h"
#include "link/Program_Path.h"
#include "snmp/Snmp_Command_Line.h"
#include "snmp/Snmp_Poll_Decoder.h"
#include "snmp/Snmp_Settings_Decoder.h"
#include "snmp/Snmp_Tool_Runner.h"
#include "snmp/Snmp_Transport.h"
#include "snmp/Snmp_Walk_Chain.h"
#include "support/Sim_Process.h"
#include "tests/snmp/Snmp_Scenario.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

// one tool run of command, from its start to its reply in this thread; -1 without an answer
double run_once(Snmp_Tool_Runner &runner, const Snmp_Tool_Command &command)
{
    QEventLoop loop;
    bool answered = false;
    QObject::connect(&runner, &Snmp_Tool_Runner::finished, &loop,
                     [&](const Snmp_Tool_Reply &reply) {
                         answered = reply.answered;
                         loop.quit();
                     });
    QElapsedTimer clock;
    clock.start();
    if (!runner.run(command))
        return -1;
    loop.exec();
    return answered ? double(clock.nsecsElapsed()) / 1e6 : -1;
}

// the clock walked over and over, 10 ms after each answer, as the mode walks it while connected
class Clock_Poll
{
public:
    explicit Clock_Poll(const Snmp_Connection_Settings &access)
        : access(access), walks(Snmp_Walk::hex_walks({QStringLiteral("psTime")}))
    {
        QObject::connect(&chain, &Snmp_Walk_Chain::ended, &chain, [this]() {
            QTimer::singleShot(10, &chain, [this]() { chain.start(this->access, walks); });
        });
        chain.start(access, walks);
    }
    ~Clock_Poll() { chain.stop(); }

private:
    Snmp_Walk_Chain chain;
    const Snmp_Connection_Settings access;
    const QVector<Snmp_Walk> walks;
};

// the sum of the walks run one after the other, alone or with the clock walked beside them:
// median of rounds
double chain_floor(const Snmp_Connection_Settings &access, const QVector<Snmp_Walk> &walks,
                   int rounds, bool clock_beside = false)
{
    std::unique_ptr<Clock_Poll> clock;
    if (clock_beside)
        clock = std::make_unique<Clock_Poll>(access);
    Snmp_Tool_Runner runner;
    const QString mibs = Program_Path::beside_application(QStringLiteral("mibs"));
    std::vector<double> sums;
    for (int r = 0; r < rounds; ++r) {
        double sum = 0;
        for (const Snmp_Walk &walk : walks) {
            const double ms = run_once(runner, Snmp_Command_Line::walk(access, mibs, walk.object,
                                                                       walk.form));
            if (ms < 0)
                return -1;
            sum += ms;
        }
        sums.push_back(sum);
    }
    return median(sums);
}

QString ms_text(double ms)
{
    return QString::number(ms, 'f', 1) + QStringLiteral(" ms");
}

} // namespace

int main(int argc, char **argv)
{
    Bench_Session::default_platform();
    QApplication app(argc, argv);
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

    out << "floor: every walk alone, back to back ...\n";
    out.flush();
    // the mode walks the clock beside the passes and the reads after the first: so does the floor
    const double pass_alone_before = chain_floor(access, pass_walks, 5);
    const double pass_floor_before = chain_floor(access, pass_walks, 5, true);
    const double read_alone_before = chain_floor(access, read_walks, 3);
    const double read_floor_before = chain_floor(access, read_walks, 3, true);
    const double one_run = chain_floor(access, Snmp_Walk::hex_walks({QStringLiteral("psTime")}), 21);
    if (pass_floor_before < 0 || read_floor_before < 0 || pass_alone_before < 0
        || read_alone_before < 0 || one_run < 0) {
        out << "the agent did not answer a walk\n";
        return 1;
    }

    MainWindow window;
    window.show();
    window.set_parameters_page_to_central();
    Connection_Mode_Core *core = window.snmp_connection->core;

    QElapsedTimer since;
    since.start();
    std::vector<double> read_ms, pass_ms;
    qint64 read_start = -1, pass_start = -1;
    QObject::connect(core, &Connection_Mode_Core::settings_read_started,
                     [&]() { read_start = since.nsecsElapsed(); });
    QObject::connect(core, &Connection_Mode_Core::settings_read_finished, [&]() {
        if (read_start >= 0)
            read_ms.push_back(double(since.nsecsElapsed() - read_start) / 1e6);
        read_start = -1;
    });
    QObject::connect(core, &Connection_Mode_Core::pass_started,
                     [&]() { pass_start = since.nsecsElapsed(); });
    QObject::connect(core, &Connection_Mode_Core::pass_finished, [&](Pass_End end) {
        if (pass_start >= 0 && end == Pass_End::Answered)
            pass_ms.push_back(double(since.nsecsElapsed() - pass_start) / 1e6);
        pass_start = -1;
        // a settings read again after every few passes, as "Обновить" asks for it
        if (int(read_ms.size()) < reads && pass_ms.size() % 4 == 0)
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
    Stall_Meter stalls;
    stalls.arm();
    page->connect_button->click();
    QDeadlineTimer deadline(qint64(passes + 10 * reads + 10) * 10000);
    while ((int(pass_ms.size()) < passes || int(read_ms.size()) < reads) && core->active()
           && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    stalls.disarm();
    page->disconnect_button->click();
    QDeadlineTimer stop(30000);
    while (core->active() && !stop.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (pass_ms.empty() || read_ms.empty()) {
        out << "no pass or settings read completed\n";
        return 1;
    }

    const double pass_alone = median({pass_alone_before, chain_floor(access, pass_walks, 5)});
    const double read_alone = median({read_alone_before, chain_floor(access, read_walks, 3)});
    const double pass_beside =
        median({pass_floor_before, chain_floor(access, pass_walks, 5, true)});
    const double read_beside =
        median({read_floor_before, chain_floor(access, read_walks, 3, true)});
    const int gap = window.snmp_transport->pass_chain->step_gap_ms;
    const double pass_gaps = double(gap) * (pass_walks.size() - 1);
    const double read_gaps = double(gap) * (read_walks.size() - 1);
    const double pass_floor = pass_beside + pass_gaps;
    const double read_floor = read_beside + read_gaps;
    const double pass = median(pass_ms);
    const double read = median(read_ms);
    const auto against = [&](double ms, double beside, double alone, double gaps, int walks) {
        return QString::number(walks) + " walks with the clock beside " + ms_text(beside)
               + " (alone " + ms_text(alone) + ") + " + QString::number(walks - 1)
               + " steps of " + QString::number(gap) + " ms: " + ms_text(beside + gaps) + "  "
               + QString::number(ms / (beside + gaps), 'f', 2) + "x (against the walks alone "
               + QString::number(ms / (alone + gaps), 'f', 2) + "x)";
    };
    out << "one tool run (psTime):  " << ms_text(one_run) << "\n";
    out << "poll pass:              " << ms_text(pass) << ", median of " << pass_ms.size()
        << "\n  floor: " << against(pass, pass_beside, pass_alone, pass_gaps, pass_walks.size())
        << "\n";
    out << "settings read:          " << ms_text(read) << ", median of " << read_ms.size()
        << "\n  floor: " << against(read, read_beside, read_alone, read_gaps, read_walks.size())
        << "\n";
    out << "GUI thread's longest stall: " << stall_text(stalls) << "\n";
    const bool met = pass <= 1.3 * pass_floor && read <= 1.3 * read_floor
                     && stalls.longest_busy <= 20;
    out << (met ? "within the targets (1.3x, 20 ms)\n" : "TARGET MISSED (1.3x, 20 ms)\n");
    return met ? 0 : 2;
}
