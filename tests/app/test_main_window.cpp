// The main window: start-up state, the connection cache across runs, navigation, the label
// animations, the exchange counter, the close confirmation and the refusal of bad addresses.

#include "app/Click_Label.h"
#include "app/Connection_Cache.h"
#include "app/Connection_Widget.h"
#include "app/MainWindow.h"
#include "app/Modbus_Connection_Widget.h"
#include "app/Monitoring_Pass_Input_Widget.h"
#include "app/SNMP_Connection_Widget.h"
#include "app/Tool_Bar_Button_With_Icon.h"
#include "journal/Battery_Tests_Page.h"
#include "journal/Battery_Tests_Settings.h"
#include "journal/Eventlog_Block.h"
#include "journal/Tests_Window.h"
#include "app/Read_Settings_Block.h"
#include "parameters/Accidents_And_Events_Widget.h"
#include "parameters/Accidents_Widget.h"
#include "parameters/Parameters_Page.h"
#include "parameters/Read_Parameters_Block.h"
#include "settings/AB_Widget.h"
#include "settings/Monitoring_Page.h"
#include "settings/Settings_Page.h"
#include "settings/Time_Widget.h"
#include "support/Box_Script.h"
#include "widgets/CustomSpinBox.h"
#include "widgets/Tool_Bar_Button.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <memory>

namespace {

// This is the style start_up_state expects on connection_type_label. The stylesheet is compared as
// an exact string, so spaces and order matter.
const QString blue_label = "QLabel{padding-left:6px; padding-top: 6px; color: blue; font: bold}";

// Returns the path of the cache file that write_cache creates and that a MainWindow writes. Tests
// open this file directly to check its bytes or to plant a broken file.
QString cache_path()
{
    return Connection_Cache::folder_path() + "/" + Connection_Cache::file_name();
}

// Writes a cache as an earlier run would. The strings are Modbus address, Modbus port, SNMP
// address and SNMP port, in that order. The ints are the SNMP version, authentication and privacy
// indices. The lists need at least four and three entries. A failed write is recorded by QVERIFY,
// but that only returns from this helper.
void write_cache(const QStringList &strings, const QList<int> &ints)
{
    Connection_Cache cache;
    cache.params = {strings[0], strings[1], strings[2], strings[3]};
    cache.snmp_version_index = ints[0];
    cache.snmp_auth_index = ints[1];
    cache.snmp_priv_index = ints[2];
    QVERIFY(cache.write(Connection_Cache::folder_path()));
}

// the navigation buttons, top to bottom, as the toolbar holds them; "|" marks a separator
QStringList nav_column(MainWindow &w)
{
    QStringList out;
    // Goes through the actions in toolbar order and tries each widget as a Tool_Bar_Button, then
    // as a Tool_Bar_Button_With_Icon, then as a QLabel. Labels get a "label:" prefix so they
    // cannot be mistaken for button captions. A widget of any other type adds nothing to the list.
    for (QAction *a : w.nav_toolbar->actions()) {
        if (a->isSeparator()) {
            out << "|";
            continue;
        }
        QWidget *item = w.nav_toolbar->widgetForAction(a);
        if (auto *b = qobject_cast<Tool_Bar_Button *>(item))
            out << b->caption->text();
        else if (auto *i = qobject_cast<Tool_Bar_Button_With_Icon *>(item))
            out << i->caption->text();
        else if (auto *l = qobject_cast<QLabel *>(item))
            out << "label:" + l->text();
    }
    return out;
}

// Maps a page-stack index to the caption of that page's button, so clicks land where a user would
// press. Any index above 6 gives the time button, which serves page 7.
QWidget *caption_of(MainWindow &w, int page)
{
    switch (page) {
    case 0: return w.connection_button->caption;
    case 1: return w.parameters_button->caption;
    case 2: return w.alarms_button->caption;
    case 3: return w.eventlog_button->caption;
    case 4: return w.battery_tests_button->caption;
    case 5: return w.settings_button->caption;
    case 6: return w.monitoring_button->caption;
    default: return w.time_button->caption;
    }
}

// background of each navigation button, top to bottom, 'A'ctive, 'N'ormal or a'L'arm
QString colours(MainWindow &w)
{
    // Builds one letter per button, eight in all. Only the first six buttons are checked for the
    // alarm colour. The monitoring and time buttons can only read 'A' or 'N'. For example,
    // "NNANNNNN" means the alarms page is current.
    QString s;
    for (Tool_Bar_Button *b : {w.connection_button, w.parameters_button, w.alarms_button,
                               w.eventlog_button, w.battery_tests_button, w.settings_button}) {
        s += b->background_color == b->active_color ? 'A'
            : b->background_color == b->alarm_color ? 'L'
                                                    : 'N';
    }
    s += w.monitoring_button->background_color == w.monitoring_button->active_color ? 'A' : 'N';
    s += w.time_button->background_color == w.time_button->active_color ? 'A' : 'N';
    return s;
}

} // namespace

class Test_Main_Window : public QObject
{
    Q_OBJECT

    // one window for the rows of a function that set up what they look at themselves
    std::unique_ptr<MainWindow> kept;
    // This is the test function the kept window was built for. A different name makes kept_window
    // build a new one.
    QByteArray kept_for;

