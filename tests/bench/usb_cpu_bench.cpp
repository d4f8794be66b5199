// What polling over USB costs the machine: KRD-7_Control's main window connected to krd7-sim.
//
//   usb_cpu_bench [--passes N] [--parameters] [--scenario FILE]
//
// Prints:
// - every timed poll pass (from its start to its end in the GUI thread) beside its floor, taken
//   right after it with the window's loop held: the same 43 requests with the same 10 ms gaps
//   between them, started with posix_spawn from a small process (this program without a window,
//   --spawn-floor); the ratio per pass and the median ratio (target: at most 1.1);
// - the processor time per pass and while polling: the process's user and system time with that
//   of its waited-for children (the dravex runs), the process's own share and the GUI thread's,
//   and the GUI thread's minor page faults per pass; target: the process's own share under 20 %
//   of one core (the dravex runs cost what they cost: see the floor's);
// - the longest stall of the event loop (the longest gap between two ticks of a 5 ms timer, less
//   5 ms, and the GUI thread's processor time in it) while connected, from the connect on (target:
//   under 20 ms), during a control-point read of the newest standard test with its table drawn,
//   and from the path chosen for "Экспорт в PDF" to the result box; targets: each under 100 ms,
//   the PDF under 300 ms.
// The window keeps its default size and page (--parameters: the parameters page). Exit code 2
// when a target is missed. krd7-sim and dravex are taken from the program's own folder (or
// $KRD7_BIN_DIR), the scenario from --scenario, $KRD7_SCENARIO or the source tree.

#include "tests/bench/Bench_Event_Probe.h"
#include "tests/bench/Bench_Loop.h"
#include "tests/bench/Bench_Median.h"
#include "tests/bench/Bench_Pairs.h"
#include "tests/bench/Bench_Session.h"
#include "tests/bench/Bench_Stall_Meter.h"
#include "tests/bench/Spawn_Floor.h"
#include "app/Connection_Widget.h"
#include "app/MainWindow.h"
#include "app/USB_Connection_Widget.h"
#include "journal/Battery_Tests_Page.h"
#include "journal/Tests_Window.h"
#include "settings/Settings_Page.h"
#include "link/Connection_Mode_Core.h"
#include "link/Program_Path.h"
#include "link/Dravex_Command_Line.h"
#include "link/Register_Request.h"
#include "parameters/Input_Register_Map.h"
#include "parameters/Read_Parameters_Block.h"
#include "support/Sim_Process.h"
#include "widgets/Modal_Dialogs.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr int gap_ms = 10;

using Spawn_Floor::Cpu;
using Spawn_Floor::monotonic_ns;

long thread_minor_faults()
{
    rusage usage{};
    return getrusage(RUSAGE_THREAD, &usage) == 0 ? usage.ru_minflt : 0;
}

// the requests of one poll pass
QVector<QStringList> pass_requests()
{
    QVector<QStringList> requests;
    for (const Register_Block &b : Input_Register_Map::pass_requests())
        requests.append(Dravex_Command_Line::of(Register_Request::read(Input_Register_Map::function, b.start, b.count)).arguments);
    return requests;
}

