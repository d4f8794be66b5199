// Connects KRD-7_Control's main window over USB to krd7-sim and times the poll.
//
//   usb_poll_bench [--passes N] [--scenario FILE]
//
// Prints, over N poll passes after the opening settings read, the median time of one pass and
// the median time of one dravex request (from its runner's start to the reply in the GUI thread),
// which leaves out the 10 ms gaps: a pass cycle has one before each of its requests (the last
// one is the gap before the next pass). Passes with the decoders off (the blocks
// read and checked, but neither decoded nor shown) take turns with them, N of each, and the
// bench prints what the decoders and the pages bound to them cost: the pass against the pass
// without them, and the GUI thread's time per pass and per block at most. That time includes
// the page faults every dravex start leaves the window's memory with; the scenario's blocks are
// then replayed without USB into the same pages, for the cost of the decoders and pages alone.
// Exit code 2 when the pass grows by more than 5 % or a replayed pass takes more than 5 ms. krd7-sim and dravex are taken from the
// program's own folder (or $KRD7_BIN_DIR), the scenario from --scenario, $KRD7_SCENARIO or the
// source tree.

#include "tests/bench/Bench_Loop.h"
#include "tests/bench/Bench_Median.h"
#include "tests/bench/Bench_Session.h"
#include "app/Connection_Widget.h"
#include "app/MainWindow.h"
#include "app/USB_Connection_Widget.h"
#include "link/Process_Worker_Thread.h"
#include "link/Usb_Link.h"
#include "parameters/Input_Register_Map.h"
#include "parameters/Live_Values_Model.h"
#include "parameters/Poll_Block_Table.h"
#include "parameters/Read_Parameters_Block.h"
#include "sim/Controller_Data.h"
#include "sim/Scenario_Loader.h"
#include "support/Sim_Process.h"
#include "widgets/Modal_Dialogs.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTextStream>

#include <sys/resource.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// minor page faults of the calling thread so far
long minor_faults()
{
    rusage usage{};
    return getrusage(RUSAGE_THREAD, &usage) == 0 ? usage.ru_minflt : 0;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

} // namespace

