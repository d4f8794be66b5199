// The SNMP connection mode end to end: the real main window, the real net-snmp tools against
// krd7-sim's agent, v2c and v3. Connect from the SNMP page, the settings read (every tab as a
// USB read fills it, the editors of objects the agent lacks disabled), the masks, the poll into
// every live page as a USB session of the same controller shows it, the tables and the clock;
// the page locked while connected; what the mode cannot do yet stays disabled; "Отключиться" at
// once; an agent that is silent, stopped or cut short mid-run: told once, in bounded time, the
// pages keeping what they showed.

#include "app/Connection_Widget.h"
#include "app/MainWindow.h"
#include "app/Monitoring_Pass_Input_Widget.h"
#include "app/SNMP_Connection_Widget.h"
#include "app/USB_Connection_Widget.h"
#include "journal/Battery_Tests_Page.h"
#include "journal/Battery_Tests_Settings.h"
#include "journal/Eventlog_Block.h"
#include "journal/Short_Tests_Window.h"
#include "journal/Tests_Window.h"
#include "link/Device_Settings.h"
#include "link/Event_Mask_Table.h"
#include "link/Mode_Policy.h"
#include "link/Settings_File_Image.h"
#include "link/Settings_Model.h"
#include "app/Write_Settings_Block.h"
#include "parameters/Accidents_And_Events_Widget.h"
#include "parameters/Accidents_Widget.h"
#include "parameters/Custom_Check_Box.h"
#include "parameters/DZU_Tab.h"
#include "parameters/General_Parameters_Tab.h"
#include "parameters/Live_Values_Model.h"
#include "parameters/Parameters_Page.h"
#include "parameters/Poll_Block_Table.h"
#include "parameters/Rele_Widget.h"
#include "settings/AB_Widget.h"
#include "settings/Accident_Masks_Widget.h"
#include "settings/DZU_Widget.h"
#include "settings/Dry_Contacts_Widget.h"
#include "settings/General_Monitoring.h"
#include "settings/General_Settings_Widget.h"
#include "settings/Load_Widget.h"
#include "settings/Monitoring_Page.h"
#include "settings/Network_Widget.h"
#include "settings/SNMP_Monitoring_Widget.h"
#include "settings/Settings_Page.h"
#include "settings/Time_Widget.h"
#include "snmp/Snmp_Settings_Decoder.h"
#include "snmp/Snmp_Transport.h"
#include "snmp/Snmp_Walk_Chain.h"
#include "support/Box_Script.h"
#include "support/Sim_Process.h"
#include "support/Wait_Until.h"
#include "tests/snmp/Snmp_Scenario.h"
#include "widgets/CustomComboBox.h"
#include "widgets/CustomDoubleSpinBox.h"
#include "widgets/CustomSpinBox.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

