// Connects KRD-7_Control's main window over USB to krd7-sim and times full reads of the
// controller's 12288-record event ring.
//
//   eventlog_bench [--reads N] [--scenario FILE]
//
// Prints, for each read, its time from the operation's start to the page's read_finish() beside
// its floor, taken right after the read with the window's loop held: the same requests (the
// general information, then the batches) with the same 10 ms gap before each, started with
// posix_spawn from a small process (this program without a window, --spawn-floor); their ratio
// per read and the median ratio (target: at most 1.1); the median dravex run of the read (from
// the request handed to the link to the reply in the GUI thread); and the longest stall of the
// GUI thread's event loop meanwhile (target: below 20 ms),
// measured with a 5 ms timer: as wall time between two ticks, and as the GUI thread's own CPU time
// between two ticks (the work that held the loop, without the time a loaded machine did not
// schedule it). KRD7_BENCH_HIDDEN=1 leaves the window unshown. krd7-sim and dravex are taken from
// the program's own folder (or $KRD7_BIN_DIR), the scenario from --scenario, $KRD7_SCENARIO or the
// source tree.

#include "tests/bench/Bench_Event_Probe.h"
#include "tests/bench/Bench_Loop.h"
#include "tests/bench/Bench_Median.h"
#include "tests/bench/Bench_Pairs.h"
#include "tests/bench/Bench_Session.h"
#include "tests/bench/Spawn_Floor.h"
#include "app/Connection_Widget.h"
#include "app/MainWindow.h"
#include "app/USB_Connection_Widget.h"
#include "journal/Event_Log_Model.h"
#include "journal/Event_Log_Read.h"
#include "journal/Eventlog_Block.h"
#include "link/Process_Worker_Thread.h"
#include "link/Program_Path.h"
#include "link/Dravex_Command_Line.h"
#include "link/Register_Operations.h"
#include "link/Register_Request.h"
#include "parameters/Input_Register_Map.h"
#include "link/Usb_Link.h"
#include "support/Sim_Process.h"
#include "widgets/Modal_Dialogs.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <vector>

#include <time.h>

namespace {

// the requests of a full read: the general information, then the batches of the ring
QVector<QStringList> read_requests()
{
    QVector<QStringList> requests;
    const Register_Block general = Input_Register_Map::general_information;
    requests.append(Dravex_Command_Line::of(Register_Request::read(Input_Register_Map::function, general.start, general.count)).arguments);
    for (int first = 0; first < Event_Log_Read::ring_size; first += Event_Log_Read::batch_size) {
        QVector<quint16> indexes;
        for (int i = first; i < qMin(first + Event_Log_Read::batch_size, Event_Log_Read::ring_size); ++i)
            indexes.append(quint16(i));
        requests.append(Dravex_Command_Line::of(Register_Request::eventlog(indexes)).arguments);
    }
    return requests;
}

} // namespace