    // Rows of one data-driven function share a window, and each new function gets a fresh one. The
    // first reset destroys the old window before the new one is built, so two windows never exist
    // at once.
    MainWindow &kept_window()
    {
        if (!kept || kept_for != QTest::currentTestFunction()) {
            kept.reset();
            kept.reset(new MainWindow);
            kept_for = QTest::currentTestFunction();
        }
        return *kept;
    }

private slots:
    // Destroys the shared window at the end of the run while the application object created by
    // QTEST_MAIN still exists.
    void cleanupTestCase() { kept.reset(); }

    // init runs before every test function and every data row. It removes both a plain file named
    // zelmor, which folder_not_creatable_still_closes leaves behind, and a folder of that name
    // with its cache. Each row therefore starts with no cache.
    void init()
    {
        const QString top = QDir::homePath() + "/zelmor";
        QFile::remove(top);
        QDir(top).removeRecursively();
    }

    void start_up_state()
    {
        // A script with no expectations. BOX_SCRIPT_CLEAN at the end then requires that start-up
        // opened no message box.
        Box_Script script;
        MainWindow w;
        QCOMPARE(w.objectName(), QStringLiteral("MainWindow"));
        QCOMPARE(w.windowTitle(), QStringLiteral("КРД-7 Контроль"));
        QCOMPARE(w.size(), QSize(1150, 720));
        QCOMPARE(w.minimumHeight(), 600);
        QVERIFY(!w.windowIcon().isNull());
        QVERIFY(!w.logo_pixmap->isNull());
        QCOMPARE(w.version_label->text(), QStringLiteral("Версия 1.4"));
        QCOMPARE(w.version_label->alignment(), Qt::AlignCenter);
        QCOMPARE(w.menuBar()->objectName(), QStringLiteral("menubar"));
        QVERIFY(w.menuBar()->actions().isEmpty());
        QCOMPARE(w.statusBar()->objectName(), QStringLiteral("statusbar"));

        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The status bar exists and has its object name, but it stays hidden once the window is
        // shown.
        QVERIFY(!w.statusBar()->isVisible());
        QCOMPARE(w.status_label->text(), QStringLiteral("Не подключен"));
        QCOMPARE(w.connection_type_label->text(), QStringLiteral("Не подключен"));
        QCOMPARE(w.connection_type_label->styleSheet(), blue_label);
        QCOMPARE(w.device_info_label->text(),
                 QStringLiteral("Серийный номер:\nВерсия ПО:\nВерсия протокола:"));
        QCOMPARE(w.exchange_counter_label->text(), QStringLiteral("000/000"));
        // The two padding strings hold exactly 15 and 2 spaces.
        QCOMPARE(w.info_pad_long, QString(15, ' '));
        QCOMPARE(w.info_pad_short, QString(2, ' '));

        // The expected column is three info labels, then buttons divided by "|". Настройки and
        // Мониторинг share one group, with no separator between them.
        QCOMPARE(nav_column(w),
                 (QStringList{"label:Не подключен", "label:000/000",
                              "label:Серийный номер:\nВерсия ПО:\nВерсия протокола:", "|",
                              "Подключение", "|", "Параметры", "|", "Аварии и события", "|",
                              "Журнал событий", "|", "Батарейные тесты", "|", "Настройки",
                              "Мониторинг", "|", "Дата и время", "|"}));
        // At start only the connection button has the active background, and no button shows an
        // alarm.
        QCOMPARE(colours(w), QStringLiteral("ANNNNNNN"));
        QCOMPARE(w.nav_toolbar->width(), 190);
        QVERIFY(!w.left_toolbar->isMovable());
        QCOMPARE(w.toolBarArea(w.left_toolbar), Qt::LeftToolBarArea);

        // page stack: index, page, enabled
        QCOMPARE(w.page_stack->count(), 8);
        QCOMPARE(w.page_stack->currentIndex(), 0);
        // Before any connection, only the connection, alarms and event log pages are enabled. The
        // other five pages are in the stack but disabled.
        const QList<QPair<QWidget *, bool>> pages = {
            {w.connection_widget, true}, {w.parameters_page, false}, {w.alarms_widget, true},
            {w.eventlog_block, true},    {w.battery_tests_page, false},
            {w.settings_page, false},    {w.monitoring_page, false},  {w.time_widget, false}};
        for (int i = 0; i < pages.size(); ++i) {
            QCOMPARE(w.page_stack->widget(i), pages[i].first);
            QCOMPARE(w.page_stack->widget(i)->isEnabled(), pages[i].second);
        }
        QCOMPARE(w.centralWidget(), static_cast<QWidget *>(w.page_stack));

        QCOMPARE(w.settings_dock->windowTitle(), QStringLiteral("Сохранение настроек контроллера"));
        QVERIFY(w.settings_dock->isHidden());
        QCOMPARE(w.settings_dock->features(), QDockWidget::NoDockWidgetFeatures);
        QCOMPARE(w.dockWidgetArea(w.settings_dock), Qt::BottomDockWidgetArea);
        QVERIFY(!w.settings_panel->isEnabled());

        // the hidden blocks and transport objects are children of the window, never shown
        QVERIFY(!w.read_settings_block->isVisible());
        QCOMPARE(w.read_settings_block->parentWidget(), &w);
        QCOMPARE(w.usb_connection->parent(), &w);
        // The poll object is a child of usb_connection, so it is destroyed with it.
        QCOMPARE(w.usb_parts.poll->parent(), w.usb_connection);
        QCOMPARE(w.snmp_test_points_readers.size(), 4);

        // None of the three indicator timers runs until something starts a connection.
        for (QTimer *t : {w.connection_indicator_timer, w.write_indicator_timer,
                          w.update_indicator_timer})
            QVERIFY(!t->isActive());
        QVERIFY(!w.offline_mode && !w.active_mode());
        QCOMPARE(w.exchange_counter_label->text(), QString("000/000"));
        QVERIFY(!w.usb_core->active());
        BOX_SCRIPT_CLEAN(script);
    }

