// Connects KRD-7_Control's main window over USB to krd7-sim and times full reads of the
// controller's 12288-record event ring.
//
//   eventlog_bench [--reads N] [--scenario FILE]
//
// Prints, for each read, its time from the operation's start to the page's read_finish() against
// its floor: the number of batches times (the 10 ms gap + the median dravex run of that read,
// from the runner's start to the reply in the GUI thread), their ratio (target: at most 1.3); and
// the longest stall of the GUI thread's event loop meanwhile (target: below 50 ms), measured with
// a 5 ms timer: as wall time between two ticks, and as the GUI thread's own CPU time between two
// ticks (the work that held the loop, without the time a loaded machine did not schedule it).
// KRD7_BENCH_HIDDEN=1 leaves the window unshown. krd7-sim and dravex are taken from the program's own folder (or
// $KRD7_BIN_DIR), the scenario from --scenario, $KRD7_SCENARIO or the source tree.

#include "tests/bench/Bench_Median.h"
#include "tests/bench/Bench_Session.h"
#include "app/Connection_Widget.h"
#include "app/MainWindow.h"
#include "app/USB_Connection_Widget.h"
#include "journal/Event_Log_Model.h"
#include "journal/Event_Log_Read.h"
#include "journal/Eventlog_Block.h"
#include "link/Process_Worker_Thread.h"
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
#include <mutex>
#include <vector>

#include <time.h>

namespace {

// CPU time of the calling thread
qint64 thread_cpu_ns()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// sleeps in the event loop until done: processEvents with a time limit returns at once when
// nothing is pending, so it would spin; without one it waits, and a timer wakes it for the check
void wait_until(const std::function<bool()> &done, int timeout_ms)
{
    QDeadlineTimer deadline(timeout_ms);
    QTimer wake;
    wake.start(20);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace

int main(int argc, char **argv)
{
    Bench_Session::default_platform();
    QApplication app(argc, argv);
    QTextStream out(stdout);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("USB event log benchmark against krd7-sim"));
    parser.addHelpOption();
    QCommandLineOption reads_option(QStringLiteral("reads"),
                                    QStringLiteral("full reads of the ring (default 2)"),
                                    QStringLiteral("N"), QStringLiteral("2"));
    const QCommandLineOption scenario_option = Bench_Session::scenario_option();
    parser.addOption(reads_option);
    parser.addOption(scenario_option);
    parser.process(app);
    const int reads = qMax(1, parser.value(reads_option).toInt());

    Sim_Process sim;
    if (!Bench_Session::start_simulator(parser, scenario_option, sim, out))
        return 1;

    MainWindow window;
    if (!qEnvironmentVariableIsSet("KRD7_BENCH_HIDDEN"))
        window.show();
    window.page_stack->setCurrentWidget(window.eventlog_block);
    Eventlog_Block *page = window.eventlog_block;
    Event_Log_Read *reader = window.usb_connection->eventlog_read;

    // dravex runs: runner thread start to reply delivered in the GUI thread
    QElapsedTimer clock;
    clock.start();
    std::mutex started_mutex;
    qint64 started_ns = 0;
    std::vector<double> run_ms;
    bool timing = false;
    QObject::connect(
        static_cast<Usb_Link *>(window.usb_link)->runner(), &QThread::started, static_cast<Usb_Link *>(window.usb_link)->runner(),
        [&]() {
            std::lock_guard<std::mutex> lock(started_mutex);
            started_ns = clock.nsecsElapsed();
        },
        Qt::DirectConnection);
    QObject::connect(static_cast<Usb_Link *>(window.usb_link)->runner(), &Process_Worker_Thread::data_response, &window,
                     [&]() {
                         const qint64 now = clock.nsecsElapsed();
                         std::lock_guard<std::mutex> lock(started_mutex);
                         if (timing)
                             run_ms.push_back(double(now - started_ns) / 1e6);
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
                    << window.usb_connection->eventlog_read->next_index() / 15 << "\n";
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
    bool all_good = true;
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
        const double run = median(run_ms);
        const double floor = batches * (reader->step_gap_ms + run);
        const double ratio = total / floor;
        const bool good = ratio <= 1.3 && longest_busy < 50;
        all_good = all_good && good;
        out << "read " << r << ": " << run_ms.size() << " dravex runs, " << page->model->rowCount()
            << " events shown\n";
        out << "  read time:          " << QString::number(total, 'f', 0) << " ms\n";
        out << "  median dravex run:  " << QString::number(run, 'f', 2) << " ms\n";
        out << "  floor:              " << QString::number(floor, 'f', 0) << " ms (" << batches
            << " x (" << reader->step_gap_ms << " ms + " << QString::number(run, 'f', 2)
            << " ms))\n";
        out << "  ratio:              " << QString::number(ratio, 'f', 3) << " (target <= 1.3)\n";
        const double gui_ms = double(read_finished_cpu - read_started_cpu) / 1e6;
        out << "  GUI-thread work:    " << QString::number(gui_ms, 'f', 0) << " ms in all, "
            << QString::number(gui_ms / batches, 'f', 2) << " ms a batch\n";
        out << "  longest GUI stall:  " << QString::number(longest_stall, 'f', 1)
            << " ms wall, " << QString::number(longest_busy, 'f', 1)
            << " ms of GUI-thread work (target < 50)\n";
        out.flush();
        wait_until([&]() { return page->read_button->isEnabled(); }, 60000);
    }

    window.connection_widget->usb_page->disconnect_button->click();
    wait_until([&]() { return !window.usb_core->active(); }, 60000);
    out << (all_good ? "within targets\n" : "OUTSIDE TARGETS\n");
    return all_good ? 0 : 2;
}