namespace {

using Teardown = Connection_Mode_Core::Teardown;

const QString no_answer_title = QStringLiteral("Ошибка подключения");
const QString no_answer_text =
    QStringLiteral("Контроллер не отвечает\nПроверьте подключение и данные аутентификации");
const QString red_bold = "QLabel{padding-left:6px; padding-top: 6px; color: red; font: bold}";
const QString green_bold = "QLabel{padding-left:6px; padding-top: 6px; color: green; font: bold}";
const QString scenario_device_info = "Серийный номер:     70412\nВерсия ПО:" + QString(15, ' ')
                                     + "2.1.1.3\nВерсия протокола:  6.12";

// what a page shows, widget by widget in tree order: texts, styles, states and table cells
QStringList view_of(QWidget *root)
{
    QStringList view;
    const auto seen = [root](QWidget *w) { return w->isVisibleTo(root) ? "" : " (hidden)"; };
    for (QWidget *w : root->findChildren<QWidget *>()) {
        const QString at = QString::fromLatin1(w->metaObject()->className());
        if (auto *label = qobject_cast<QLabel *>(w))
            view << at + ": " + label->text() + " | " + label->styleSheet() + seen(w);
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            view << at + ": " + button->text() + (button->isChecked() ? " [x]" : " [ ]")
                        + " | " + button->styleSheet() + seen(w);
        else if (auto *bar = qobject_cast<QProgressBar *>(w))
            view << at + ": " + QString::number(bar->value()) + seen(w);
        else if (auto *table = qobject_cast<QTableWidget *>(w)) {
            view << at + QStringLiteral(": %1 rows").arg(table->rowCount()) + seen(w);
            for (int r = 0; r < table->rowCount(); ++r)
                for (int c = 0; c < table->columnCount(); ++c)
                    if (QTableWidgetItem *item = table->item(r, c))
                        view << QStringLiteral("  %1,%2: ").arg(r).arg(c) + item->text()
                                    + (table->isColumnHidden(c) || table->isRowHidden(r)
                                           ? " (hidden)" : "");
        }
    }
    return view;
}

// the same, with the controller clock's running text replaced by a placeholder
QStringList view_without_clock(QWidget *root)
{
    QStringList view = view_of(root);
    for (QString &line : view)
        if (line.startsWith(QLatin1String("QLabel: ")) && line.contains(QLatin1String(" | "))
            && QDateTime::fromString(line.mid(8, 19), QStringLiteral("dd.MM.yyyy hh:mm:ss")).isValid())
            line = QStringLiteral("QLabel: (the clock)");
    return view;
}

// disabled by its own flag, not only through a disabled parent
bool disabled_itself(const QWidget *w)
{
    return w->testAttribute(Qt::WA_ForceDisabled);
}

// the lines of a that b does not have, and the other way round
QString difference(const QStringList &a, const QStringList &b)
{
    QStringList lines;
    for (int i = 0; i < qMax(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i))
            lines << QStringLiteral("%1: %2\n   %3").arg(i).arg(a.value(i), b.value(i));
    return lines.mid(0, 20).join('\n');
}

// the active events of one column of the alarm page
QSet<QString> column_texts(QTableWidget *table, int column)
{
    QSet<QString> texts;
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, column) && !table->item(r, column)->text().isEmpty())
            texts.insert(table->item(r, column)->text());
    return texts;
}

// the SNMP clock and passes at a test's pace: every tool run costs the machine a process, and
// only the rows that look at the pace keep the program's own
void test_pace(MainWindow &w)
{
    // the steps of a chain back to back: no row looks at them
    w.snmp_connection->set_step_gap(1);
    w.snmp_transport->set_step_gap(1);
    w.snmp_transport->clock_gap_ms = 1000;
    w.snmp_connection->core->timing.pass_gap_ms = 50;
}

bool any_page_enabled(MainWindow &w)
{
    for (QWidget *page : {static_cast<QWidget *>(w.parameters_page),
                          static_cast<QWidget *>(w.battery_tests_page),
                          static_cast<QWidget *>(w.settings_page),
                          static_cast<QWidget *>(w.monitoring_page),
                          static_cast<QWidget *>(w.settings_panel),
                          static_cast<QWidget *>(w.time_widget)})
        if (page->isEnabled())
            return true;
    return false;
}

} // namespace

class Test_Snmp_Window : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void pages_show_what_usb_shows_data();
    void pages_show_what_usb_shows();
    void objects_the_agent_lacks_are_disabled();
    void page_locked_while_connected_and_reads_only();
    void disconnect_at_once();
    void agent_lost_told_once_in_bounded_time_data();
    void agent_lost_told_once_in_bounded_time();
    void fields_refused_before_any_run();
    void a_controller_without_the_tables_shows_none();

private:
    void fill_page(MainWindow &w, const QString &kind);
    // "Подключиться" of the SNMP page, then the opening read, a pass, the tables and the clock
    bool connect_snmp(MainWindow &w, const QString &kind, int timeout_ms = 90000);
    bool polled(MainWindow &w, int timeout_ms = 90000);
    bool torn_down(MainWindow &w, int timeout_ms = 30000);

    Sim_Process sim;
    quint16 port = 0;
};

void Test_Snmp_Window::initTestCase()
{
    qRegisterMetaType<Teardown>();
    qRegisterMetaType<Pass_End>();
    port = Snmp_Scenario::start_with_agent(sim);
    QVERIFY2(port != 0, qPrintable(sim.error()));
    qputenv("KRD7_DEVICE", sim.usb_path().toLocal8Bit());
    qputenv("KRD7_READ_TIMEOUT_MS", "1000");
}

