// Times the settings pages: the alarm-mask tab (2392 boxes) and the main window.
//
//   settings_bench [--runs N] [--scenario FILE]
//
// Prints the median over N runs of: the settings page's construction, the alarm-mask tab's
// construction, a fill of every settings form from the scenario's settings image, a fill of the
// alarm-mask tab alone, a category filter on the shown tab ("ДЗУ", then "Все"), one column
// operation ("Установить все" of a column, all rows shown) and the main window's construction
// with all its pages. Targets: each below 100 ms, the main window below 400 ms.

#include "tests/bench/Bench_Median.h"
#include "app/MainWindow.h"
#include "journal/Battery_Tests_Settings.h"
#include "settings/Accident_Masks_Widget.h"
#include "settings/Monitoring_Page.h"
#include "settings/Settings_Form_List.h"
#include "settings/Settings_Page.h"
#include "settings/Scenario_Settings.h"
#include "app/Monitoring_Pass_Input_Widget.h"
#include "journal/Battery_Tests_Page.h"
#include "parameters/Parameters_Page.h"
#include "settings/Time_Widget.h"
#include "support/Connected_Pages.h"
#include "widgets/CustomComboBox.h"
#include "widgets/Modal_Dialogs.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// milliseconds of one call, with the posted events it leaves (layouts, deferred deletes) run
double time_ms(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    QCoreApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}

}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption runs_option(QStringLiteral("runs"), QStringLiteral("runs per measure"),
                                   QStringLiteral("N"), QStringLiteral("11"));
    QCommandLineOption scenario_option(QStringLiteral("scenario"), QStringLiteral("scenario file"),
                                       QStringLiteral("FILE"));
    parser.addOption(runs_option);
    parser.addOption(scenario_option);
    parser.process(app);
    const int runs = qMax(1, parser.value(runs_option).toInt());
    const Settings_File_Image image = parser.isSet(scenario_option)
        ? Scenario_Settings::image(parser.value(scenario_option))
        : Scenario_Settings::image();
    // no box may wait for a person
    Modal_Dialogs::set_responder([](const Modal_Request &) { return true; });

    std::vector<double> page, masks, fill_all, fill_masks, filter, column, window, lock, unlock,
        lock_settings;
    for (int i = 0; i < runs; ++i) {
        std::unique_ptr<Settings_Page> settings;
        page.push_back(time_ms([&] { settings.reset(new Settings_Page); }));
        std::unique_ptr<Accident_Masks_Widget> tab;
        masks.push_back(time_ms([&] { tab.reset(new Accident_Masks_Widget); }));

        Monitoring_Page monitoring;
        Battery_Tests_Settings tests;
        const Settings_Form_List forms(*settings, monitoring, &tests);
        fill_all.push_back(time_ms([&] { forms.fill_all(image); }));

        tab->resize(1000, 700);
        tab->show();
        QCoreApplication::processEvents();
        Settings_File_Image other = image;
        for (int c = 0; c < 8; ++c)
            other.set_alarm_mask(c, QByteArray(56, char(i % 2 ? 0x55 : 0xAA)));
        fill_masks.push_back(time_ms([&] { tab->fill(other); }));
        filter.push_back(time_ms([&] {
            tab->category_box->setCurrentText(QStringLiteral("ДЗУ"));
            tab->category_box->setCurrentText(QStringLiteral("Все"));
        }) / 2);
        column.push_back(time_ms([&] { tab->set_column_buttons.at(i % 8)->click(); }));
        tab->hide();

        std::unique_ptr<MainWindow> w;
        window.push_back(time_ms([&] { w.reset(new MainWindow); }));
        // the pages locked for an operation and opened again, on a shown window
        w->show();
        QCoreApplication::processEvents();
        const QList<QWidget *> pages = connected_pages(*w);
        lock.push_back(time_ms([&] {
            for (QWidget *p : pages)
                p->setEnabled(false);
        }));
        unlock.push_back(time_ms([&] {
            for (QWidget *p : pages)
                p->setEnabled(true);
        }));
        lock_settings.push_back(time_ms([&] { w->settings_page->setEnabled(false); }));
        w->settings_page->setEnabled(true);
    }

    QTextStream out(stdout);
    out << "median of " << runs << " runs, ms (target)\n";
    out << "settings page construction   " << median(page) << " (100)\n";
    out << "alarm-mask tab construction  " << median(masks) << " (100)\n";
    out << "fill of every settings form  " << median(fill_all) << " (100)\n";
    out << "alarm-mask tab fill          " << median(fill_masks) << " (100)\n";
    out << "category filter              " << median(filter) << " (100)\n";
    out << "column operation             " << median(column) << " (100)\n";
    out << "main window construction     " << median(window) << " (400)\n";
    out << "pages locked for an operation " << median(lock) << " (20), of it the settings page "
        << median(lock_settings) << "\n";
    out << "pages opened after it        " << median(unlock) << " (20)\n";
    return 0;
}