int main(int argc, char **argv)
{
    Bench_Session::default_platform();
    QApplication app(argc, argv);
    QTextStream out(stdout);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("USB poll benchmark against krd7-sim"));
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

    MainWindow window;
    Read_Parameters_Block *block = window.usb_parts.poll;

    // request times: runner thread start to reply delivered in the GUI thread
    QElapsedTimer clock;
    clock.start();
    std::mutex started_mutex;
    std::vector<qint64> started_ns;
    std::vector<double> request_ms;
    QObject::connect(
        static_cast<Usb_Link *>(window.usb_link)->runner(), &QThread::started, static_cast<Usb_Link *>(window.usb_link)->runner(),
        [&]() {
            std::lock_guard<std::mutex> lock(started_mutex);
            started_ns.push_back(clock.nsecsElapsed());
        },
        Qt::DirectConnection);
    bool timing = false;
    QObject::connect(static_cast<Usb_Link *>(window.usb_link)->runner(), &Process_Worker_Thread::data_response, &window, [&]() {
        const qint64 now = clock.nsecsElapsed();
        std::lock_guard<std::mutex> lock(started_mutex);
        if (timing && !started_ns.empty())
            request_ms.push_back(double(now - started_ns.back()) / 1e6);
    });

    // the decoders and the pages: GUI-thread time of every block taken, summed per pass, as
    // elapsed time and as the thread's processor time (which other programs on a busy machine
    // do not stretch)
    std::vector<double> decode_pass_ms, decode_pass_cpu_ms;
    std::vector<double> block_max_ms(size_t(Poll_Block_Table::blocks().size()), 0.0);
    std::vector<double> block_max_cpu_ms(block_max_ms.size(), 0.0);
    double pass_decode_ms = 0, pass_decode_cpu_ms = 0;
    // the first pass after the settings read, which fills every widget once
    double first_pass_ms = 0, first_pass_cpu_ms = 0;
    QObject::connect(window.live_values, &Live_Values_Model::block_taken, &window,
                     [&](Live_Block key, qint64 ns, qint64 cpu_ns) {
        const int index = int(key);
        const double ms = double(ns) / 1e6;
        const double cpu_ms = double(cpu_ns) / 1e6;
        pass_decode_ms += ms;
        pass_decode_cpu_ms += cpu_ms;
        if (timing) {
            block_max_ms[size_t(index)] = std::max(block_max_ms[size_t(index)], ms);
            block_max_cpu_ms[size_t(index)] = std::max(block_max_cpu_ms[size_t(index)], cpu_ms);
        }
    });

    // minor page faults of the GUI thread per pass: every dravex start (a fork) write-protects
    // the window's memory again, and the first write to each page afterwards faults
    std::vector<double> faults_on, faults_off;
    long last_faults = minor_faults();

    std::vector<double> pass_ms;
    std::vector<double> plain_pass_ms;  // decoders off
    qint64 last_end = -1;
    int ended = 0;
    bool decoding = true;
    QObject::connect(block, &Read_Parameters_Block::read_all_parameters_finish, &window, [&]() {
        const qint64 now = clock.nsecsElapsed();
        if (last_end >= 0 && timing) {
            const long faults = minor_faults();
            (decoding ? faults_on : faults_off).push_back(double(faults - last_faults));
            if (decoding && int(pass_ms.size()) < passes) {
                pass_ms.push_back(double(now - last_end) / 1e6);
                decode_pass_ms.push_back(pass_decode_ms);
                decode_pass_cpu_ms.push_back(pass_decode_cpu_ms);
            } else if (!decoding && int(plain_pass_ms.size()) < passes) {
                plain_pass_ms.push_back(double(now - last_end) / 1e6);
            }
        }
        if (last_end < 0) {
            first_pass_ms = pass_decode_ms;
            first_pass_cpu_ms = pass_decode_cpu_ms;
        }
        pass_decode_ms = 0;
        pass_decode_cpu_ms = 0;
        last_faults = minor_faults();
        last_end = now;
        timing = true;  // from the first pass end on, every request belongs to a timed pass
        // passes with and without the decoders take turns, so a load that changes on the
        // machine meets both alike; the next pass starts after this slot
        decoding = !decoding;
        if (decoding && int(pass_ms.size()) >= passes)
            decoding = false;
        if (!decoding && int(plain_pass_ms.size()) >= passes)
            decoding = true;
        window.live_values->decode_blocks = decoding;
        ++ended;
    });

    // the parameters page on screen, as the engineer watches it
    window.show();
    window.set_parameters_page_to_central();
    window.connection_widget->usb_page->connect_button->click();
    wait_until([&]() {
        return (int(pass_ms.size()) >= passes && int(plain_pass_ms.size()) >= passes)
               || !window.usb_core->active();
    }, (2 * passes + 5) * 60000);
    timing = false;
    window.connection_widget->usb_page->disconnect_button->click();
    wait_until([&]() { return !window.usb_core->active(); }, 60000);

    if (pass_ms.empty()) {
        out << "no poll pass completed\n";
        return 1;
    }
    const int requests_per_pass = Input_Register_Map::pass_requests().size();
    out << "passes timed:                 " << pass_ms.size() << "\n";
    out << "requests per pass:            " << requests_per_pass << "\n";
    out << "median pass:                  " << QString::number(median(pass_ms), 'f', 1) << " ms\n";
    out << "median request (no gaps):     " << QString::number(median(request_ms), 'f', 2)
        << " ms  (" << request_ms.size() << " requests, 90th percentile "
        << QString::number(percentile(request_ms, 0.9), 'f', 2) << " ms)\n";
    out << "pass less its 10 ms gaps:     "
        << QString::number(median(pass_ms) - 10.0 * requests_per_pass, 'f', 1) << " ms\n";
    if (plain_pass_ms.empty()) {
        out << "no poll pass completed without the decoders\n";
        return 1;
    }
    const double with = median(pass_ms);
    const double without = median(plain_pass_ms);
    const double change = 100.0 * (with - without) / without;
    out << "median pass, decoders off:    " << QString::number(without, 'f', 1) << " ms  ("
        << plain_pass_ms.size() << " passes)\n";
    out << "decoders on against off:      " << QString::number(change, 'f', 1) << " %  "
        << (change <= 5.0 ? "(within 5 %)" : "(OVER 5 %)") << "\n";
    out << "GUI-thread page faults/pass:  decoders on " << median(faults_on) << ", off "
        << median(faults_off) << "\n";
    const double worst_pass = *std::max_element(decode_pass_ms.begin(), decode_pass_ms.end());
    const double worst_cpu =
        *std::max_element(decode_pass_cpu_ms.begin(), decode_pass_cpu_ms.end());
    out << "decoders and pages per pass:  elapsed median "
        << QString::number(median(decode_pass_ms), 'f', 2) << " ms, at most "
        << QString::number(worst_pass, 'f', 2) << " ms; thread time median "
        << QString::number(median(decode_pass_cpu_ms), 'f', 2) << " ms, at most "
        << QString::number(worst_cpu, 'f', 2) << " ms  "
        << (worst_pass <= 5.0 ? "(within 5 ms)" : "(over 5 ms with the faults)") << "\n";
    out << "  the first pass (every widget filled once): elapsed "
        << QString::number(first_pass_ms, 'f', 2) << " ms, thread time "
        << QString::number(first_pass_cpu_ms, 'f', 2) << " ms\n";
    out << "  block                elapsed at most   thread time at most\n";
    const QVector<Poll_Block> &table = Poll_Block_Table::blocks();
    for (int i = 0; i < table.size(); ++i)
        out << "  " << QString::fromLatin1(table[i].name).leftJustified(20) << " "
            << QString::number(block_max_ms[size_t(i)], 'f', 3).rightJustified(8) << " ms"
            << QString::number(block_max_cpu_ms[size_t(i)], 'f', 3).rightJustified(17)
            << " ms\n";

    // The scenario's blocks once more without USB, in pass order with the event loop between
    // them, into the same pages: what the decoders and the pages cost on their own.
    Controller_Data data;
    QString error;
    if (!Scenario_Loader::load_file(qEnvironmentVariable("KRD7_SCENARIO"), &data, &error)) {
        out << "scenario: " << error << "\n";
        return 1;
    }
    QVector<QByteArray> block_bytes;
    for (const Poll_Block &b : table) {
        QByteArray bytes;
        for (int a = b.block.start; a < b.block.end(); ++a) {
            const quint16 v = data.input.value(a);
            bytes.append(char(v >> 8)).append(char(v & 0xFF));
        }
        block_bytes.append(bytes);
    }
    window.live_values->decode_blocks = true;
    const int replays = 50;
    std::vector<std::vector<double>> replay_ms(size_t(table.size()));
    std::vector<double> replay_pass_ms;
    QElapsedTimer replay_clock;
    for (int pass = 0; pass < replays; ++pass) {
        double sum = 0;
        for (int i = 0; i < table.size(); ++i) {
            replay_clock.start();
            window.live_values->take_block(table[i].key, block_bytes[i]);
            const double ms = double(replay_clock.nsecsElapsed()) / 1e6;
            replay_ms[size_t(i)].push_back(ms);
            sum += ms;
            QCoreApplication::processEvents();
        }
        replay_pass_ms.push_back(sum);
    }
    const double replay_worst = *std::max_element(replay_pass_ms.begin(), replay_pass_ms.end());
    out << "replayed without USB (" << replays << " passes): per pass median "
        << QString::number(median(replay_pass_ms), 'f', 2) << " ms, at most "
        << QString::number(replay_worst, 'f', 2) << " ms  "
        << (replay_worst <= 5.0 ? "(within 5 ms)" : "(OVER 5 ms)") << "\n";
    out << "  block                median     at most\n";
    for (int i = 0; i < table.size(); ++i)
        out << "  " << QString::fromLatin1(table[i].name).leftJustified(20) << " "
            << QString::number(median(replay_ms[size_t(i)]), 'f', 3).rightJustified(6) << " ms"
            << QString::number(*std::max_element(replay_ms[size_t(i)].begin(),
                                                 replay_ms[size_t(i)].end()),
                               'f', 3)
                   .rightJustified(8)
            << " ms\n";
    return change <= 5.0 && replay_worst <= 5.0 ? 0 : 2;
}