void Test_Snmp_Window::init()
{
    // the rows of a group share the simulator: each starts from the scenario, no fault set
    QCOMPARE(sim.control(QStringLiteral("reset")), QStringLiteral("ok"));
}

void Test_Snmp_Window::cleanupTestCase()
{
    sim.stop();
}

void Test_Snmp_Window::fill_page(MainWindow &w, const QString &kind)
{
    Snmp_Scenario::fill_connection_page(w.connection_widget->snmp_page, Snmp_Scenario::access(kind, port));
}

bool Test_Snmp_Window::polled(MainWindow &w, int timeout_ms)
{
    // a pass that started after the call has ended
    QObject watch;
    bool started = false, finished = false;
    connect(w.snmp_connection->core, &Connection_Mode_Core::pass_started, &watch,
            [&]() { started = true; });
    connect(w.snmp_connection->core, &Connection_Mode_Core::pass_finished, &watch,
            [&]() { finished = finished || started; });
    QSignalSpy tables(w.live_values, &Live_Values_Model::block_changed);
    return wait_until(
        [&]() {
            bool rectifiers = false, bms = false;
            for (const QList<QVariant> &taken : tables) {
                rectifiers = rectifiers || taken.first().value<Live_Block>() == Live_Block::Rectifiers;
                bms = bms || taken.first().value<Live_Block>() == Live_Block::Bms;
            }
            return finished && rectifiers && bms && w.snmp_connection->polling_idle();
        },
        timeout_ms);
}

bool Test_Snmp_Window::connect_snmp(MainWindow &w, const QString &kind, int timeout_ms)
{
    fill_page(w, kind);
    w.connection_widget->snmp_page->connect_button->click();
    return w.snmp_connection->active() && polled(w, timeout_ms);
}

bool Test_Snmp_Window::torn_down(MainWindow &w, int timeout_ms)
{
    return wait_until([&]() { return !w.snmp_connection->active(); }, timeout_ms);
}

void Test_Snmp_Window::pages_show_what_usb_shows_data()
{
    QTest::addColumn<QString>("kind");
    // v2c at the program's own pace of the clock and the passes
    QTest::newRow("v2c") << "v2c";
    QTest::newRow("v3 SHA AES") << "SHA AES";
}

