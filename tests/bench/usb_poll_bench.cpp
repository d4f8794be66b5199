// Connects KRD-7_Control's main window over USB to krd7-sim and times the poll.
//
//   usb_poll_bench [--passes N] [--scenario FILE]
//
// Prints, over N poll passes after the opening settings read, the median time of one pass and
// the median time of one dravex request (from its runner's start to the reply in the GUI thread),
// which leaves out the 10 ms gaps between the steps. krd7-sim and dravex are taken from the
// program's own folder (or $KRD7_BIN_DIR), the scenario from --scenario, $KRD7_SCENARIO or the
// source tree.

#include "app/Connection_Widget.h"
#include "app/MainWindow.h"
#include "app/USB_Connection_Widget.h"
#include "link/Process_Worker_Thread.h"
#include "link/Usb_Link.h"
#include "parameters/Input_Register_Map.h"
#include "parameters/Read_Parameters_Block.h"
#include "support/Sim_Process.h"
#include "widgets/Modal_Dialogs.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTextStream>

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("USB poll benchmark against krd7-sim"));
    parser.addHelpOption();
    QCommandLineOption passes_option(QStringLiteral("passes"),
                                     QStringLiteral("poll passes to time (default 20)"),
                                     QStringLiteral("N"), QStringLiteral("20"));
    QCommandLineOption scenario_option(QStringLiteral("scenario"),
                                       QStringLiteral("scenario file of the simulator"),
                                       QStringLiteral("FILE"));
    parser.addOption(passes_option);
    parser.addOption(scenario_option);
    parser.process(app);
    const int passes = qMax(1, parser.value(passes_option).toInt());

    if (qEnvironmentVariableIsEmpty("KRD7_BIN_DIR"))
        qputenv("KRD7_BIN_DIR", QCoreApplication::applicationDirPath().toLocal8Bit());
    if (parser.isSet(scenario_option))
        qputenv("KRD7_SCENARIO", parser.value(scenario_option).toLocal8Bit());
    else if (qEnvironmentVariableIsEmpty("KRD7_SCENARIO"))
        qputenv("KRD7_SCENARIO", QByteArray(KRD7_SOURCE_DIR "/sim/scenario.txt"));

    // no person is there to answer a box: report it and go on
    Modal_Dialogs::set_responder([&out](const Modal_Request &r) {
        out << "box: " << r.title << ": " << r.text << "\n";
        out.flush();
        return false;
    });

    Sim_Process sim;
    if (!sim.start()) {
        out << "krd7-sim: " << sim.error() << "\n";
        return 1;
    }
    qputenv("KRD7_DEVICE", sim.usb_path().toLocal8Bit());

    MainWindow window;
    Read_Parameters_Block *block = window.read_parameters_block;

    // request times: runner thread start to reply delivered in the GUI thread
    QElapsedTimer clock;
    clock.start();
    std::mutex started_mutex;
    std::vector<qint64> started_ns;
    std::vector<double> request_ms;
    QObject::connect(
        window.usb_link->runner(), &QThread::started, window.usb_link->runner(),
        [&]() {
            std::lock_guard<std::mutex> lock(started_mutex);
            started_ns.push_back(clock.nsecsElapsed());
        },
        Qt::DirectConnection);
    bool timing = false;
    QObject::connect(window.usb_link->runner(), &Process_Worker_Thread::data_response, &window, [&]() {
        const qint64 now = clock.nsecsElapsed();
        std::lock_guard<std::mutex> lock(started_mutex);
        if (timing && !started_ns.empty())
            request_ms.push_back(double(now - started_ns.back()) / 1e6);
    });

    std::vector<double> pass_ms;
    qint64 last_end = -1;
    int ended = 0;
    QObject::connect(block, &Read_Parameters_Block::read_all_parameters_finish, &window, [&]() {
        const qint64 now = clock.nsecsElapsed();
        if (last_end >= 0 && int(pass_ms.size()) < passes)
            pass_ms.push_back(double(now - last_end) / 1e6);
        last_end = now;
        timing = true;  // from the first pass end on, every request belongs to a timed pass
        ++ended;
    });

    window.connection_widget->usb_page->connect_button->click();
    QDeadlineTimer deadline(qint64(passes + 5) * 60000);
    while (int(pass_ms.size()) < passes && window.usb_core->active() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    timing = false;
    window.connection_widget->usb_page->disconnect_button->click();
    QDeadlineTimer stop(60000);
    while (window.usb_core->active() && !stop.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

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
        << QString::number(median(pass_ms) - 10.0 * (requests_per_pass + 1), 'f', 1) << " ms\n";
    return 0;
}
