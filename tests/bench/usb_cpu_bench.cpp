// What polling over USB costs the machine: KRD-7_Control's main window connected to krd7-sim.
//
//   usb_cpu_bench [--seconds S] [--floor-passes N] [--parameters] [--scenario FILE]
//
// Prints:
// - the processor time per poll pass and per second of polling: the process's user and system
//   time with that of its waited-for children (the dravex runs), the process's own share and the
//   GUI thread's, and the GUI thread's minor page faults per pass; target: the process's own
//   share under 20 % of one core (the dravex runs cost what they cost: see the floor);
// - beside it the floor: the same 43 requests of a pass with the same 10 ms gaps, started with
//   posix_spawn from a small process (this program without a window, --spawn-floor), before and
//   after the window's polling in the same run;
// - the longest stall of the event loop (the longest gap between two ticks of a 5 ms timer, less
//   5 ms, and the GUI thread's processor time in it) while polling, during a control-point read
//   of the newest standard test with its table drawn, and from the path chosen for "Экспорт в
//   PDF" to the result box; target: each under 100 ms, the PDF under 300 ms.
// The window keeps its default size and page (--parameters: the parameters page). Exit code 2
// when a target is missed. krd7-sim and dravex are taken from the program's own folder (or
// $KRD7_BIN_DIR), the scenario from --scenario, $KRD7_SCENARIO or the source tree.