void Test_Snmp_Window::pages_show_what_usb_shows()
{
    QFETCH(QString, kind);
    Box_Script boxes;
    MainWindow w;
    if (kind != QLatin1String("v2c"))
        test_pace(w);
    w.show();
    // the USB session of the same controller: what every page shows
    w.connection_widget->usb_page->connect_button->click();
    QSignalSpy usb_passes(w.usb_core, &Connection_Mode_Core::pass_finished);
    QVERIFY(wait_until([&]() { return usb_passes.size() >= 2 && w.usb_connection->polling_idle(); },
                       90000));
    const QStringList usb_parameters = view_without_clock(w.parameters_page);
    Device_Settings usb_settings;
    w.settings_forms.collect(usb_settings);
    QTableWidget *alarms = w.alarms_widget->accidents_widget->table;
    const QSet<QString> usb_alarm1 = column_texts(alarms, 0);
    const QSet<QString> usb_alarm2 = column_texts(alarms, 1);
    const QString usb_clock = w.time_widget->controller_clock->text();
    w.connection_widget->usb_page->disconnect_button->click();
    QVERIFY(wait_until([&]() { return !w.usb_core->active(); }, 30000));

    // nothing of the USB session left on the pages: zero blocks, empty settings
    for (const Poll_Block &block : Poll_Block_Table::blocks())
        w.live_values->take_block(block.key, QByteArray());
    w.alarms_widget->update_tables(Alarm_Table_Content());
    w.settings_model->take_image(Settings_File_Image());
    QVERIFY(view_without_clock(w.parameters_page) != usb_parameters);
    QVERIFY(column_texts(alarms, 0).isEmpty());

    // the SNMP session
    QVERIFY(connect_snmp(w, kind));
    QCOMPARE(w.connection_type_label->text(), QStringLiteral("SNMP"));
    QCOMPARE(w.connection_type_label->styleSheet(), green_bold);
    QCOMPARE(w.status_label->text(), QStringLiteral("Подключено Ethernet (SNMP)"));
    QCOMPARE(w.device_info_label->text(), scenario_device_info);
    QCOMPARE(w.settings_model->source, Link_Kind::Snmp);

    // every settings tab, the masks included, as the USB read filled it
    Device_Settings snmp_settings;
    w.settings_forms.collect(snmp_settings);
    QCOMPARE(snmp_settings.bytes(), usb_settings.bytes());
    QVERIFY(w.settings_page->events_widget->table_area->isEnabled());

    // every live page: the same texts, styles and states, the clock aside
    const QStringList snmp_parameters = view_without_clock(w.parameters_page);
    const QString clock = w.parameters_page->general_tab->clock_label->text();
    QVERIFY(snmp_parameters.size() > 1000);
    QVERIFY2(snmp_parameters == usb_parameters,
             qPrintable(difference(usb_parameters, snmp_parameters)));
    QVERIFY(QDateTime::fromString(clock, QStringLiteral("dd.MM.yyyy hh:mm:ss")).isValid());
    // the clock of both pages, as the controller shows it
    const QDateTime usb_moment = QDateTime::fromString(usb_clock, QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    const QDateTime snmp_moment =
        QDateTime::fromString(w.time_widget->controller_clock->text(), QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    QVERIFY(qAbs(usb_moment.secsTo(snmp_moment)) <= 120);
    QCOMPARE(clock, w.time_widget->controller_clock->text().left(10) + clock.mid(10));

    // the alarm page: the controller's own two degrees (hand mode always of the first), and one
    // row of event counts per relay the settings have
    const QSet<QString> hand_mode{QStringLiteral("Контакторы в ручном режиме")};
    QCOMPARE(column_texts(alarms, 0) - hand_mode, usb_alarm1 - hand_mode);
    QCOMPARE(column_texts(alarms, 1) - hand_mode, usb_alarm2 - hand_mode);
    QTableWidget *relays = w.alarms_widget->rele_widget->table;
    QCOMPARE(relays->rowCount(), 1);
    for (int c = 0; c < 6; ++c) {
        QCOMPARE(relays->isColumnHidden(c), c >= 4);
        QVERIFY(relays->item(0, c)->text().startsWith(QStringLiteral("Количество событий ")));
    }

    w.connection_widget->snmp_page->disconnect_button->click();
    QVERIFY(torn_down(w));
    QCOMPARE(w.connection_type_label->text(), QStringLiteral("Не подключен"));
    QVERIFY(!any_page_enabled(w));
    BOX_SCRIPT_CLEAN(boxes);
}

void Test_Snmp_Window::objects_the_agent_lacks_are_disabled()
{
    for (const char *fault : {"snmp psBatterySettings missing", "snmp psDZUSettings missing",
                              "snmp stIPaddress missing", "snmp psBuzzerEnable missing",
                              "snmp stSNMPOperatorName missing"})
        QCOMPARE(sim.control(QStringLiteral("fault ") + QLatin1String(fault)), QStringLiteral("ok"));
    Box_Script boxes;
    MainWindow w;
    test_pace(w);
    QVERIFY(connect_snmp(w, "MD5 DES"));
    Settings_Page *s = w.settings_page;
    Battery_Tests_Settings *form = w.battery_tests_page->settings_widget;
    General_Monitoring *general = w.monitoring_page->general_tab;
    SNMP_Monitoring_Widget *agent = w.monitoring_page->snmp_tab;

    // missing: disabled, and kept so by the tabs' own rules
    QVERIFY(!s->ab_widget->float_voltage_spin->isEnabled());
    QVERIFY(!s->ab_widget->boost_group->isEnabled());
    QVERIFY(s->ab_widget->snmp_lock);
    s->ab_widget->boost_group->setChecked(!s->ab_widget->boost_group->isChecked());
    QVERIFY(!s->ab_widget->boost_voltage_spin->isEnabled());
    QVERIFY(!s->load_widget->load_voltage_spin->isEnabled());
    QVERIFY(!form->standart_end_voltage->isEnabled());
    QVERIFY(form->battery_control_unavailable);
    QVERIFY(!s->dzu_widget->energy_efficiency_check->isEnabled());
    QVERIFY(!s->dzu_widget->delay_spin->isEnabled());
    QVERIFY(s->dzu_widget->snmp_lock);
    QVERIFY(general->ip_editor_locked());
    QVERIFY(!s->events_widget->buzzer_box->isEnabled());
    QVERIFY(disabled_itself(agent->name_edits.at(2)));
    // present: usable
    QVERIFY(s->general_widget->serial_edit->isEnabled());
    QVERIFY(!s->general_widget->summer_time_check->isEnabled());  // no object for it at all
    QVERIFY(s->load_widget->device_count_spin->isEnabled());
    QVERIFY(s->network_widget->phase_combo->isEnabled());
    QVERIFY(s->events_widget->relay_count_box->isEnabled());
    QVERIFY(s->events_widget->table_area->isEnabled());
    QVERIFY(form->short_end_voltage->isEnabled());
    QVERIFY(!disabled_itself(agent->name_edits.at(0)));
    QVERIFY(!disabled_itself(general->mask_edit));
    QVERIFY(!s->dry_contacts_widget->snmp_lock);
    // the network settings wait for "Принять" under the warning
    QVERIFY(!agent->v3_group->isEnabled());
    QVERIFY(!general->accept_check->isChecked());

    // the settings of the absent groups stay as they were before this read
    QCOMPARE(w.settings_model->image.value("float_voltage"), qint64(0));

    w.connection_widget->snmp_page->disconnect_button->click();
    QVERIFY(torn_down(w));

    // the next connection over USB: every editor usable again
    QCOMPARE(sim.control(QStringLiteral("clear")), QStringLiteral("ok"));
    w.connection_widget->usb_page->connect_button->click();
    QSignalSpy usb_passes(w.usb_core, &Connection_Mode_Core::pass_finished);
    QVERIFY(wait_until([&]() { return !usb_passes.isEmpty() && w.usb_connection->polling_idle(); },
                       60000));
    QVERIFY(s->ab_widget->float_voltage_spin->isEnabled());
    QVERIFY(!s->ab_widget->snmp_lock);
    QVERIFY(s->dzu_widget->energy_efficiency_check->isEnabled());
    QVERIFY(s->events_widget->buzzer_box->isEnabled());
    QVERIFY(!general->ip_editor_locked());
    QVERIFY(!disabled_itself(agent->name_edits.at(2)));
    QVERIFY(agent->name_edits.at(2)->isEnabled());
    QVERIFY(!form->battery_control_unavailable);
    QVERIFY(s->general_widget->summer_time_check->isEnabled());
    w.connection_widget->usb_page->disconnect_button->click();
    QVERIFY(wait_until([&]() { return !w.usb_core->active(); }, 30000));
    BOX_SCRIPT_CLEAN(boxes);
}

void Test_Snmp_Window::page_locked_while_connected_and_reads_only()
{
    Box_Script boxes;
    MainWindow w;
    test_pace(w);
    SNMP_Connection_Widget *page = w.connection_widget->snmp_page;
    QVERIFY(connect_snmp(w, "v2c"));

    // the page: what the session reaches cannot change under it; the write community can
    for (QWidget *field : std::initializer_list<QWidget *>{
             page->version_combo, page->ip_edit, page->port_edit, page->read_community_edit,
             page->read_community_eye, page->write_community_eye, page->connect_button,
             w.connection_widget->usb_page->connect_button})
        QVERIFY(!field->isEnabled());
    QVERIFY(page->write_community_edit->isEnabled());
    QVERIFY(page->disconnect_button->isEnabled());

    // the reads and the writes run
    QVERIFY(w.settings_panel->refresh_button->isEnabled());
    for (QWidget *control : std::initializer_list<QWidget *>{
             w.settings_panel->apply_button, w.time_widget->set_button,
             w.battery_tests_page->settings_widget->start_standart_button,
             w.parameters_page->general_tab->equalize_button,
             w.parameters_page->general_tab->hand_control_boxes[0],
             w.eventlog_block->read_button, w.battery_tests_page->tests_window->read_button,
             w.battery_tests_page->short_tests_window->read_button})
        QVERIFY2(control->isEnabled(), control->metaObject()->className());
    QVERIFY(boxes.seen.isEmpty());

    // "Обновить": the settings read again, the poll goes on, the controls usable again
    QSignalSpy established(w.snmp_connection, &Connection_Mode::established);
    boxes.expect(QStringLiteral("Обновить настройки"), true);
    w.settings_panel->refresh_button->click();
    QVERIFY(wait_until([&]() { return established.size() == 1; }, 60000));
    QVERIFY(polled(w));
    QVERIFY(w.settings_panel->apply_button->isEnabled());
    QVERIFY(w.eventlog_block->read_button->isEnabled());
    QVERIFY(w.settings_page->isEnabled());

    // disconnect, connect again: one session at a time, the page as the version has it
    page->disconnect_button->click();
    QVERIFY(torn_down(w));
    for (QWidget *field : std::initializer_list<QWidget *>{
             page->version_combo, page->ip_edit, page->port_edit, page->read_community_edit,
             page->write_community_edit, page->read_community_eye, page->connect_button})
        QVERIFY(field->isEnabled());
    QVERIFY(!page->user_name_edit->isEnabled());
    QVERIFY(!page->disconnect_button->isEnabled());
    // the v3 session: its own fields locked once it is established; its poll is not looked at
    fill_page(w, "SHA AES");
    page->connect_button->click();
    QVERIFY(w.snmp_connection->active());
    QVERIFY(wait_until([&]() { return established.size() == 2; }, 60000));
    QVERIFY(!page->user_name_edit->isEnabled());
    QVERIFY(!page->auth_password_eye->isEnabled());
    page->disconnect_button->click();
    QVERIFY(torn_down(w));
    QVERIFY(page->user_name_edit->isEnabled());
    BOX_SCRIPT_CLEAN(boxes);
}

void Test_Snmp_Window::disconnect_at_once()
{
    Box_Script boxes;
    MainWindow w;
    test_pace(w);
    QVERIFY(connect_snmp(w, "SHA only"));
    // the agent answers each request after 3 s, within the tools' time-out of 4 s
    w.snmp_transport->timeout_seconds = 4;
    w.snmp_transport->retries = 0;
    QCOMPARE(sim.control(QStringLiteral("fault snmp * slow:3000")), QStringLiteral("ok"));
    QSignalSpy walks(w.snmp_transport->pass_chain, &Snmp_Walk_Chain::walk_started);
    QVERIFY(wait_until([&]() { return !walks.isEmpty(); }, 30000));
    QTest::qWait(300);
    const QStringList shown = view_of(w.parameters_page);
    QElapsedTimer clock;
    clock.start();
    w.connection_widget->snmp_page->disconnect_button->click();
    QVERIFY(torn_down(w, 10000));
    QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(w.connection_type_label->text(), QStringLiteral("Не подключен"));
    QVERIFY(w.connection_widget->snmp_page->connect_button->isEnabled());
    // the answers still on their way show nothing
    QTest::qWait(3200);
    QCOMPARE(view_of(w.parameters_page), shown);
    BOX_SCRIPT_CLEAN(boxes);
}

void Test_Snmp_Window::agent_lost_told_once_in_bounded_time_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("at_connect");
    QTest::addColumn<int>("timeout_seconds");
    QTest::addColumn<int>("bound_ms");
    // each alone: an agent held silent is not shared with a later row
    QTest::newRow("silent at connect") << "snmp * silent" << true << 2 << 9000;
    QTest::newRow("settings read cut short") << "snmp stDZUNumber silent" << true << 2 << 9000;
    QTest::newRow("silent during the settings read") << "snmp * silent" << true << 2 << 9000;
    QTest::newRow("silent while polling") << "snmp * silent" << false << 1 << 9000;
    QTest::newRow("cut short mid-walk") << "snmp psBlockVoltage silent" << false << 1 << 9000;
    QTest::newRow("stopped while polling") << "" << false << 1 << 9000;
    // the tools' real time-out and retries: (1 + 5) x 5 s
    QTest::newRow("silent while polling, real time-out") << "snmp * silent" << false << 5 << 45000;
}

void Test_Snmp_Window::agent_lost_told_once_in_bounded_time()
{
    QFETCH(QString, fault);
    QFETCH(bool, at_connect);
    QFETCH(int, timeout_seconds);
    QFETCH(int, bound_ms);
    Box_Script boxes;
    boxes.expect(no_answer_title, true);
    MainWindow w;
    test_pace(w);
    // a fault from the connect on: the injected time-out from the start; a fault while polling:
    // the tools' own until the session is up, so that no healthy run under load meets it
    if (at_connect) {
        w.snmp_transport->timeout_seconds = timeout_seconds;
        w.snmp_transport->retries = 0;
    }
    QStringList shown;
    QElapsedTimer clock;
    const QString row = QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char('/'), -1);
    if (row == QLatin1String("silent at connect")) {
        QCOMPARE(sim.control(QStringLiteral("fault ") + fault), QStringLiteral("ok"));
        fill_page(w, "v2c");
        clock.start();
        w.connection_widget->snmp_page->connect_button->click();
        shown = view_without_clock(w.parameters_page);
    } else if (at_connect) {
        // the read has walked a few objects, or reaches the faulty one on its own
        QSignalSpy walks(w.snmp_transport->settings_chain, &Snmp_Walk_Chain::walk_started);
        const bool later = fault == QLatin1String("snmp * silent");
        if (!later)
            QCOMPARE(sim.control(QStringLiteral("fault ") + fault), QStringLiteral("ok"));
        fill_page(w, "v2c");
        w.connection_widget->snmp_page->connect_button->click();
        shown = view_without_clock(w.parameters_page);
        if (later) {
            QVERIFY(wait_until([&]() { return walks.size() > 5; }, 60000));
            clock.start();
            QCOMPARE(sim.control(QStringLiteral("fault ") + fault), QStringLiteral("ok"));
        } else {
            // the bound runs from the start of the walk that meets the faulty object
            connect(w.snmp_transport->settings_chain, &Snmp_Walk_Chain::walk_started, &w,
                    [&clock]() { clock.start(); });
            clock.start();
        }
    } else {
        QVERIFY(connect_snmp(w, "v2c"));
        if (timeout_seconds != 5) {
            w.snmp_transport->timeout_seconds = timeout_seconds;
            w.snmp_transport->retries = 0;
            QCOMPARE(w.snmp_transport->set_access(Snmp_Scenario::access("v2c", port)),
                     Snmp_Command_Line::Problem::None);
            // the fault meets a pass that runs with the short time-out
            QVERIFY(polled(w));
        }
        shown = view_without_clock(w.parameters_page);
        // the loss is told at the program's own pace of the passes
        w.snmp_connection->core->timing.pass_gap_ms = Mode_Policy::snmp().step_gap_ms;
        clock.start();
        if (fault.isEmpty())
            QVERIFY(sim.stop());
        else
            QCOMPARE(sim.control(QStringLiteral("fault ") + fault), QStringLiteral("ok"));
        // the bound runs from the start of the walk that meets the fault (on a loaded machine
        // the walks before it can take long)
        connect(w.snmp_transport->pass_chain, &Snmp_Walk_Chain::walk_started, &w,
                [&clock]() { clock.start(); });
    }
    QVERIFY(torn_down(w, bound_ms + 60000));
    QVERIFY2(clock.elapsed() < bound_ms, qPrintable(QString::number(clock.elapsed())));
    QTest::qWait(300);

    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen.first().title, no_answer_title);
    QCOMPARE(boxes.seen.first().text, no_answer_text);
    QCOMPARE(w.connection_type_label->text(), QStringLiteral("Нет соединения"));
    QCOMPARE(w.connection_type_label->styleSheet(), red_bold);
    QCOMPARE(w.status_label->text(), QStringLiteral("Нет соединения"));
    QVERIFY(!any_page_enabled(w));
    SNMP_Connection_Widget *page = w.connection_widget->snmp_page;
    QVERIFY(page->connect_button->isEnabled() && page->ip_edit->isEnabled());
    QVERIFY(!page->disconnect_button->isEnabled());
    // nothing of the read or pass without an answer is shown: the pages as they were
    const QStringList now = view_without_clock(w.parameters_page);
    QVERIFY2(now == shown, qPrintable(difference(shown, now)));
    if (at_connect)
        QCOMPARE(w.settings_model->source, Link_Kind::None);
    BOX_SCRIPT_CLEAN(boxes);

    if (fault.isEmpty()) {
        port = Snmp_Scenario::start_with_agent(sim);
        QVERIFY2(port != 0, qPrintable(sim.error()));
        qputenv("KRD7_DEVICE", sim.usb_path().toLocal8Bit());
    }
}