    void connection_page_from_cache_data()
    {
        QTest::addColumn<bool>("cached");
        QTest::addColumn<QStringList>("strings");
        QTest::addColumn<QList<int>>("indices");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QList<int>>("shown_indices");
        // With no cache file, the addresses are empty, the ports show the defaults 502 and 161,
        // and all three SNMP combos start at index 0.
        QTest::newRow("cache/no cache") << false << QStringList() << QList<int>()
                                  << QStringList{"", "502", "", "161"} << QList<int>{0, 0, 0};
        // An empty port in the cache is shown as the default port. Cached addresses and indices
        // are shown unchanged.
        QTest::newRow("cache/empty ports")
            << true << QStringList{"10.1.1.1", "", "snmp.host", ""} << QList<int>{1, 2, 2}
            << QStringList{"10.1.1.1", "502", "snmp.host", "161"} << QList<int>{1, 2, 2};
        QTest::newRow("cache/own ports")
            << true << QStringList{"", "1502", "", "1161"} << QList<int>{0, 1, 0}
            << QStringList{"", "1502", "", "1161"} << QList<int>{0, 1, 0};
        // Any cached index outside its combo's range shows as 0. The stored strings are still
        // shown as written.
        QTest::newRow("cache/indices out of range")
            << true << QStringList{"a", "1", "b", "2"} << QList<int>{5, -1, 9}
            << QStringList{"a", "1", "b", "2"} << QList<int>{0, 0, 0};
        // privacy without authentication cannot be: privacy falls back to "Нет"
        QTest::newRow("cache/privacy without authentication")
            << true << QStringList{"a", "1", "b", "2"} << QList<int>{1, 0, 2}
            << QStringList{"a", "1", "b", "2"} << QList<int>{1, 0, 0};
    }

    void connection_page_from_cache()
    {
        QFETCH(bool, cached);
        QFETCH(QStringList, strings);
        QFETCH(QList<int>, indices);
        QFETCH(QStringList, fields);
        QFETCH(QList<int>, shown_indices);
        // Only cached rows write a file. init has already removed any earlier one, so the "no
        // cache" row starts with none.
        if (cached)
            write_cache(strings, indices);
        MainWindow w;
        Modbus_Connection_Widget *m = w.connection_widget->modbus_page;
        SNMP_Connection_Widget *s = w.connection_widget->snmp_page;
        // The extra parentheses keep the commas of the braced list from splitting the QCOMPARE
        // arguments.
        QCOMPARE((QStringList{m->ip_edit->text(), m->port_edit->text(), s->ip_edit->text(),
                              s->port_edit->text()}),
                 fields);
        QCOMPARE((QList<int>{s->version_combo->currentIndex(),
                             s->auth_protocol_combo->currentIndex(),
                             s->privacy_protocol_combo->currentIndex()}),
                 shown_indices);
    }

