// Every text of the window readable at the default size: each page and tab rendered offscreen,
// nothing narrower than its text and nothing cut off where the page does not scroll.
// With KRD7_PAGE_SHOTS naming a folder, each view is also saved there as a PNG.

#include "Cut_Texts.h"
#include "Window_Views.h"

#include "app/Font_Setup.h"
#include "settings/Accident_Masks_Widget.h"
#include "settings/Settings_Page.h"
#include "widgets/CustomComboBox.h"

#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QtTest>

class Test_Page_Texts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Font_Setup::install();
    }

    void every_text_readable_at_the_default_size()
    {
        Window_Views views;
        QCOMPARE(views.window.size(), QSize(1150, 720));
        const QString shots = qEnvironmentVariable("KRD7_PAGE_SHOTS");
        QStringList found;
        int n = 0;
        views.for_each_view([&](const QString &name) {
            if (!shots.isEmpty()) {
                QDir().mkpath(shots);
                QString file = name;
                file.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char(' '), QLatin1Char('_'));
                views.window.grab().save(shots + QStringLiteral("/%1-%2.png").arg(++n, 2, 10, QLatin1Char('0')).arg(file));
            }
            // a page wider or taller than the window scrolls; it never makes the window grow
            if (views.window.size() != QSize(1150, 720))
                found << name + QStringLiteral(": the window grew to %1x%2")
                                    .arg(views.window.width()).arg(views.window.height());
            for (const QString &cut : Cut_Texts::of(&views.window))
                found << name + QStringLiteral(": ") + cut;
        });
        found.removeDuplicates();
        for (const QString &line : qAsConst(found))
            qWarning("%s", qPrintable(line));
        QVERIFY2(found.isEmpty(), "texts cut, listed above");
    }

    // the alarm-mask table ends after the relay columns shown: up to four relays it fits the
    // window at its default size, with six it scrolls as far as the last column and no further
    void alarm_mask_table_as_wide_as_its_shown_columns_data()
    {
        QTest::addColumn<int>("relays");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("none") << 0 << false;
        QTest::newRow("two") << 2 << false;
        QTest::newRow("four") << 4 << false;
        QTest::newRow("six") << 6 << true;
    }

    void alarm_mask_table_as_wide_as_its_shown_columns()
    {
        QFETCH(int, relays);
        QFETCH(bool, scrolls);
        Window_Views views;
        MainWindow &w = views.window;
        Accident_Masks_Widget *masks = w.settings_page->events_widget;
        w.page_stack->setCurrentWidget(w.settings_page);
        w.settings_page->tab_widget->setCurrentWidget(masks);
        masks->relay_count_box->setCurrentIndex(relays);
        QApplication::processEvents();
        QScrollBar *across = masks->table_area->horizontalScrollBar();
        QCOMPARE(across->maximum() > 0, scrolls);
        // the last shown column's button, scrolled to the end, lies whole in the view
        across->setValue(across->maximum());
        QApplication::processEvents();
        QPushButton *last = masks->set_column_buttons.at(1 + relays);
        const QRect seen(last->mapTo(masks->table_area->viewport(), QPoint(0, 0)), last->size());
        QVERIFY(masks->table_area->viewport()->rect().contains(seen));
        if (scrolls)
            QVERIFY2(masks->table_area->viewport()->width() - seen.right() < last->width(),
                     "scrolls past the last column shown");
        QVERIFY(Cut_Texts::of(&w).isEmpty());
    }
};

QTEST_MAIN(Test_Page_Texts)
#include "test_page_texts.moc"
