// Times the PDF settings report for a main window that shows the scenario's settings.
//
//   report_bench [--runs N] [--scenario FILE] [--out FILE.pdf]
//
// Prints the median over N runs of: building the report's rich text from the pages, printing it
// into a PDF and both with the file written. Target: the whole below 300 ms. --out keeps the
// last PDF for a look at its pages.

#include "tests/bench/Bench_Median.h"
#include "app/MainWindow.h"
#include "journal/Battery_Tests_Page.h"
#include "link/Read_Settings_Block.h"
#include "reports/Settings_Report.h"
#include "settings/Scenario_Settings.h"
#include "widgets/Modal_Dialogs.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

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

    QTextStream out(stdout);
    out << "median of " << runs << " runs, ms (target)\n";
    out << "rich text from the pages     " << median(text_times) << "\n";
    out << "print into a PDF             " << median(print_times) << " (" << pdf.size() << " bytes)\n";
    out << "text, PDF and file written   " << median(whole_times) << " (300)\n";
    if (!written)
        out << "the PDF could not be written to " << path << "\n";
    return written ? 0 : 1;
}