    void snmp_fields_follow_cached_version_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("auth");
        QTest::addColumn<bool>("v3_on");
        QTest::addColumn<bool>("privacy_on");
        // version 1 equals the preset: no change signal, the fields still follow it
        QTest::newRow("cache/v3, as preset") << 1 << 1 << true << true;
        // Version 3 with authentication index 0 enables the v3 fields but leaves privacy disabled.
        QTest::newRow("cache/v3, no authentication") << 1 << 0 << true << false;
        // Version index 0 turns the v3 fields off and the community fields on.
        QTest::newRow("cache/v2c") << 0 << 1 << false << false;
    }

    void snmp_fields_follow_cached_version()
    {
        QFETCH(int, version);
        QFETCH(int, auth);
        QFETCH(bool, v3_on);
        QFETCH(bool, privacy_on);
        // Privacy is cached as 0 in every row, so only version and authentication decide which
        // fields are enabled.
        write_cache({"h", "1", "h", "2"}, {version, auth, 0});
        MainWindow w;
        SNMP_Connection_Widget *s = w.connection_widget->snmp_page;
        // The static casts give the initializer list a single element type.
        for (QWidget *v3 : {static_cast<QWidget *>(s->auth_protocol_combo),
                            static_cast<QWidget *>(s->user_name_edit),
                            static_cast<QWidget *>(s->auth_password_eye),
                            static_cast<QWidget *>(s->privacy_password_eye)})
            QCOMPARE(v3->isEnabled(), v3_on);
        for (QWidget *v2 : {static_cast<QWidget *>(s->read_community_edit),
                            static_cast<QWidget *>(s->read_community_eye),
                            static_cast<QWidget *>(s->write_community_eye)})
            QCOMPARE(v2->isEnabled(), !v3_on);
        QCOMPARE(s->privacy_protocol_combo->isEnabled(), privacy_on);
    }

    void cache_written_at_exit_and_read_next_start()
    {
        {
            // The window lives only in this scope. The file is read right after it closes, so the
            // cache must be written no later than the window's destruction.
            MainWindow w;
            Modbus_Connection_Widget *m = w.connection_widget->modbus_page;
            SNMP_Connection_Widget *s = w.connection_widget->snmp_page;
            // typed but never used to connect
            m->ip_edit->setText("10.20.30.40");
            m->port_edit->setText("1502");
            s->ip_edit->setText("контроллер.local");
            s->port_edit->setText("");
            s->version_combo->setCurrentIndex(1);
            s->auth_protocol_combo->setCurrentIndex(2);
            s->privacy_protocol_combo->setCurrentIndex(2);
            s->write_community_edit->setText("secret-community");
            s->auth_password_edit->setText("secret-password");
            s->user_name_edit->setText("engineer");
        }
        QFile file(cache_path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        file.close();
        // The write community, the password and the user name must not reach the file. Each is
        // checked in UTF-8 and in a two-bytes-per-character form with a zero byte before each
        // letter.
        QVERIFY(!bytes.contains(QStringLiteral("secret").toUtf8()));
        // The explicit length keeps the embedded zero bytes; six characters take 12 bytes. Without
        // the length, the array would stop at the first zero.
        QVERIFY(!bytes.contains(QByteArray("\0s\0e\0c\0r\0e\0t", 12)));
        QVERIFY(!bytes.contains(QByteArray("\0e\0n\0g", 6)));

        Connection_Cache cache;
        // The file written at exit must read back as Complete, with every field present.
        QCOMPARE(cache.read(cache_path()), Connection_Cache::Read_Result::Complete);
        QCOMPARE(cache.params.modbus_address, QStringLiteral("10.20.30.40"));
        QCOMPARE(cache.params.modbus_port, QStringLiteral("1502"));
        QCOMPARE(cache.params.snmp_address, QStringLiteral("контроллер.local"));
        // An empty SNMP port is stored empty. The default is only filled in when the page shows
        // it, which the next window checks.
        QCOMPARE(cache.params.snmp_port, QStringLiteral(""));
        QCOMPARE((QList<int>{cache.snmp_version_index, cache.snmp_auth_index,
                             cache.snmp_priv_index}),
                 (QList<int>{1, 2, 2}));

        MainWindow next;
        QCOMPARE(next.connection_params.modbus_address, QStringLiteral("10.20.30.40"));
        QCOMPARE(next.connection_widget->snmp_page->ip_edit->text(),
                 QStringLiteral("контроллер.local"));
        // The cached empty SNMP port appears as 161 in the next window, while the address and
        // privacy index are restored as stored.
        QCOMPARE(next.connection_widget->snmp_page->port_edit->text(), QStringLiteral("161"));
        QCOMPARE(next.connection_widget->snmp_page->privacy_protocol_combo->currentIndex(), 2);
        // The write community typed in the first window is not restored.
        QVERIFY(next.connection_widget->snmp_page->write_community_edit->text().isEmpty());
    }

    void corrupt_cache_gives_defaults()
    {
        // The folder is made here so the broken file can be placed before any window exists.
        QVERIFY(QDir().mkpath(Connection_Cache::folder_path()));
        QFile file(cache_path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // These bytes do not form a valid cache. The window built next must fall back to the
        // defaults instead of failing.
        file.write(QByteArray::fromHex("7ffffff0 0031 0032"));
        file.close();
        MainWindow w;
        QCOMPARE(w.connection_widget->modbus_page->port_edit->text(), QStringLiteral("502"));
        QCOMPARE(w.connection_widget->snmp_page->version_combo->currentIndex(), 0);
    }

    void folder_not_creatable_still_closes()
    {
        // A plain file at the folder's path prevents the cache folder from being created.
        QFile blocker(QDir::homePath() + "/zelmor");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The test fails unless this exact debug line is printed while the window is destroyed.
        QTest::ignoreMessage(QtDebugMsg,
                             qPrintable("Не удалось создать папку " + Connection_Cache::folder_path()));
        {
            MainWindow w;
        }
        // The blocking file is left in place as a file, not replaced by a folder.
        QVERIFY(QFileInfo(QDir::homePath() + "/zelmor").isFile());
    }

    void close_asks_and_obeys_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("close/Да") << true;
        QTest::newRow("close/Нет") << false;
    }

    void close_asks_and_obeys()
    {
        QFETCH(bool, answer);
        Box_Script script;
        script.expect("Подтверждение", answer);
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // close() returns whether the window actually closed, which here depends on the scripted
        // answer. Visibility must follow the same answer.
        QCOMPARE(w.close(), answer);
        QCOMPARE(w.isVisible(), !answer);
        BOX_SCRIPT_CLEAN(script);
        QCOMPARE(script.seen.size(), 1);
        QCOMPARE(script.seen[0].kind, QStringLiteral("question"));
        QCOMPARE(script.seen[0].title, QStringLiteral("Подтверждение"));
        QCOMPARE(script.seen[0].text, QStringLiteral("Вы уверены, что хотите закрыть программу?"));
        // The confirmation offers exactly two buttons, in the order Да, Нет.
        QCOMPARE(script.seen[0].buttons, (QStringList{"Да", "Нет"}));
    }

    void navigation_switches_pages_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("dock");
        QTest::addColumn<QString>("colours");
        QTest::newRow("pages/Подключение") << 0 << false << "ANNNNNNN";
        QTest::newRow("pages/Параметры") << 1 << false << "NANNNNNN";
        QTest::newRow("pages/Аварии и события") << 2 << false << "NNANNNNN";
        QTest::newRow("pages/Журнал событий") << 3 << false << "NNNANNNN";
        // the settings tab of the battery tests page is current at start
        QTest::newRow("pages/Батарейные тесты") << 4 << true << "NNNNANNN";
        QTest::newRow("pages/Настройки") << 5 << true << "NNNNNANN";
        QTest::newRow("pages/Мониторинг") << 6 << true << "NNNNNNAN";
        QTest::newRow("pages/Дата и время") << 7 << false << "NNNNNNNA";
    }

    void navigation_switches_pages()
    {
        QFETCH(int, page);
        QFETCH(bool, dock);
        QFETCH(QString, colours);
        // the rows share a window: each starts on another page than its own
        MainWindow &w = kept_window();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // from another page, then the same button twice
        QTest::mouseClick(caption_of(w, page == 3 ? 2 : 3), Qt::LeftButton);
        // The second round clicks the current page's button again. It must leave the page, the
        // dock and the colours unchanged.
        for (int round = 0; round < 2; ++round) {
            QTest::mouseClick(caption_of(w, page), Qt::LeftButton);
            QCOMPARE(w.page_stack->currentIndex(), page);
            QCOMPARE(w.settings_dock->isVisible(), dock);
            // The leading :: picks the helper function, because the local QString named colours
            // hides it.
            QCOMPARE(::colours(w), colours);
        }
        // a disabled page is shown disabled
        QCOMPARE(w.page_stack->currentWidget()->isEnabled(), page == 0 || page == 2 || page == 3);
        // other mouse buttons and the monitoring picture do nothing
        QTest::mouseClick(caption_of(w, page == 1 ? 0 : 1), Qt::RightButton);
        QTest::mouseClick(w.monitoring_button->picture_label, Qt::LeftButton);
        QCOMPARE(w.page_stack->currentIndex(), page);
    }

    void monitoring_tabs_fit_the_window_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("fit/Общее") << 0;
        QTest::newRow("fit/SNMP") << 1;
    }

    void monitoring_tabs_fit_the_window()
    {
        // at the window's own size, with the settings dock beside it, a tab of "Мониторинг"
        // shows its whole width: no scrolling sideways
        QFETCH(int, tab);
        MainWindow &w = kept_window();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.size(), QSize(1150, 720));
        // Page 6 is Мониторинг. Going there shows the settings dock, which takes width from the
        // tabs.
        QTest::mouseClick(caption_of(w, 6), Qt::LeftButton);
        QVERIFY(w.settings_dock->isVisible());
        w.monitoring_page->tab_widget->setCurrentIndex(tab);
        QWidget *page = w.monitoring_page->tab_widget->currentWidget();
        // Processing events lets the layout settle for the new tab before sizes are read.
        QCoreApplication::processEvents();
        QVERIFY(page->isVisible());
        QVERIFY2(page->minimumSizeHint().width() <= page->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(page->minimumSizeHint().width())
                                .arg(page->width())));
        for (QScrollArea *area : page->findChildren<QScrollArea *>()) {
            // Every scroll area inside the tab must fit its content's minimum width into the
            // viewport, so its horizontal scroll bar stays hidden.
            const int needed = area->widget()->minimumSizeHint().width();
            QVERIFY2(needed <= area->viewport()->width(),
                     qPrintable(QStringLiteral("%1 > %2").arg(needed).arg(area->viewport()->width())));
            QVERIFY(!area->horizontalScrollBar()->isVisible());
        }
    }

    void standard_tests_fit_the_window()
    {
        // at the window's own size the four result boxes of "Стандартные батарейные тесты"
        // show whole, side by side: no scrolling sideways
        MainWindow &w = kept_window();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.size(), QSize(1150, 720));
        QTest::mouseClick(caption_of(w, 4), Qt::LeftButton);
        Battery_Tests_Page *page = w.battery_tests_page;
        // Tab 1 is expected to hold a QScrollArea around tests_window. That cast is checked below.
        page->tab_widget->setCurrentIndex(1);
        Tests_Window *tests = page->tests_window;
        // The result boxes, number labels and points buttons of every place are shown explicitly,
        // so the width is measured with all of them present.
        for (int p = 0; p < Tests_Window::places; ++p) {
            tests->result_boxes[size_t(p)]->show();
            tests->number_labels[size_t(p)]->show();
            tests->points_buttons[size_t(p)]->show();
        }
        QCoreApplication::processEvents();
        auto *area = qobject_cast<QScrollArea *>(page->tab_widget->currentWidget());
        QVERIFY(area && area->isVisible());
        QWidget *viewport = area->viewport();
        QVERIFY2(tests->minimumSizeHint().width() <= viewport->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(tests->minimumSizeHint().width())
                                .arg(viewport->width())));
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        // Index 3 is the fourth place. Its result box and points button must lie entirely inside
        // the viewport.
        for (QWidget *part : {static_cast<QWidget *>(tests->result_boxes[3]),
                              static_cast<QWidget *>(tests->points_buttons[3])}) {
            // The part's origin is mapped into viewport coordinates, so contains compares
            // rectangles in the same coordinates.
            const QRect shown(part->mapTo(viewport, QPoint(0, 0)), part->size());
            QVERIFY2(viewport->rect().contains(shown),
                     qPrintable(QStringLiteral("%1,%2 %3x%4 in %5")
                                    .arg(shown.x()).arg(shown.y()).arg(shown.width())
                                    .arg(shown.height()).arg(viewport->width())));
        }
    }

    void settings_pages_enable_dock_buttons_data()
    {
        QTest::addColumn<bool>("offline");
        QTest::addColumn<int>("page");
        QTest::newRow("dock/online settings") << false << 5;
        QTest::newRow("dock/online monitoring") << false << 6;
        QTest::newRow("dock/offline settings") << true << 5;
        QTest::newRow("dock/offline monitoring") << true << 6;
    }

    void settings_pages_enable_dock_buttons()
    {
        QFETCH(bool, offline);
        QFETCH(int, page);
        // the rows share a window, each from the connection page where a new window starts
        MainWindow &w = kept_window();
        // Going back to page 0 hides the dock, so each row opens it from hidden, as in a new
        // window.
        QTest::mouseClick(caption_of(w, 0), Qt::LeftButton);
        QVERIFY(w.settings_dock->isHidden());
        Monitoring_Pass_Input_Widget *p = w.settings_panel;
        // offline_mode is set directly, and the three buttons are disabled first. Any button found
        // enabled afterwards was enabled by the navigation click.
        w.offline_mode = offline;
        for (QPushButton *b : {p->apply_button, p->refresh_button, p->cancel_all_button})
            b->setEnabled(false);
        QTest::mouseClick(caption_of(w, page), Qt::LeftButton);
        // isEnabledTo(p) checks the button's own state and ignores that the panel itself may be
        // disabled, as it is at start. In offline mode apply and refresh stay off, while
        // cancel-all is on in both modes.
        QCOMPARE(p->apply_button->isEnabledTo(p), !offline);
        QCOMPARE(p->refresh_button->isEnabledTo(p), !offline);
        QVERIFY(p->cancel_all_button->isEnabledTo(p));
        QVERIFY(!w.settings_dock->isHidden());
    }

    void battery_tests_settings_tab_keeps_the_dock()
    {
        MainWindow w;
        Battery_Tests_Page *page = w.battery_tests_page;
        // The battery tests page starts with its settings tab active, so showing the page shows
        // the dock.
        QVERIFY(page->settings_tab_active);
        w.set_battery_tests_widget_to_central();
        QVERIFY(!w.settings_dock->isHidden());

        // another tab hides the dock, also after leaving and coming back
        emit page->tab_widget->currentChanged(1);
        QVERIFY(!page->settings_tab_active);
        QVERIFY(w.settings_dock->isHidden());
        w.set_parameters_page_to_central();
        w.set_battery_tests_widget_to_central();
        QVERIFY(w.settings_dock->isHidden());

        // the settings tab shows it again, with the buttons per mode
        w.settings_panel->apply_button->setEnabled(false);
        w.settings_panel->cancel_all_button->setEnabled(false);
        w.offline_mode = true;
        emit page->tab_widget->currentChanged(0);
        QVERIFY(page->settings_tab_active);
        QVERIFY(!w.settings_dock->isHidden());
        QVERIFY(!w.settings_panel->apply_button->isEnabledTo(w.settings_panel));
        QVERIFY(w.settings_panel->cancel_all_button->isEnabledTo(w.settings_panel));
        w.set_parameters_page_to_central();
        QVERIFY(w.settings_dock->isHidden());
        w.set_battery_tests_widget_to_central();
        QVERIFY(!w.settings_dock->isHidden());
    }

    void alarms_button_shows_alarms()
    {
        MainWindow w;
        Tool_Bar_Button *b = w.alarms_button;
        QTableWidget *table = w.alarms_widget->accidents_widget->table;

        // Rows in the accident table count as alarms. Leaving for another page gives the alarms
        // button the alarm background with black text.
        table->setRowCount(2); // alarms present
        w.set_parameters_page_to_central();
        QCOMPARE(b->background_color, b->alarm_color);
        QCOMPARE(b->text_color, QStringLiteral("black"));
        // On the alarms page itself the button is active, and red text tells that alarms exist.
        w.set_accidents_and_events_widget_to_central();
        QCOMPARE(b->background_color, b->active_color);
        QCOMPARE(b->text_color, QStringLiteral("red"));
        QVERIFY(b->caption->styleSheet().contains("color: red;"));

        // The table is emptied while the alarms page is shown. The switch to the time page then
        // restores the normal background and black text.
        table->setRowCount(0); // alarms gone while shown: the next switch away clears it
        w.set_time_widget_to_central();
        QCOMPARE(b->background_color, b->normal_color);
        QCOMPARE(b->text_color, QStringLiteral("black"));

        // an alarm background set by the alarm tables is kept on other pages
        b->set_alarm_color();
        w.set_eventlog_widget_to_central();
        QCOMPARE(b->background_color, b->alarm_color);
        w.set_accidents_and_events_widget_to_central();
        QCOMPARE(b->text_color, QStringLiteral("red"));
    }

    void element_count_reaches_battery_test_form()
    {
        MainWindow w;
        Battery_Tests_Settings *form = w.battery_tests_page->settings_widget;
        QSignalSpy spy(form, &Battery_Tests_Settings::two_v_elements_update);
        // Changing the element count on the settings page must reach the battery test form at
        // once. It must store 24 and emit two_v_elements_update exactly once.
        w.settings_page->ab_widget->element_count_spin->setValue(24);
        QCOMPARE(form->two_v_element_count, quint16(24));
        QCOMPARE(spy.count(), 1);
    }

    void exchange_counter_data()
    {
        QTest::addColumn<int>("sent");
        QTest::addColumn<int>("received");
        QTest::addColumn<QString>("text");
        QTest::newRow("counter/zero") << 0 << 0 << "000/000";
        QTest::newRow("counter/7/12") << 7 << 12 << "007/012";
        QTest::newRow("counter/99/100") << 99 << 100 << "099/100";
        // Each count is padded to at least three digits, so 1234 prints all four digits and 5
        // becomes 005.
        QTest::newRow("counter/1234/5") << 1234 << 5 << "1234/005";
    }

    void exchange_counter()
    {
        QFETCH(int, sent);
        QFETCH(int, received);
        QFETCH(QString, text);
        MainWindow w;
        // The label is compared with no wait, so each counted request and reply must update its
        // text at once.
        for (int i = 0; i < sent; ++i)
            w.link_status->count_request();
        for (int i = 0; i < received; ++i)
            w.link_status->count_reply();
        QCOMPARE(w.exchange_counter_label->text(), text);
    }

    void label_animations_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // The load animation adds one dot per tick up to three. After three dots it returns to the
        // bare word.
        QTest::newRow("animation/load 0") << "load" << "Подключение" << "Подключение.";
        QTest::newRow("animation/load 1") << "load" << "Подключение." << "Подключение..";
        QTest::newRow("animation/load 2") << "load" << "Подключение.." << "Подключение...";
        QTest::newRow("animation/load 3") << "load" << "Подключение..." << "Подключение";
        // Texts outside the load cycle, such as a connection type, stay as they are.
        QTest::newRow("animation/load frozen") << "load" << "USB" << "USB";
        // The write animation starts from any of the three connection types with one dot. It then
        // cycles like load.
        QTest::newRow("animation/write from USB") << "write" << "USB" << "Запись.";
        QTest::newRow("animation/write from Modbus") << "write" << "Modbus TCP" << "Запись.";
        QTest::newRow("animation/write from SNMP") << "write" << "SNMP" << "Запись.";
        QTest::newRow("animation/write 0") << "write" << "Запись" << "Запись.";
        QTest::newRow("animation/write 1") << "write" << "Запись." << "Запись..";
        QTest::newRow("animation/write 2") << "write" << "Запись.." << "Запись...";
        QTest::newRow("animation/write 3") << "write" << "Запись..." << "Запись";
        QTest::newRow("animation/write frozen") << "write" << "Нет соединения" << "Нет соединения";
        // The connection type must match exactly, so lower-case "usb" is left unchanged.
        QTest::newRow("animation/write case") << "write" << "usb" << "usb";
        QTest::newRow("animation/update from USB") << "update" << "USB" << "Обновление.";
        QTest::newRow("animation/update 0") << "update" << "Обновление" << "Обновление.";
        QTest::newRow("animation/update 3") << "update" << "Обновление..." << "Обновление";
        // The update animation leaves a write frame untouched. Each animation only replaces the
        // texts it knows.
        QTest::newRow("animation/update frozen") << "update" << "Запись." << "Запись.";
    }

    void label_animations()
    {
        QFETCH(QString, kind);
        QFETCH(QString, from);
        QFETCH(QString, to);
        // the rows share a window: each sets the label's text and style itself
        MainWindow &w = kept_window();
        w.connection_type_label->setText(from);
        w.connection_type_label->setStyleSheet("QLabel{color: green}");
        if (kind == "load")
            w.connection_indicator_load_lbl_slot();
        else if (kind == "write")
            w.connection_indicator_write_lbl_slot();
        else
            w.connection_indicator_update_lbl_slot();
        QCOMPARE(w.connection_type_label->text(), to);
        // The animations change only the text. The style set above must survive unchanged.
        QCOMPARE(w.connection_type_label->styleSheet(), QStringLiteral("QLabel{color: green}"));
    }

    void indicator_timers_drive_the_label()
    {
        MainWindow w;
        w.connection_type_label->setText("USB");
        w.write_indicator_timer->start(5);
        // With a 5 ms timer, the first tick turns USB into Запись. and the second into Запись.. .
        // QTRY_COMPARE polls until it sees that text or times out.
        QTRY_COMPARE(w.connection_type_label->text(), QStringLiteral("Запись.."));
        w.write_indicator_timer->stop();
        w.connection_type_label->setText("Подключение");
        w.connection_indicator_timer->start(5);
        // From the bare Подключение, two ticks give two dots.
        QTRY_COMPARE(w.connection_type_label->text(), QStringLiteral("Подключение.."));
        w.connection_indicator_timer->stop();
        w.connection_type_label->setText("SNMP");
        w.update_indicator_timer->start(5);
        // From SNMP, the first update tick gives Обновление. with one dot.
        QTRY_COMPARE(w.connection_type_label->text(), QStringLiteral("Обновление."));
    }

    void bad_address_or_port_refused_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("port");
        // An empty names value means the input is accepted. Otherwise it is a word the error text
        // must contain.
        QTest::addColumn<QString>("names");   // empty: accepted
        QTest::addColumn<QString>("port_after");
        QTest::newRow("address/modbus ok") << "modbus" << "192.168.0.5" << "502" << "" << "502";
        // An empty port is accepted and then shown as the default, 502 for Modbus and 161 for
        // SNMP.
        QTest::newRow("address/modbus empty port") << "modbus" << "plc.local" << "" << "" << "502";
        QTest::newRow("address/modbus empty address") << "modbus" << "" << "502" << "IP-адрес" << "502";
        // An address starting with a dash is refused, like an option on a command line.
        QTest::newRow("address/modbus dash") << "modbus" << "-h" << "502" << "IP-адрес" << "502";
        // Port 0 and port 70000 are refused, and the refused text stays in the field as typed.
        QTest::newRow("address/modbus port 0") << "modbus" << "10.0.0.1" << "0" << "Порт" << "0";
        QTest::newRow("address/modbus port 70000") << "modbus" << "10.0.0.1" << "70000" << "Порт"
                                           << "70000";
        QTest::newRow("address/snmp ok") << "snmp" << "10.0.0.1" << "1161" << "" << "1161";
        QTest::newRow("address/snmp empty port") << "snmp" << "10.0.0.1" << "" << "" << "161";
        QTest::newRow("address/snmp option") << "snmp" << "-c public" << "161" << "IP-адрес" << "161";
        // An address containing a blank is refused.
        QTest::newRow("address/snmp blank") << "snmp" << "10.0.0.1 x" << "161" << "IP-адрес" << "161";
        QTest::newRow("address/snmp port letters") << "snmp" << "10.0.0.1" << "16a" << "Порт" << "16a";
    }

    void bad_address_or_port_refused()
    {
        QFETCH(QString, mode);
        QFETCH(QString, address);
        QFETCH(QString, port);
        QFETCH(QString, names);
        QFETCH(QString, port_after);
        Box_Script script;
        // An Ошибка box is expected only for refused rows. Accepted rows must open no box at all.
        if (!names.isEmpty())
            script.expect("Ошибка");
        MainWindow w;
        w.show();
        QLineEdit *ip = nullptr;
        QLineEdit *port_edit = nullptr;
        QPushButton *connect = nullptr;
        if (mode == "modbus") {
            ip = w.connection_widget->modbus_page->ip_edit;
            port_edit = w.connection_widget->modbus_page->port_edit;
            connect = w.connection_widget->modbus_page->connect_button;
        } else {
            // The SNMP radio button switches the connection page to its SNMP fields, whose edits
            // and button are then used.
            w.connection_widget->snmp_radio->click();
            ip = w.connection_widget->snmp_page->ip_edit;
            port_edit = w.connection_widget->snmp_page->port_edit;
            connect = w.connection_widget->snmp_page->connect_button;
        }
        ip->setText(address);
        port_edit->setText(port);
        QTest::mouseClick(connect, Qt::LeftButton);

        BOX_SCRIPT_CLEAN(script);
        // Zero pending means every expected box was actually shown.
        QCOMPARE(script.pending(), 0);
        if (!names.isEmpty()) {
            QCOMPARE(script.seen.size(), 1);
            QCOMPARE(script.seen[0].kind, QStringLiteral("critical"));
            // The field name is searched without regard to case, and the whole box text is printed
            // if the check fails.
            QVERIFY2(script.seen[0].text.contains(names, Qt::CaseInsensitive),
                     qPrintable(script.seen[0].text));
            // nothing connects
            QCOMPARE(w.connection_type_label->text(), QStringLiteral("Не подключен"));
            QVERIFY(!w.connection_indicator_timer->isActive());
            QVERIFY(connect->isEnabled());
        } else {
            QVERIFY(script.seen.isEmpty());
        }
        // A refused port stays as typed, while an accepted empty port is replaced by its default.
        // The address is never altered.
        QCOMPARE(port_edit->text(), port_after);
        QCOMPARE(ip->text(), address);
    }
};

QTEST_MAIN(Test_Main_Window)
#include "test_main_window.moc"
