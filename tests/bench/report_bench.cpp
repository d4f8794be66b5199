// Times the PDF settings report for a main window that shows the scenario's settings.
//
//   report_bench [--runs N] [--scenario FILE] [--out FILE.pdf]
//
// Prints the median over N runs of: building the report's rich text from the pages, printing it
// into a PDF, both with the file written, and the export's job (printed and written on a worker
// thread, started when the path is known, the worst case) with the longest stall of the GUI
// thread's event loop meanwhile. Target: the whole below 300 ms, the stall below 100 ms. --out
// keeps the last PDF for a look at its pages.

#include "tests/bench/Bench_Median.h"
#include "app/MainWindow.h"
#include "journal/Battery_Tests_Page.h"
#include "app/Read_Settings_Block.h"
#include "reports/Settings_Report.h"
#include "reports/Settings_Report_Job.h"
#include "settings/Scenario_Settings.h"
#include "widgets/Modal_Dialogs.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

double time_ms(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption runs_option(QStringLiteral("runs"), QStringLiteral("runs per measure"),
                                   QStringLiteral("N"), QStringLiteral("11"));
    QCommandLineOption scenario_option(QStringLiteral("scenario"), QStringLiteral("scenario file"),
                                       QStringLiteral("FILE"));
    QCommandLineOption out_option(QStringLiteral("out"), QStringLiteral("keep the PDF here"),
                                  QStringLiteral("FILE"));
    parser.addOption(runs_option);
    parser.addOption(scenario_option);
    parser.addOption(out_option);
    parser.process(app);
    const int runs = qMax(1, parser.value(runs_option).toInt());
    Modal_Dialogs::set_responder([](const Modal_Request &) { return true; });

    MainWindow w;
    w.read_settings_block->settings_image = parser.isSet(scenario_option)
        ? Scenario_Settings::image(parser.value(scenario_option))
        : Scenario_Settings::image();
    w.read_settings_block->fill_all_widgets();
    QTemporaryDir dir;
    const QString path = parser.isSet(out_option) ? parser.value(out_option) : dir.filePath(QStringLiteral("r.pdf"));

    std::vector<double> text_times, print_times, whole_times;
    QString text;
    QByteArray pdf;
    bool written = true;
    for (int i = 0; i < runs; ++i) {
        text_times.push_back(time_ms([&] {
            text = Settings_Report::rich_text(*w.settings_page, *w.monitoring_page,
                                              *w.battery_tests_page->settings_widget);
        }));
        print_times.push_back(time_ms([&] { pdf = Settings_Report::pdf(text); }));
        whole_times.push_back(time_ms([&] {
            written = Settings_Report::write_pdf(Settings_Report::rich_text(*w.settings_page, *w.monitoring_page,
                                                                            *w.battery_tests_page->settings_widget),
                                                 path) && written;
        }));
    }

    // the export's job, with a 5 ms timer on the GUI thread
    std::vector<double> job_times, stalls;
    QElapsedTimer tick_clock;
    qint64 last_tick = 0;
    double stall = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&]() {
        const qint64 now = tick_clock.nsecsElapsed();
        stall = std::max(stall, double(now - last_tick) / 1e6 - 5);
        last_tick = now;
    });
    for (int i = 0; i < runs; ++i) {
        stall = 0;
        tick_clock.start();
        last_tick = 0;
        ticker.start(5);
        job_times.push_back(time_ms([&] {
            const QString report = Settings_Report::rich_text(*w.settings_page, *w.monitoring_page,
                                                              *w.battery_tests_page->settings_widget);
            Settings_Report_Job job(report);
            written = job.write(report, path) && written;
        }));
        ticker.stop();
        stall = std::max(stall, double(tick_clock.nsecsElapsed() - last_tick) / 1e6 - 5);
        stalls.push_back(stall);
    }

    QTextStream out(stdout);
    out << "median of " << runs << " runs, ms (target)\n";
    out << "rich text from the pages     " << median(text_times) << "\n";
    out << "print into a PDF             " << median(print_times) << " (" << pdf.size() << " bytes)\n";
    out << "text, PDF and file written   " << median(whole_times) << " (300)\n";
    out << "the same on a worker thread  " << median(job_times) << " (300), longest stall "
        << median(stalls) << " (100)\n";
    if (!written)
        out << "the PDF could not be written to " << path << "\n";
    return written ? 0 : 1;
}