void Test_Snmp_Window::fields_refused_before_any_run()
{
    Box_Script boxes;
    boxes.allow_any(QStringLiteral("critical"));
    MainWindow w;
    SNMP_Connection_Widget *page = w.connection_widget->snmp_page;
    fill_page(w, "v2c");
    // an address that would be an option of the tool, a community that would end its conf line
    page->ip_edit->setText(QStringLiteral("-c127.0.0.1"));
    page->connect_button->click();
    // a zero-padded address, as the monitoring tab shows one, would reach another host
    fill_page(w, "v2c");
    page->ip_edit->setText(QStringLiteral("127.000.000.001"));
    page->connect_button->click();
    fill_page(w, "v2c");
    page->read_community_edit->setText(QStringLiteral("krd7-read\nrocommunity x"));
    page->connect_button->click();
    QCOMPARE(boxes.seen.size(), 3);
    QCOMPARE(boxes.seen.at(0).text, QStringLiteral("Неверно указан IP-адрес\nПроверьте поле \"IP-адрес\""));
    QCOMPARE(boxes.seen.at(1).text, boxes.seen.at(0).text);
    QCOMPARE(boxes.seen.at(2).text, QStringLiteral("Недопустимый символ в данных аутентификации"));
    QVERIFY(!w.snmp_connection->active());
    QVERIFY(page->connect_button->isEnabled());
    // an empty port is the default one
    fill_page(w, "v2c");
    page->port_edit->clear();
    page->connect_button->click();
    QCOMPARE(page->port_edit->text(), QStringLiteral("161"));
    QVERIFY(w.snmp_connection->active());
    page->disconnect_button->click();
    QVERIFY(torn_down(w));
}