#include "tests/bench/Bench_Loop.h"
#include "tests/bench/Bench_Median.h"
#include "tests/bench/Bench_Session.h"
#include "tests/bench/Bench_Stall_Meter.h"
#include "tests/bench/Spawn_Floor.h"
#include "app/Connection_Widget.h"
#include "app/MainWindow.h"
#include "app/USB_Connection_Widget.h"
#include "journal/Battery_Tests_Page.h"
#include "journal/Tests_Window.h"
#include "settings/Settings_Page.h"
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
    QApplication app(argc, argv);
    QTextStream out(stdout);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("USB polling cost against krd7-sim"));
    parser.addHelpOption();
    QCommandLineOption seconds_option(QStringLiteral("seconds"),
                                      QStringLiteral("seconds of polling measured (default 30)"),
                                      QStringLiteral("S"), QStringLiteral("30"));
    QCommandLineOption floor_option(QStringLiteral("floor-passes"),
                                    QStringLiteral("floor passes before and after (default 10)"),
                                    QStringLiteral("N"), QStringLiteral("10"));
    QCommandLineOption parameters_option(QStringLiteral("parameters"),
                                         QStringLiteral("poll with the parameters page shown"));
    const QCommandLineOption scenario_option = Bench_Session::scenario_option();
    parser.addOption(seconds_option);
    parser.addOption(floor_option);
    parser.addOption(parameters_option);
    parser.addOption(scenario_option);
    parser.process(app);
    const int seconds = std::max(1, parser.value(seconds_option).toInt());
    const int floor_passes = std::max(1, parser.value(floor_option).toInt());

    Sim_Process sim;
    if (!Bench_Session::start_simulator(parser, scenario_option, sim, out))
        return 1;

    Spawn_Floor::Result floor;
    QString floor_error;
    if (!Spawn_Floor::measure(Program_Path::dravex(), pass_requests(), floor_passes, gap_ms, floor,
                              &floor_error)) {
        out << floor_error << "\n";
        return 1;
    }

    MainWindow window;
    window.show();
    if (parser.isSet(parameters_option))
        window.set_parameters_page_to_central();

    // pass ends: the processor times at each
    struct Mark
    {
        qint64 wall_ns;
        Cpu cpu;
        qint64 gui_ns;
        long gui_faults;
    };
    std::vector<Mark> marks;
    bool recording = false;
    int passes_ended = 0;
    QObject::connect(window.usb_parts.poll,
                     &Read_Parameters_Block::read_all_parameters_finish, &window, [&]() {
                         ++passes_ended;
                         if (recording)
                             marks.push_back(
                                 {monotonic_ns(), Cpu::now(), thread_cpu_ns(), thread_minor_faults()});
                     });

    window.connection_widget->usb_page->connect_button->click();
    // the opening settings read and a first pass that fills every widget are left out
    if (!wait_until([&]() { return passes_ended >= 2; }, 120000)) {
        out << "the window did not poll\n";
        return 1;
    }
    recording = true;
    QDeadlineTimer polling(qint64(seconds) * 1000);
    wait_until([&]() { return polling.hasExpired() && marks.size() >= 2; },
               seconds * 1000 + 120000);
    recording = false;

    // the stalls of a few passes more, with the ticker on
    Stall_Meter meter;
    meter.arm();
    const int stall_from = passes_ended;
    wait_until([&]() { return passes_ended >= stall_from + 5; }, 120000);
    meter.disarm();
    const QString poll_stall = stall_text(meter);
    const double poll_stall_ms = meter.longest_wall;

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

    if (!Spawn_Floor::measure(Program_Path::dravex(), pass_requests(), floor_passes, gap_ms, floor,
                              &floor_error)) {
        out << floor_error << "\n";
        return 1;
    }

    if (marks.size() < 2) {
        out << "no poll pass timed\n";
        return 1;
    }
    const Mark &first = marks.front();
    const Mark &last = marks.back();
    const int passes = int(marks.size()) - 1;
    const double wall_s = double(last.wall_ns - first.wall_ns) / 1e9;
    const double total_ms = double(last.cpu.total() - first.cpu.total()) / 1e6;
    const double own_ms = double(last.cpu.self_ns - first.cpu.self_ns) / 1e6;
    const double children_ms = double(last.cpu.children_ns - first.cpu.children_ns) / 1e6;
    const double gui_ms = double(last.gui_ns - first.gui_ns) / 1e6;
    std::vector<double> pass_ms, faults;
    for (size_t i = 1; i < marks.size(); ++i) {
        pass_ms.push_back(double(marks[i].wall_ns - marks[i - 1].wall_ns) / 1e6);
        faults.push_back(double(marks[i].gui_faults - marks[i - 1].gui_faults));
    }
    const double percent = total_ms / (wall_s * 1000) * 100;

    const double floor_pass = median(floor.pass_ms);
    const double floor_cpu = median(floor.cpu_ms);
    const double floor_percent = floor_cpu / floor_pass * 100;
    const int requests = Input_Register_Map::pass_requests().size();
    out << "floor: " << requests << " requests a pass with " << gap_ms
        << " ms gaps, posix_spawn from a small process (" << floor.pass_ms.size()
        << " passes, before and after the window";
    if (floor.without_output)
        out << ", " << floor.without_output << " requests without output";
    out << ")\n";
    out << "  pass:                  median " << ms(floor_pass) << " ms ("
        << ms(floor_pass - gap_ms * requests) << " ms less its " << requests << " gaps)\n";
    out << "  CPU per pass:          median " << ms(floor_cpu) << " ms (spawner "
        << ms(median(floor.own_ms)) << ", dravex " << ms(median(floor.children_ms)) << ")\n";
    out << "  CPU while polling:     " << ms(floor_percent) << " % of one core\n";

    out << "window polling over USB: " << passes << " passes in " << ms(wall_s) << " s ("
        << (parser.isSet(parameters_option) ? "parameters page" : "default page") << ")\n";
    out << "  pass:                  median " << ms(median(pass_ms)) << " ms ("
        << ms(median(pass_ms) / floor_pass, 2) << " x the floor)\n";
    out << "  CPU per pass:          " << ms(total_ms / passes) << " ms (process "
        << ms(own_ms / passes) << ", of it the GUI thread " << ms(gui_ms / passes)
        << "; dravex " << ms(children_ms / passes) << ")\n";
    const double own_percent = own_ms / (wall_s * 10);
    out << "  CPU while polling:     " << ms(percent) << " % of one core with the dravex runs (the floor "
        << ms(floor_percent) << " %); the process alone " << ms(own_percent)
        << " % (target < 20), the GUI thread " << ms(gui_ms / (wall_s * 10)) << " %\n";
    out << "  GUI-thread minor page faults per pass: median " << median(faults) << "\n";
    out << "  longest stall:         " << poll_stall << " (target < 100)\n";
    out << "control-point read:      " << ms(points_ms, 0) << " ms; longest stall " << points_stall
        << " (target < 100)\n";
    out << "PDF export:              " << ms(pdf_ms) << " ms from the path to the result box \""
        << result_text << "\" (target < 300); longest stall " << pdf_stall << " (target < 100)\n";

    const bool good = own_percent < 20 && poll_stall_ms < 100 && points_stall_ms < 100
                      && pdf_stall_ms < 100 && pdf_ms < 300;
    out << (good ? "within targets\n" : "OUTSIDE TARGETS\n");
    return good ? 0 : 2;
}
