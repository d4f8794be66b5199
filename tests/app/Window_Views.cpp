/*
 * Puts the main window in a fixed state for view-by-view tests and steps through every view it can
 * show. The constructor shows and sizes the window, then fills its settings forms from a scenario
 * image, its live values from the scenario's registers, and both test journals with four made-up
 * tests. for_each_view walks the window's page stack and, on each page, every tab widget and stack
 * under it, bringing each sub-page forward and letting events run before calling the visitor with
 * a readable name. Small helpers hide whether a switcher is a tab widget or a plain stack.
 */
#include "Window_Views.h"

#include "settings/Scenario_Settings.h"

#include "journal/Battery_Tests_Page.h"
#include "journal/Short_Tests_Window.h"
#include "journal/Tests_Window.h"
#include "app/Read_Settings_Block.h"
#include "parameters/Live_Values_Model.h"
#include "parameters/Poll_Block_Table.h"
#include "sim/Controller_Data.h"
#include "sim/Scenario_Loader.h"

#include <QApplication>
#include <QStackedWidget>
#include <QTabWidget>
#include <QtTest>

namespace {

// the tab widgets and stacks of a page that the engineer switches, outermost first
QList<QWidget *> switchers(QWidget *page)
{
    QList<QWidget *> found;
    // findChildren lists parents before their children, which gives the outermost-first order; a
    // stack inside a tab widget is left out because the tab widget switches it.
    for (QWidget *w : page->findChildren<QWidget *>()) {
        if (qobject_cast<QTabWidget *>(w))
            found << w;
        else if (qobject_cast<QStackedWidget *>(w) && !qobject_cast<QTabWidget *>(w->parentWidget()))
            found << w;
    }
    return found;
}

int count_of(QWidget *switcher)
{
    if (auto *tabs = qobject_cast<QTabWidget *>(switcher))
        return tabs->count();
    // Anything other than a tab widget is taken as a stack, since switchers returns only these two
    // kinds.
    return static_cast<QStackedWidget *>(switcher)->count();
}

QWidget *page_of(QWidget *switcher, int i)
{
    if (auto *tabs = qobject_cast<QTabWidget *>(switcher))
        return tabs->widget(i);
    return static_cast<QStackedWidget *>(switcher)->widget(i);
}

void show_page(QWidget *switcher, QWidget *page)
{
    if (auto *tabs = qobject_cast<QTabWidget *>(switcher))
        tabs->setCurrentWidget(page);
    else
        static_cast<QStackedWidget *>(switcher)->setCurrentWidget(page);
}

QString caption(QWidget *switcher, int i)
{
    if (auto *tabs = qobject_cast<QTabWidget *>(switcher))
        return tabs->tabText(i);
    // A plain stack has no captions, so its pages are named by 1-based position: index 0 gives
    // "1".
    return QString::number(i + 1);
}

// makes w visible by bringing forward every tab and stack page that holds it
void bring_forward(QWidget *w, QWidget *top)
{
    // Climbs from w up to top, and at each stack on the way makes the child on this path current;
    // a stack inside a tab widget is switched through the tab widget so its tab bar follows.
    for (QWidget *child = w, *parent = w->parentWidget(); parent && child != top;
         child = parent, parent = parent->parentWidget()) {
        if (auto *stack = qobject_cast<QStackedWidget *>(parent)) {
            if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
                tabs->setCurrentWidget(child);
            else
                stack->setCurrentWidget(child);
        }
    }
}

// the scenario's live registers through the window's own model, as one poll pass gives them
void take_live_values(Live_Values_Model *model)
{
    Controller_Data data;
    QString error;
    // KRD7_SCENARIO chooses another scenario file; otherwise the one in the source tree is used.
    QString path = qEnvironmentVariable("KRD7_SCENARIO");
    if (path.isEmpty())
        path = QStringLiteral(KRD7_SOURCE_DIR "/sim/scenario.txt");
    // On a failed load QVERIFY2 records the failure and returns from this function, so no block
    // reaches the model.
    QVERIFY2(Scenario_Loader::load_file(path, &data, &error), qPrintable(error));
    const QVector<Poll_Block> &blocks = Poll_Block_Table::blocks();
    for (int i = 0; i < blocks.size(); ++i) {
        QByteArray bytes;
        // Each register becomes two bytes, high byte first: 0x1234 gives 0x12 then 0x34.
        for (int r = 0; r < blocks.at(i).block.count; ++r) {
            const quint16 word = data.input.value(blocks.at(i).block.start + r);
            bytes.append(char(word >> 8));
            bytes.append(char(word & 0xFF));
        }
        model->take_block(blocks.at(i).key, bytes);
    }
}

// four stored tests of a kind, the newest last, each with its own result
Test_Summary_List four_tests(Test_Files::Kind kind)
{
    Test_Summary_List list;
    list.kind = kind;
    list.newest_slot = 1;
    // Places count down as i grows, so the last summary has place 0 and the latest end time, one
    // day (86400 s) after the one before; result_code equals i, so every result differs.
    for (int i = 0; i < Test_Files::shown_tests; ++i) {
        Test_Summary s;
        s.place = Test_Files::shown_tests - 1 - i;
        s.file = Test_Files::file_of_place(kind, 1, s.place);
        s.record.end_time = 1700000000 + i * 86400;
        s.record.duration = 36000;
        s.record.capacity = 1234567;
        s.record.end_voltage = 4410;
        s.record.end_temperature = 235;
        s.record.mean_current = 2000;
        s.record.rated_capacity = 200;
        s.record.result_code = qint16(i);
        list.summaries.append(s);
    }
    return list;
}

const QStringList page_names{"Подключение", "Параметры", "Аварии и события", "Журнал событий",
                             "Батарейные тесты", "Настройки", "Мониторинг", "Дата и время"};

}

Window_Views::Window_Views()
{
    // Shown, resized to a fixed 1150x720 and waited on until exposed, so later checks see real
    // geometry.
    window.show();
    window.resize(1150, 720);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.local_connection_slot();
    window.read_settings_block->settings_image = Scenario_Settings::image();
    // The settings image must be set first; fill_all_widgets then spreads it into the forms.
    window.read_settings_block->fill_all_widgets();
    take_live_values(window.live_values);
    window.battery_tests_page->tests_window->show_tests(four_tests(Test_Files::Kind::Standard));
    window.battery_tests_page->short_tests_window->show_tests(four_tests(Test_Files::Kind::Short));
}

void Window_Views::for_each_view(const std::function<void(const QString &)> &visit)
{
    for (int p = 0; p < window.page_stack->count(); ++p) {
        QWidget *page = window.page_stack->widget(p);
        // The page is made current before its switchers are worked, so their widgets are visible
        // when the visitor runs.
        window.page_stack->setCurrentIndex(p);
        const QList<QWidget *> inner = switchers(page);
        if (inner.isEmpty()) {
            // Pending layout and paint events run so geometry is current before the visit.
            QApplication::processEvents();
            visit(page_names.value(p));
            continue;
        }
        for (QWidget *switcher : inner) {
            // Nested switchers are brought forward through their parents first, since one inside
            // another tab's page would stay hidden.
            bring_forward(switcher, page);
            for (int i = 0; i < count_of(switcher); ++i) {
                show_page(switcher, page_of(switcher, i));
                QApplication::processEvents();
                visit(page_names.value(p) + QStringLiteral(" / ") + caption(switcher, i));
            }
            // Returns to the first sub-page so later switchers on the page start from a known
            // view.
            show_page(switcher, page_of(switcher, 0));
        }
    }
    // The window is left on its first page.
    window.page_stack->setCurrentIndex(0);
}