void Test_Snmp_Window::a_controller_without_the_tables_shows_none()
{
    // a session with the scenario's six rectifier modules, then one with an agent that has no
    // rectifier table: the rectifier page shows none of the earlier modules
    Box_Script boxes;
    MainWindow w;
    test_pace(w);
    QVERIFY(connect_snmp(w, "v2c"));
    QTableWidget *modules = w.parameters_page->dzu_tab->table;
    const auto shown = [modules]() {
        QStringList texts;
        for (int r = 0; r < modules->rowCount(); ++r)
            for (int c = 0; c < modules->columnCount(); ++c)
                if (!modules->item(r, c)->text().isEmpty())
                    texts << modules->item(r, c)->text();
        return texts;
    };
    QVERIFY(!shown().isEmpty());
    w.connection_widget->snmp_page->disconnect_button->click();
    QVERIFY(torn_down(w));

    QCOMPARE(sim.control(QStringLiteral("fault snmp psDzuTable missing")), QStringLiteral("ok"));
    QSignalSpy tables(w.snmp_transport->table_chain, &Snmp_Walk_Chain::ended);
    QSignalSpy passes(w.snmp_connection->core, &Connection_Mode_Core::pass_finished);
    fill_page(w, QStringLiteral("v2c"));
    w.connection_widget->snmp_page->connect_button->click();
    QVERIFY(w.snmp_connection->active());
    // the new agent's table walk and a pass after it: no module came
    QVERIFY(wait_until([&]() { return tables.size() >= 1 && passes.size() >= 2; }, 60000));
    QVERIFY2(shown().isEmpty(), qPrintable(shown().join(QLatin1Char('|'))));
    w.connection_widget->snmp_page->disconnect_button->click();
    QVERIFY(torn_down(w));
    BOX_SCRIPT_CLEAN(boxes);
}

QTEST_MAIN(Test_Snmp_Window)
#include "test_snmp_window.moc"