QString ms(double v, int decimals = 1) { return QString::number(v, 'f', decimals); }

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
    parser.setApplicationDescription(QStringLiteral("USB polling cost against krd7-sim"));
    parser.addHelpOption();
    QCommandLineOption passes_option(QStringLiteral("passes"),
                                     QStringLiteral("poll passes timed, each beside its floor (default 15)"),
                                     QStringLiteral("N"), QStringLiteral("15"));
    QCommandLineOption parameters_option(QStringLiteral("parameters"),
                                         QStringLiteral("poll with the parameters page shown"));
    const QCommandLineOption scenario_option = Bench_Session::scenario_option();
    parser.addOption(passes_option);
    parser.addOption(parameters_option);
    parser.addOption(scenario_option);
    parser.process(app);
    const int passes = Bench_Session::count(parser, passes_option);
    out << "start: " << Bench_Session::machine_load() << "\n";
    out.flush();

    Sim_Process sim;
    if (!Bench_Session::start_simulator(parser, scenario_option, sim, out))
        return 1;

    Spawn_Floor::Process floor;
    QString floor_error;
    if (!floor.start(Program_Path::dravex(), pass_requests(), gap_ms, false, &floor_error)) {
        out << floor_error << "\n";
        return 1;
    }

    MainWindow window;
    window.show();
    if (parser.isSet(parameters_option))
        window.set_parameters_page_to_central();
    // the window's first paint is no stall of a connection
    wait_until([]() { return false; }, 500);

    // a pass's start: the processor times at it
    struct Mark
    {
        qint64 wall_ns = 0;
        Cpu cpu;
        qint64 gui_ns = 0;
        long gui_faults = 0;
        static Mark now() { return {monotonic_ns(), Cpu::now(), thread_cpu_ns(), thread_minor_faults()}; }
    };
    Mark pass_start;
    bool pass_going = false;
    bool recording = false;
    bool floor_failed = false;
    int passes_ended = 0;
    Bench_Pairs pairs;
    double wall_ms = 0, own_ms = 0, children_ms = 0, gui_ms = 0;
    double floor_wall_ms = 0, floor_cpu_ms = 0, floor_own_ms = 0, floor_children_ms = 0;
    int floor_without_output = 0;
    std::vector<double> faults;
    Stall_Meter meter;
    Connection_Mode_Core *core = window.usb_core;
    QObject::connect(core, &Connection_Mode_Core::pass_started, &window, [&]() {
        pass_start = Mark::now();
        pass_going = true;
    });
    QObject::connect(core, &Connection_Mode_Core::pass_finished, &window, [&](Pass_End end) {
        ++passes_ended;
        const bool timed = recording && pass_going && end == Pass_End::Answered;
        pass_going = false;
        if (!timed)
            return;
        const Mark m = Mark::now();
        const double pass_ms = double(m.wall_ns - pass_start.wall_ns) / 1e6;
        wall_ms += pass_ms;
        own_ms += double(m.cpu.self_ns - pass_start.cpu.self_ns) / 1e6;
        children_ms += double(m.cpu.children_ns - pass_start.cpu.children_ns) / 1e6;
        gui_ms += double(m.gui_ns - pass_start.gui_ns) / 1e6;
        faults.push_back(double(m.gui_faults - pass_start.gui_faults));
        // the floor of this pass, with the window's loop held until it has run
        meter.pause();
        Spawn_Floor::Pass f;
        floor_failed = floor_failed || !floor.pass(f);
        meter.resume();
        pairs.add(pass_ms, f.wall_ms);
        floor_wall_ms += f.wall_ms;
        floor_cpu_ms += f.cpu_ms();
        floor_own_ms += f.own_ms;
        floor_children_ms += f.children_ms;
        floor_without_output += f.without_output;
    });

    meter.arm();
    window.connection_widget->usb_page->connect_button->click();
    // the opening settings read and a first pass that fills every widget are left out of the
    // timing, not out of the stalls
    if (!wait_until([&]() { return passes_ended >= 2; }, 120000)) {
        out << "the window did not poll\n";
        return 1;
    }
    recording = true;
    wait_until([&]() { return pairs.size() >= passes || floor_failed; },
               passes * 20000 + 120000);
    recording = false;
    meter.disarm();
    const QString poll_stall = stall_text(meter);
    const double poll_stall_ms = meter.longest_busy;
    if (floor_failed) {
        out << "the floor process failed\n";
        return 1;
    }

    // a control-point read of the newest standard test, its table drawn on the page
    Tests_Window *tests = window.battery_tests_page->tests_window;
    window.page_stack->setCurrentWidget(window.battery_tests_page);
    tests->read_button->click();
    const bool summaries = wait_until([&]() {
        return tests->read_button->isEnabled() && tests->place(0).shown
               && tests->points_buttons[0]->isEnabled();
    }, 120000);
    double points_ms = 0;
    QString points_stall = QStringLiteral("no read: the summaries were not read");
    double points_stall_ms = 1e9;
    if (summaries) {
        wait_until([&]() { return false; }, 200);
        meter.arm();
        const qint64 start = monotonic_ns();
        tests->points_buttons[0]->click();
        const bool loaded = wait_until([&]() {
            return tests->place(0).points_loaded && tests->read_button->isEnabled();
        }, 300000);
        points_ms = double(monotonic_ns() - start) / 1e6;
        // what the read's end left to draw
        wait_until([&]() { return false; }, 200);
        meter.disarm();
        points_stall_ms = loaded ? meter.longest_wall : 1e9;
        points_stall = loaded ? stall_text(meter) : QStringLiteral("the read did not complete");
    }

    // "Экспорт в PDF": from the path chosen to the result box
    QTemporaryDir dir;
    const QString pdf_path = dir.filePath(QStringLiteral("report.pdf"));
    qint64 chosen_ns = 0, result_ns = 0;
    QString result_text;
    Modal_Dialogs::set_responder([&](const Modal_Request &r) {
        if (auto *dialog = qobject_cast<QFileDialog *>(r.dialog)) {
            dialog->selectFile(pdf_path);
            meter.arm();
            chosen_ns = monotonic_ns();
            return true;
        }
        result_ns = monotonic_ns();
        result_text = r.text;
        return false;
    });
    window.page_stack->setCurrentWidget(window.settings_page);
    wait_until([&]() { return false; }, 200);
    window.save_settings_to_pdf_slot();
    wait_until([&]() { return result_ns != 0; }, 60000);
    meter.disarm();
    const double pdf_ms = result_ns && chosen_ns ? double(result_ns - chosen_ns) / 1e6 : 1e9;
    const double pdf_stall_ms = meter.longest_wall;
    const QString pdf_stall = stall_text(meter);
    Modal_Dialogs::set_responder([&out](const Modal_Request &r) {
        out << "box: " << r.title << ": " << r.text << "\n";
        return false;
    });

    window.connection_widget->usb_page->disconnect_button->click();
    wait_until([&]() { return !window.usb_core->active(); }, 60000);

    if (pairs.size() == 0) {
        out << "no poll pass timed\n";
        return 1;
    }
    const int timed = pairs.size();
    const int requests = Input_Register_Map::pass_requests().size();
    out << "window polling over USB (" << (parser.isSet(parameters_option) ? "parameters page" : "default page")
        << "), each pass beside its floor: " << requests << " requests with " << gap_ms
        << " ms between two, posix_spawn from a small process";
    if (floor_without_output)
        out << " (" << floor_without_output << " floor requests without output)";
    out << "\n";
    pairs.print(out, QStringLiteral("pass"), 1.1);
    out << "  CPU per pass:          " << ms(own_ms / timed + children_ms / timed) << " ms (process "
        << ms(own_ms / timed) << ", of it the GUI thread " << ms(gui_ms / timed) << "; dravex "
        << ms(children_ms / timed) << "); the floor " << ms(floor_cpu_ms / timed) << " ms (spawner "
        << ms(floor_own_ms / timed) << ", dravex " << ms(floor_children_ms / timed) << ")\n";
    const double own_percent = own_ms / wall_ms * 100;
    out << "  CPU while polling:     " << ms((own_ms + children_ms) / wall_ms * 100)
        << " % of one core with the dravex runs (the floor " << ms(floor_cpu_ms / floor_wall_ms * 100)
        << " %); the process alone " << ms(own_percent) << " % (target < 20), the GUI thread "
        << ms(gui_ms / wall_ms * 100) << " %\n";
    out << "  GUI-thread minor page faults per pass: median " << median(faults) << "\n";
    out << "  longest stall while connected: " << poll_stall << " (target < 20)\n";
    out << "control-point read:      " << ms(points_ms, 0) << " ms; longest stall " << points_stall
        << " (target < 100)\n";
    out << "PDF export:              " << ms(pdf_ms) << " ms from the path to the result box \""
        << result_text << "\" (target < 300); longest stall " << pdf_stall << " (target < 100)\n";
    out << "end: " << Bench_Session::machine_load() << "\n";

    const bool good = pairs.median_ratio() <= 1.1 && own_percent < 20 && poll_stall_ms < 20
                      && points_stall_ms < 100 && pdf_stall_ms < 100 && pdf_ms < 300;
    out << (good ? "within targets\n" : "OUTSIDE TARGETS\n");
    return good ? 0 : 2;
}