int main(int argc, char **argv)
{
    int helper_exit = 0;
    if (Spawn_Floor::helper_main(argc, argv, &helper_exit))
        return helper_exit;
    Bench_Session::default_platform();
    Probed_Application app(argc, argv);
    QTextStream out(stdout);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("USB event log benchmark against krd7-sim"));
    parser.addHelpOption();
    QCommandLineOption reads_option(QStringLiteral("reads"),
                                    QStringLiteral("full reads of the ring, each beside its floor (default 3)"),
                                    QStringLiteral("N"), QStringLiteral("3"));
    const QCommandLineOption scenario_option = Bench_Session::scenario_option();
    parser.addOption(reads_option);
    parser.addOption(scenario_option);
    parser.process(app);
    const int reads = Bench_Session::count(parser, reads_option);
    out << "start: " << Bench_Session::machine_load() << "\n";
    out.flush();

    Sim_Process sim;
    if (!Bench_Session::start_simulator(parser, scenario_option, sim, out))
        return 1;

    MainWindow window;
    if (!qEnvironmentVariableIsSet("KRD7_BENCH_HIDDEN"))
        window.show();
    window.page_stack->setCurrentWidget(window.eventlog_block);
    Eventlog_Block *page = window.eventlog_block;
    Event_Log_Read *reader = window.usb_parts.operations->eventlog_read;

    Spawn_Floor::Process floor;
    QString floor_error;
    if (!floor.start(Program_Path::dravex(), read_requests(), reader->step_gap_ms, true,
                     &floor_error)) {
        out << floor_error << "\n";
        return 1;
    }

    // dravex runs: the request handed to the link to the reply delivered in the GUI thread
    QElapsedTimer clock;
    clock.start();
    qint64 started_ns = 0;
    std::vector<double> run_ms;
    bool timing = false;
    Usb_Link *link = static_cast<Usb_Link *>(window.usb_link);
    QObject::connect(link, &Register_Link::request_sent, &window,
                     [&]() { started_ns = clock.nsecsElapsed(); });
    QObject::connect(link->runner(), &Process_Worker_Thread::data_response, &window, [&]() {
        if (timing)
            run_ms.push_back(double(clock.nsecsElapsed() - started_ns) / 1e6);
    });

    qint64 read_started = 0;
    qint64 read_started_cpu = 0;
    qint64 read_finished_cpu = 0;
    // the event loop's stalls: the longest gap between two ticks of a 5 ms timer, less 5 ms
    qint64 last_tick = -1;
    qint64 last_tick_cpu = 0;
    double longest_stall = 0;
    double longest_busy = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&]() {
        const qint64 now = clock.nsecsElapsed();
        const qint64 cpu = thread_cpu_ns();
        if (timing && last_tick >= 0) {
            const double busy = double(cpu - last_tick_cpu) / 1e6;
            longest_busy = std::max(longest_busy, busy);
            // KRD7_BENCH_STALLS=1: every tick gap with more than 20 ms of GUI-thread work
            if (qEnvironmentVariableIsSet("KRD7_BENCH_STALLS") && busy > 20)
                out << "  busy " << QString::number(busy, 'f', 1) << " ms at "
                    << QString::number(double(now - read_started) / 1e6, 'f', 0) << " ms, batch "
                    << window.usb_parts.operations->eventlog_read->next_index() / 15 << "\n";
        }
        last_tick_cpu = cpu;
        if (timing && last_tick >= 0)
            longest_stall = std::max(longest_stall, double(now - last_tick) / 1e6 - 5.0);
        last_tick = now;
    });
    ticker.start(5);

    QObject::connect(window.usb_core, &Connection_Mode_Core::operation_started, &window,
                     [&](const QString &) {
                         read_started = clock.nsecsElapsed();
                         read_started_cpu = thread_cpu_ns();
                         timing = true;
                     });
    bool read_ended = false;
    qint64 read_finished = 0;
    QObject::connect(page, &Eventlog_Block::read_finish, &window, [&]() {
        read_finished = clock.nsecsElapsed();
        read_finished_cpu = thread_cpu_ns();
        timing = false;
        read_ended = true;
    });

    window.connection_widget->usb_page->connect_button->click();
    wait_until([&]() { return page->read_button->isEnabled(); }, 60000);
    if (!page->read_button->isEnabled()) {
        out << "the connection did not come up\n";
        return 1;
    }

    const int batches = (Event_Log_Read::ring_size + Event_Log_Read::batch_size - 1)
                        / Event_Log_Read::batch_size;
    struct Read
    {
        int runs = 0;
        int shown = 0;
        double run = 0, gui_ms = 0, stall = 0, busy = 0;
    };
    std::vector<Read> done;
    Bench_Pairs pairs;
    int floor_without_output = 0;
    for (int r = 1; r <= reads; ++r) {
        run_ms.clear();
        longest_stall = 0;
        longest_busy = 0;
        last_tick = -1;
        read_ended = false;
        page->read_button->click();
        wait_until([&]() { return read_ended; }, 600000);
        if (!read_ended || page->model->rowCount() == 0) {
            out << "read " << r << ": did not complete\n";
            return 1;
        }
        const double total = double(read_finished - read_started) / 1e6;
        // the floor of this read, with the window's loop held until it has run
        Spawn_Floor::Pass f;
        if (!floor.pass(f)) {
            out << "the floor process failed\n";
            return 1;
        }
        floor_without_output += f.without_output;
        pairs.add(total, f.wall_ms);
        Read read;
        read.runs = int(run_ms.size());
        read.shown = page->model->rowCount();
        read.run = median(run_ms);
        read.gui_ms = double(read_finished_cpu - read_started_cpu) / 1e6;
        read.stall = longest_stall;
        read.busy = longest_busy;
        done.push_back(read);
        out << "read " << r << ": " << QString::number(total, 'f', 0) << " ms, floor "
            << QString::number(f.wall_ms, 'f', 0) << " ms\n";
        out.flush();
        wait_until([&]() { return page->read_button->isEnabled(); }, 60000);
    }

    window.connection_widget->usb_page->disconnect_button->click();
    wait_until([&]() { return !window.usb_core->active(); }, 60000);

    out << "each read beside its floor: " << read_requests().size() << " requests with "
        << reader->step_gap_ms << " ms before each, posix_spawn from a small process";
    if (floor_without_output)
        out << " (" << floor_without_output << " floor requests without output)";
    out << "\n";
    pairs.print(out, QStringLiteral("read"), 1.1);
    bool all_good = pairs.median_ratio() <= 1.1;
    for (size_t r = 0; r < done.size(); ++r) {
        const Read &read = done[r];
        all_good = all_good && read.busy < 20;
        out << "read " << r + 1 << ": " << read.runs << " dravex runs, " << read.shown
            << " events shown\n";
        out << "  median dravex run:  " << QString::number(read.run, 'f', 2) << " ms\n";
        out << "  GUI-thread work:    " << QString::number(read.gui_ms, 'f', 0) << " ms in all, "
            << QString::number(read.gui_ms / batches, 'f', 2) << " ms a batch\n";
        out << "  longest GUI stall:  " << QString::number(read.stall, 'f', 1) << " ms wall, "
            << QString::number(read.busy, 'f', 1) << " ms of GUI-thread work (target < 20)\n";
    }
    out << "end: " << Bench_Session::machine_load() << "\n";
    out << (all_good ? "within targets\n" : "OUTSIDE TARGETS\n");
    return all_good ? 0 : 2;
}
