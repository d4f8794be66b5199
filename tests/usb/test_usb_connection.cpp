// The USB connection mode through the real main window. End to end (dravex runs through the
// command runners, krd7-sim behind the device socket): connect, the version check and the
// settings read, poll passes in order, the labels and the exchange counter, disconnect while a
// run goes on or during the opening read, a controller that does not answer at connect or is not
// there. Over the controller in the test process: one that answers wrongly or falls silent at
// connect, one that falls silent while polled, outdated protocols, a disconnect asked while an
// operation runs.

#include "usb/Usb_Session.h"

#include "app/Connection_Widget.h"
#include "app/CustomMessageBox.h"
#include "app/Local_Connection.h"
#include "app/MainWindow.h"
#include "link/Settings_Model.h"
#include "app/Modbus_Connection_Widget.h"
#include "app/Monitoring_Pass_Input_Widget.h"
#include "app/SNMP_Connection_Widget.h"
#include "app/USB_Connection_Widget.h"
#include "journal/Battery_Tests_Page.h"
#include "journal/Eventlog_Block.h"
#include "reports/XML_Save_Eventlog.h"
#include "link/Connection_Mode.h"
#include "link/Device_Settings.h"
#include "app/Read_Settings_Block.h"
#include "link/Settings_Read_Image.h"
#include "app/Write_Settings_Block.h"
#include "link/serialize_settings.h"
#include "link/Settings_Read.h"
#include "parameters/Live_Values_Model.h"
#include "parameters/BMS_Tab.h"
#include "parameters/Parameters_Page.h"
#include "parameters/SKEB_Tab.h"
#include "parameters/Poll_Block_Table.h"
#include "parameters/Read_Parameters_Block.h"
#include "settings/Accident_Masks_Widget.h"
#include "settings/Monitoring_Page.h"
#include "settings/Settings_Page.h"
#include "settings/Time_Widget.h"
#include "sim/Controller_Data.h"
#include "sim/Scenario_Loader.h"
#include "support/Box_Script.h"
#include "support/Connected_Pages.h"
#include "support/Wait_Until.h"

#include <QDateTime>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QScrollArea>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

namespace {

const QString blue_bold = "QLabel{padding-left:6px; padding-top: 6px; color: blue; font: bold}";
const QString green_bold = "QLabel{padding-left:6px; padding-top: 6px; color: green; font: bold}";
const QString red_bold = "QLabel{padding-left:6px; padding-top: 6px; color: red; font: bold}";
const QString no_answer_text = "Нет ответа от контроллера\nПроверьте подключение";

// the label of the scenario's controller: serial 70412, software 2113, protocol 612
const QString scenario_device_info = "Серийный номер:     70412\nВерсия ПО:" + QString(15, ' ')
                                     + "2.1.1.3\nВерсия протокола:  6.12";




int count_of(const QList<Logged_Request> &requests, const Logged_Request &r)
{
    return int(std::count(requests.begin(), requests.end(), r));
}

const Logged_Request version_request{4, 1, 1};
const Logged_Request heartbeat_request{4, 0, 17};

} // namespace

// Each private slot is one QtTest case, and each `_data` slot feeds rows to the case of the same
// name without that suffix. The cases build their own `Usb_Session`, so no state carries from one
// case to the next.
class Test_Usb_Connection : public QObject
{
    Q_OBJECT

private slots:
    void connect_reads_settings_then_polls_in_order();
    void disconnect_waits_for_the_running_request();
    void silenced_controller_is_dropped_after_eleven_missed_passes();
    void ten_missed_passes_then_an_answer_keep_the_connection();
    void controller_that_fails_at_connect_data();
    void controller_that_fails_at_connect();
    void protocol_version_at_connect_data();
    void protocol_version_at_connect();
    void outdated_protocol_seen_by_the_poll();
    void disconnect_during_the_opening_read();
    void disconnect_pending_when_an_operation_ends();
    void operation_after_the_first_pass_names_files_by_its_clock_data();
    void operation_after_the_first_pass_names_files_by_its_clock();
    void large_tables_follow_their_page_data();
    void large_tables_follow_their_page();

private:
    void check_torn_down(MainWindow &w);
};

// Checks the idle state that every path out of a USB connection must reach: the core is inactive,
// the labels show the blue idle texts, the counter reads zero, the indicator timer is stopped and
// every page is locked. All four connect buttons must be usable again and the entered password
// must be forgotten. The password check only proves something where a case set `password_entered`
// beforehand, as the disconnect case does.
void Test_Usb_Connection::check_torn_down(MainWindow &w)
{
    QVERIFY(!w.usb_core->active());
    QCOMPARE(w.connection_type_label->text(), QString("Не подключен"));
    QCOMPARE(w.connection_type_label->styleSheet(), blue_bold);
    QCOMPARE(w.status_label->text(), QString("Не подключен"));
    QCOMPARE(w.status_label->styleSheet(), QString("QLabel{color : blue; padding-left: 6px}"));
    QCOMPARE(w.exchange_counter_label->text(), QString("000/000"));
    QVERIFY(!w.connection_indicator_timer->isActive());
    QVERIFY(!any_page_enabled(w));
    QVERIFY(w.connection_widget->usb_page->connect_button->isEnabled());
    QVERIFY(!w.connection_widget->usb_page->disconnect_button->isEnabled());
    QVERIFY(w.connection_widget->modbus_page->connect_button->isEnabled());
    QVERIFY(w.connection_widget->snmp_page->connect_button->isEnabled());
    QVERIFY(w.connection_widget->local_page->connect_button->isEnabled());
    QVERIFY(!w.settings_panel->password_entered);
}

void Test_Usb_Connection::connect_reads_settings_then_polls_in_order()
{
    Usb_Session s(Usb_Session::Road::Dravex);
    // the library's own reply wait: on a loaded machine a reply may take longer than the short
    // wait of the sessions that fault the controller, and a lost reply would cut a pass short
    QVERIFY2(s.start({}, 10000), qPrintable(s.error()));
    Box_Script boxes;
    MainWindow &w = *s.window;
    Read_Parameters_Block *block = w.usb_parts.poll;

    // the exchange counter as each step of a pass ends
    QMap<QString, QStringList> counter;
    // Returns a fresh closure that captures `step` by value. Each connection therefore appends to
    // its own key of `counter`, and the label text is read at the moment the signal fires, not
    // when the closure is made.
    const auto sample = [&](const QString &step) {
        return [&counter, &w, step]() { counter[step] << w.exchange_counter_label->text(); };
    };
    const QMap<int, QString> steps{
        {0, "general"}, {3, "battery"}, {11, "cell groups"}, {19, "ammeters"}};
    // Only four of the poll's steps are sampled. The keys are the `Live_Block` values as integers,
    // so a step whose enum value changes would silently stop being recorded here.
    connect(block, &Read_Parameters_Block::step_finished, [&](Live_Block key) {
        if (steps.contains(int(key)))
            sample(steps[int(key)])();
    });
    connect(block, &Read_Parameters_Block::read_all_parameters_finish, sample("end"));
    QStringList counter_at_read_finish;
    connect(w.read_settings_block, &Read_Settings_Block::read_finish,
            [&]() { counter_at_read_finish << w.exchange_counter_label->text(); });

    // Right after the press, and before any reply, the window must already be in its connecting
    // state. The indicator blinks every 500 ms, the other modes cannot be started, and the pages
    // stay locked until the settings read and the first pass have ended.
    s.press_connect();
    QCOMPARE(w.connection_type_label->text(), QString("Подключение"));
    QCOMPARE(w.connection_type_label->styleSheet(), blue_bold);
    QVERIFY(w.connection_indicator_timer->isActive());
    QCOMPARE(w.connection_indicator_timer->interval(), 500);
    QVERIFY(!w.connection_widget->usb_page->connect_button->isEnabled());
    QVERIFY(w.connection_widget->usb_page->disconnect_button->isEnabled());
    QVERIFY(!w.connection_widget->modbus_page->connect_button->isEnabled());
    QVERIFY(!w.connection_widget->snmp_page->connect_button->isEnabled());
    QVERIFY(!w.connection_widget->local_page->connect_button->isEnabled());
    QVERIFY(!any_page_enabled(w));

    // Two whole passes are awaited so that both the first and the second pass can be checked
    // against the request map and the counter samples.
    QVERIFY(s.wait_polling(2, 180000));

    // one version request, nine chunks, then whole passes in the map's order
    const QList<Logged_Request> expected =
        Usb_Session::connect_requests() + Usb_Session::pass_requests() + Usb_Session::pass_requests();
    // `describe` turns each request into text, so a mismatch shows which request differs. Only the
    // prefix of the log is compared, because polling may already have begun a third pass.
    QCOMPARE(Usb_Session::describe(s.requests().mid(0, expected.size())),
             Usb_Session::describe(expected));
    QCOMPARE(Usb_Session::pass_requests().size(), 43);

    // the image holds exactly what the controller sent, the record follows it
    const QByteArray scenario = Usb_Session::scenario_read_image();
    QCOMPARE(scenario.size(), 1774);
    const Settings_File_Image &image = w.read_settings_block->settings_image;
    // Encoding the image back must give the exact bytes the scenario served, all 1774 of them. The
    // record written to the device is checked separately against the settings the scenario file
    // itself loads.
    QCOMPARE(Settings_Read_Image::encode(image), scenario);
    QCOMPARE(image.uint32_at(0), 0u);
    QCOMPARE(image.value("serial_number"), 70412);
    QCOMPARE(image.int16_at(18), qint16(12));
    Controller_Data data;
    QString error;
    QVERIFY2(Scenario_Loader::load_file(qEnvironmentVariable("KRD7_SCENARIO"), &data, &error),
             qPrintable(error));
    QByteArray written;
    serialize_settings(written, w.write_settings_block->device_settings);
    QCOMPARE(written, data.settings.bytes());
    // By now the settings read must have ended; a read still running would hold the link while the
    // poll runs.
    QVERIFY(!w.usb_parts.settings_read->running());

    // labels, pages, mode
    QCOMPARE(w.device_info_label->text(), scenario_device_info);
    QCOMPARE(w.connection_type_label->text(), QString("USB"));
    QCOMPARE(w.connection_type_label->styleSheet(), green_bold);
    QCOMPARE(w.status_label->text(), QString("Подключение USB"));
    QCOMPARE(w.status_label->styleSheet(), QString("QLabel{color: green; padding-left: 6px}"));
    QVERIFY(!w.connection_indicator_timer->isActive());
    QVERIFY(all_pages_enabled(w));
    QCOMPARE(w.active_mode(), w.usb_connection);
    QCOMPARE(w.settings_model->source, Link_Kind::Usb);
    // These values come from the last general information block the poll read, so they show that
    // passes completed and were decoded, not just requested.
    const General_Information_Record &general = w.live_values->general_information();
    QCOMPARE(general.serial_number, 70412u);
    QCOMPARE(general.newest_event_index, quint16(3141));
    QCOMPARE(general.newest_standard_test_slot, quint16(1));
    QCOMPARE(general.newest_short_test_slot, quint16(4));
    QCOMPARE(w.usb_core->missed_polls(), 0);

    // the date-and-time page shows the clock of the previous pass in the controller's zone
    QCOMPARE(w.time_widget->time_zone, qint16(12));
    // The clock shown is the controller's time from a previous pass, so it may lag the scenario's
    // starting time. A 120 second window allows for the time the run takes on a slow machine.
    const QDateTime clock = w.time_widget->controller_clock->dateTime();
    const QDateTime scenario_clock(QDate(2025, 3, 14), QTime(12, 26, 40), Qt::UTC);
    QVERIFY2(clock >= scenario_clock && clock < scenario_clock.addSecs(120),
             qPrintable(clock.toString(Qt::ISODate)));

    // the counter counts every request and reply of the read and of each pass
    QCOMPARE(counter_at_read_finish, QStringList{"010/010"});
    QCOMPARE(counter["general"].mid(0, 2), (QStringList{"001/001", "001/001"}));
    QCOMPARE(counter["battery"].mid(0, 2), (QStringList{"004/004", "004/004"}));
    QCOMPARE(counter["cell groups"].mid(0, 2), (QStringList{"012/012", "012/012"}));
    QCOMPARE(counter["ammeters"].mid(0, 2), (QStringList{"033/033", "033/033"}));
    QCOMPARE(counter["end"].mid(0, 2), (QStringList{"000/000", "000/000"}));

    BOX_SCRIPT_CLEAN(boxes);
    QVERIFY(boxes.seen.isEmpty());
}

void Test_Usb_Connection::disconnect_waits_for_the_running_request()
{
    Usb_Session s(Usb_Session::Road::Dravex);
    // The fault makes the simulator slow to answer the request for function 4 at address 0x0200,
    // by the amount given after `slow:`. That keeps the request in flight long enough for the
    // disconnect to arrive while it runs.
    QVERIFY2(s.start({"usb 4 0x0200 slow:300"}), qPrintable(s.error()));
    Box_Script boxes;
    MainWindow &w = *s.window;
    s.press_connect();
    QVERIFY(s.wait_polling(1));

    // mid-pass: the general information and the alarms have been read, the load block is asked
    QSignalSpy alarms_read(w.usb_parts.poll, &Read_Parameters_Block::step_finished);
    // The spy records every step; the last one must be the alarms step. Once it is, and three
    // requests have gone out, the request for the slowed block is the one in flight.
    QVERIFY(wait_until([&]() {
        return !alarms_read.isEmpty() && alarms_read.last().first().value<Live_Block>() == Live_Block::Alarms;
    }, 10000));
    WAIT_COMPARE(w.link_status->requests_sent(), 3, 5000);
    const Logged_Request battery{4, 0x0300, 35};
    const int batteries = count_of(s.requests(), battery);
    // Setting the password flag lets `check_torn_down` prove that the disconnect clears it.
    w.settings_panel->password_entered = true;
    s.press_disconnect();

    // taken at once; the load block's answer ends it, the rest of the pass is not asked for
    QVERIFY(!w.connection_widget->usb_page->disconnect_button->isEnabled());
    QCOMPARE(w.connection_type_label->text(), QString("USB"));
    QVERIFY(all_pages_enabled(w));
    QVERIFY(w.usb_core->active());
    QVERIFY(s.wait_torn_down(5000));
    run_events_for(100);
    // The last logged request is the slowed one, and the battery request count has not grown.
    // Together these show the pass stopped after the answer that was in flight.
    QCOMPARE(s.requests().last(), (Logged_Request{4, 0x0200, 56}));
    QCOMPARE(count_of(s.requests(), battery), batteries);
    check_torn_down(w);

    // the next connect starts again with the version check and the settings read
    const int old = s.requests().size();
    // The slow fault is cleared so that the reconnect runs at normal speed. The log is taken from
    // `old` onward, so the ten connect requests must come first again.
    QVERIFY(s.sim.clear_faults());
    s.press_connect();
    QVERIFY(s.wait_polling(1));
    QCOMPARE(Usb_Session::describe(s.requests().mid(old, 10)),
             Usb_Session::describe(Usb_Session::connect_requests()));
    QVERIFY(all_pages_enabled(w));
    BOX_SCRIPT_CLEAN(boxes);
}

void Test_Usb_Connection::silenced_controller_is_dropped_after_eleven_missed_passes()
{
    Usb_Session s;
    // The second argument is the reply wait used by the program, kept short here so that the
    // eleven missed passes finish within the case's time limit.
    QVERIFY2(s.start({}, 150), qPrintable(s.error()));
    Box_Script boxes;
    MainWindow &w = *s.window;
    s.press_connect();
    QVERIFY(s.wait_polling(1));

    struct Pass_End {
        QString type, type_style, status, status_style;
        int missed;
    };
    QList<Pass_End> ends;
    // Records the labels and the missed-pass count at the end of each pass. The entries are later
    // read in order to check that the count climbs one pass at a time.
    connect(w.usb_core, &Connection_Mode_Core::pass_finished, [&]() {
        ends.append({w.connection_type_label->text(), w.connection_type_label->styleSheet(),
                     w.status_label->text(), w.status_label->styleSheet(),
                     w.usb_core->missed_polls()});
    });

    // After this fault no USB request is answered, so each pass stops at its first, unanswered
    // request.
    QVERIFY(s.sim.fault("usb * * silent"));
    // each missed pass lasts at least as long as an answered one
    QVERIFY(s.wait_torn_down(300000));
    run_events_for(400);

    // the unanswered heartbeats: eleven, and the pass ends at each without further requests
    QList<Sim_Process::Log_Entry> log;
    // Only entries for the USB link are kept, so the checks below see the controller's USB traffic
    // alone.
    for (const Sim_Process::Log_Entry &e : s.sim.log())
        if (e.link == "usb")
            log.append(e);
    int missed = 0;
    for (const Sim_Process::Log_Entry &e : log)
        if (!e.answered && e.function == 4 && e.address == 0)
            ++missed;
    // Exactly eleven unanswered requests at function 4, address 0 means the connection was dropped
    // on the eleventh. The last request sent is one of these, so nothing followed it.
    QCOMPARE(missed, 11);
    QCOMPARE(log.last().address, 0);
    QVERIFY(!log.last().answered);

    // the last eleven passes ended with the red labels, counting 1 to 11; the eleventh drops it
    QVERIFY(ends.size() >= 11);
    // The eleven passes before the drop must show the red no-connection labels while the missed
    // count runs 1 to 11. The connection is dropped on the eleventh, after which `check_torn_down`
    // sees the idle labels and the count is back at 0.
    const QList<Pass_End> last = ends.mid(ends.size() - 11);
    for (int i = 0; i < 11; ++i) {
        QCOMPARE(last[i].type, QString("Нет соединения"));
        QCOMPARE(last[i].type_style, red_bold);
        QCOMPARE(last[i].status, QString("Нет соединения с USB"));
        QCOMPARE(last[i].status_style, QString("QLabel{color: red; padding-left: 6px}"));
        QCOMPARE(last[i].missed, i + 1);
    }
    check_torn_down(w);
    QCOMPARE(w.usb_core->missed_polls(), 0);
    BOX_SCRIPT_CLEAN(boxes);
    QVERIFY(boxes.seen.isEmpty());
}

void Test_Usb_Connection::ten_missed_passes_then_an_answer_keep_the_connection()
{
    Usb_Session s;
    QVERIFY2(s.start({}, 150), qPrintable(s.error()));
    Box_Script boxes;
    MainWindow &w = *s.window;
    s.press_connect();
    QVERIFY(s.wait_polling(1));

    int most_missed = 0;
    connect(w.usb_core, &Connection_Mode_Core::pass_finished,
            [&]() { most_missed = qMax(most_missed, w.usb_core->missed_polls()); });
    // The fault silences only the next ten requests at function 4, address 0. The largest missed
    // count seen must reach 10. The next pass is then answered, which resets the count and
    // restores the green labels without a reconnect.
    QVERIFY(s.sim.fault("usb 4 0 silent 10"));
    WAIT_COMPARE(most_missed, 10, 300000);
    QVERIFY(s.wait_fresh_pass());
    QVERIFY(w.usb_core->active());
    QCOMPARE(w.usb_core->missed_polls(), 0);
    QCOMPARE(w.connection_type_label->text(), QString("USB"));
    QCOMPARE(w.connection_type_label->styleSheet(), green_bold);
    QCOMPARE(w.status_label->text(), QString("Подключение USB"));
    QVERIFY(all_pages_enabled(w));
    BOX_SCRIPT_CLEAN(boxes);
}

void Test_Usb_Connection::controller_that_fails_at_connect_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<bool>("no_device");
    QTest::addColumn<int>("requests");
    // `road` picks the path: true runs through the command runners and the device socket, false
    // uses the controller inside the test process. `requests` is how many requests the simulator
    // must log before the connect gives up.
    QTest::addColumn<bool>("road");

    // over the road: no answer at all, no device
    QTest::newRow("silent") << QStringList{"usb * * silent"} << false << 1 << true;
    QTest::newRow("no device") << QStringList{} << true << 0 << true;
    QTest::newRow("engine/version refused with an exception")
        << QStringList{"usb 4 1 exception:4"} << false << 1 << false;
    // The chunks are read 100 registers apart from 0x5000 (0x5000, 0x5064, 0x50C8, …). At 0x5190,
    // 400 past the start, is the fifth chunk, so five chunks plus the version request give 6
    // requests. At 0x5320, 800 past, is the ninth and last, giving 10.
    QTest::newRow("engine/first chunk silent") << QStringList{"usb 3 0x5000 silent"} << false << 2 << false;
    QTest::newRow("engine/fifth chunk refused")
        << QStringList{"usb 3 0x5190 exception:2"} << false << 6 << false;
    QTest::newRow("engine/second chunk for other registers")
        << QStringList{"usb 3 0x5064 wrong_echo"} << false << 3 << false;
    QTest::newRow("engine/last chunk silent") << QStringList{"usb 3 0x5320 silent"} << false << 10 << false;
}

void Test_Usb_Connection::controller_that_fails_at_connect()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, no_device);
    QFETCH(int, requests);
    QFETCH(bool, road);

    Usb_Session s(road ? Usb_Session::Road::Dravex : Usb_Session::Road::Engine);
    QVERIFY2(s.start(faults, 150), qPrintable(s.error()));
    // The device path is read again at connect time, so a path that does not exist, set after
    // start, gives a connect that finds no device; then the simulator logs 0 requests. The real
    // path is restored before the reconnect below.
    if (no_device)
        qputenv("KRD7_DEVICE", QByteArray(s.process.usb_path().toLocal8Bit() + ".none"));
    Box_Script boxes;
    boxes.expect("Ошибка");
    MainWindow &w = *s.window;

    // what the program held before must survive a failed read
    w.read_settings_block->settings_image.set_value("serial_number", 4242);
    w.write_settings_block->device_settings.set_value("serial_number", 4343);
    const QByteArray image_before = w.read_settings_block->settings_image.bytes();
    const QByteArray record_before = w.write_settings_block->device_settings.bytes();

    bool pages_enabled = false;
    // A 1 ms timer samples the pages for the whole attempt. Any moment in which a page was
    // enabled, even briefly between steps, fails the case.
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&]() { pages_enabled = pages_enabled || any_page_enabled(w); });
    watch.start(1);

    s.press_connect();
    QVERIFY(s.wait_torn_down(20000));
    run_events_for(400);
    watch.stop();

    // Every failing row must end with exactly one critical box carrying the no-answer text, and
    // with the device label emptied to its bare captions.
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].kind, QString("critical"));
    QCOMPARE(boxes.seen[0].title, QString("Ошибка"));
    QCOMPARE(boxes.seen[0].text, no_answer_text);
    QVERIFY(!pages_enabled);
    QCOMPARE(s.requests().size(), requests);
    QCOMPARE(w.read_settings_block->settings_image.bytes(), image_before);
    QCOMPARE(w.write_settings_block->device_settings.bytes(), record_before);
    QVERIFY(!w.usb_parts.settings_read->running());
    QCOMPARE(w.device_info_label->text(),
             QString("Серийный номер:\nВерсия ПО:\nВерсия протокола:"));
    check_torn_down(w);
    BOX_SCRIPT_CLEAN(boxes);

    // once the controller answers again the next connect works
    if (no_device)
        qputenv("KRD7_DEVICE", s.process.usb_path().toLocal8Bit());
    // With the faults cleared (and the path restored for the no-device row), a reconnect must read
    // the scenario's full image. So a failed attempt leaves nothing that blocks the next one.
    QVERIFY(s.sim.clear_faults());
    s.press_connect();
    QVERIFY(s.wait_polling(1));
    QVERIFY(all_pages_enabled(w));
    QCOMPARE(Settings_Read_Image::encode(w.read_settings_block->settings_image),
             Usb_Session::scenario_read_image());
}

void Test_Usb_Connection::protocol_version_at_connect_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("shown");

    // The rows give the value the simulator returns for the version, whether the connect is
    // refused, and the text the label must end with when it is accepted. The label puts a dot
    // after the first digit: 501 shows "5.01", 65535 shows "6.5535", and 0 shows "0.".
    QTest::newRow("version/500") << 500 << true << QString();
    QTest::newRow("version/1") << 1 << true << QString();
    QTest::newRow("version/0") << 0 << false << QString("0.");
    QTest::newRow("version/501") << 501 << false << QString("5.01");
    QTest::newRow("version/65535") << 65535 << false << QString("6.5535");
}

void Test_Usb_Connection::protocol_version_at_connect()
{
    QFETCH(int, version);
    QFETCH(bool, refused);
    QFETCH(QString, shown);

    Usb_Session s;
    QVERIFY2(s.start(), qPrintable(s.error()));
    // The control command changes the value the controller returns for the version before the
    // connect, and the simulator must accept it with "ok".
    QCOMPARE(s.sim.control(QString("input 1 %1").arg(version)), QString("ok"));
    Box_Script boxes;
    if (refused)
        boxes.expect("Ошибка");
    MainWindow &w = *s.window;
    s.press_connect();

    // A refused version ends the connect after that single request, with the dialog from
    // `CustomMessageBox` instead of a critical box. An accepted one goes on to poll, and the
    // general information record keeps the raw number.
    if (refused) {
        QVERIFY(s.wait_torn_down(10000));
        run_events_for(400);
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].kind, QString("dialog"));
        QCOMPARE(boxes.seen[0].title, QString("Ошибка"));
        QCOMPARE(boxes.seen[0].text, CustomMessageBox::message_text());
        QCOMPARE(Usb_Session::describe(s.requests()),
                 Usb_Session::describe({version_request}));
        check_torn_down(w);
    } else {
        QVERIFY(s.wait_polling(1));
        QVERIFY(boxes.seen.isEmpty());
        QVERIFY(all_pages_enabled(w));
        QVERIFY(w.device_info_label->text().endsWith("\nВерсия протокола:  " + shown));
        QCOMPARE(w.live_values->general_information().protocol_version, quint16(version));
    }
    BOX_SCRIPT_CLEAN(boxes);
}

void Test_Usb_Connection::outdated_protocol_seen_by_the_poll()
{
    Usb_Session s;
    QVERIFY2(s.start(), qPrintable(s.error()));
    Box_Script boxes;
    boxes.expect("Ошибка");
    MainWindow &w = *s.window;
    s.press_connect();
    QVERIFY(s.wait_polling(1));

    // The version is changed only after polling has begun, so the connect itself passed and the
    // running pass is the first to read the new value.
    QCOMPARE(s.sim.control("input 1 300"), QString("ok"));
    QVERIFY(s.wait_torn_down(20000));
    run_events_for(400);

    // the pass ran out, the settings read that followed refused the controller: one dialog
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].kind, QString("dialog"));
    const QList<Logged_Request> requests = s.requests();
    // The log ends with a second version request, the first being the connect's. The 43 requests
    // before it are one whole pass. So the pass ran to its end before the settings read that
    // followed refused the controller, and the label still shows "3.00" from that pass.
    QCOMPARE(requests.last(), version_request);
    QCOMPARE(count_of(requests, version_request), 2);
    QCOMPARE(requests.mid(requests.size() - 44, 43), Usb_Session::pass_requests());
    QVERIFY(w.device_info_label->text().endsWith("\nВерсия протокола:  3.00"));
    check_torn_down(w);
    BOX_SCRIPT_CLEAN(boxes);
}

void Test_Usb_Connection::disconnect_during_the_opening_read()
{
    Usb_Session s(Usb_Session::Road::Dravex);
    // Every function 3 request, which covers each settings chunk, is slowed. This leaves time to
    // press disconnect while the read is still running.
    QVERIFY2(s.start({"usb 3 * slow:60"}), qPrintable(s.error()));
    Box_Script boxes;
    MainWindow &w = *s.window;

    bool pages_enabled = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&]() { pages_enabled = pages_enabled || any_page_enabled(w); });
    watch.start(1);

    s.press_connect();
    // At least three requests have gone out, the version request and two chunks, so the disconnect
    // lands inside the chunk reads. `asked` fixes how many connect requests the log may hold
    // afterwards.
    WAIT_VERIFY(w.link_status->requests_sent() >= 3, 10000);
    const int asked = w.link_status->requests_sent();
    s.press_disconnect();
    // The disconnect is deferred: the mode stays active until the running chunk's answer arrives.
    QVERIFY(w.usb_core->active());
    QVERIFY(s.wait_torn_down(20000));
    run_events_for(200);
    watch.stop();

    // the read ended with the request that was running: no further chunk, no poll, no page
    QCOMPARE(Usb_Session::describe(s.requests()),
             Usb_Session::describe(Usb_Session::connect_requests().mid(0, asked)));
    QVERIFY(!pages_enabled);
    check_torn_down(w);
    BOX_SCRIPT_CLEAN(boxes);
    QVERIFY(boxes.seen.isEmpty());
}

void Test_Usb_Connection::disconnect_pending_when_an_operation_ends()
{
    Usb_Session s;
    QVERIFY2(s.start(), qPrintable(s.error()));
    Box_Script boxes;
    MainWindow &w = *s.window;
    s.press_connect();
    QVERIFY(s.wait_polling(1));

    // an operation that runs to its end takes the link; "Отключиться" comes while it runs
    Mode_Operation::Finish finish;
    Mode_Operation op;
    op.name = "held";
    op.start = [&](const Mode_Operation::Finish &f) { finish = f; };
    // The write indicator is started by hand so the teardown can be shown to stop it as well.
    w.write_indicator_timer->start(500);
    QVERIFY(w.usb_core->request_operation(op));
    WAIT_VERIFY(bool(finish), 10000);
    const int before = s.requests().size();
    s.press_disconnect();
    // While the operation holds the link, the asked disconnect only waits.
    QVERIFY(w.usb_core->active());
    // Calling `finish` carries out the pending disconnect at once, within this call, since the
    // core is inactive on the very next line.
    finish(Operation_End::Done);
    QVERIFY(!w.usb_core->active());
    run_events_for(200);

    // torn down at once: no settings read, no further pass, no animation left running
    QCOMPARE(s.requests().size(), before);
    check_torn_down(w);
    QVERIFY(!w.write_indicator_timer->isActive());
    BOX_SCRIPT_CLEAN(boxes);
}

void Test_Usb_Connection::large_tables_follow_their_page_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("alarm masks") << "alarm masks";
    QTest::newRow("cell walls") << "cell walls";
    QTest::newRow("battery monitors") << "battery monitors";
}

// The large tables are usable exactly when their tab is on screen and its page open; off
// screen they take no part in the page's lock, and the form's own controls keep their state.
void Test_Usb_Connection::large_tables_follow_their_page()
{
    QFETCH(QString, table);
    Usb_Session s;
    QVERIFY2(s.start(), qPrintable(s.error()));
    MainWindow &w = *s.window;
    w.show();
    QWidget *page = nullptr;
    QTabWidget *tabs = nullptr;
    QWidget *tab = nullptr;
    QWidget *cell = nullptr;     // a widget deep in the table
    QWidget *control = nullptr;  // a control of the same tab outside the table
    if (table == "alarm masks") {
        page = w.settings_page;
        tabs = w.settings_page->tab_widget;
        tab = w.settings_page->events_widget;
        // Row 100, column 3 is a box far down the mask table. The table's scroll area,
        // `table_area`, serves as the control outside the table.
        cell = w.settings_page->events_widget->row_boxes[100][3];
        control = w.settings_page->events_widget->table_area;
    } else {
        page = w.parameters_page;
        tabs = w.parameters_page->tab_widget;
        tab = table == "cell walls" ? static_cast<QWidget *>(w.parameters_page->skeb_tab)
                                    : w.parameters_page->bms_tab;
        // The last label found in the tab serves as a cell deep in the table. For these two tabs
        // the tab itself is the control whose state must not follow the table.
        cell = tab->findChildren<QLabel *>().last();
        control = tab;
    }
    QVERIFY(cell);
    w.page_stack->setCurrentWidget(page);
    tabs->setCurrentWidget(tab);
    // Switches to another tab: index 1 when the table's tab is the first, else index 0. Either way
    // the table's tab is off screen.
    const auto other_tab = [&]() { tabs->setCurrentIndex(tabs->indexOf(tab) == 0 ? 1 : 0); };

    // not connected: the page is locked, the table with it
    QVERIFY(!cell->isEnabled());
    s.press_connect();
    QVERIFY(s.wait_idle_polling());
    QVERIFY(cell->isEnabled());
    other_tab();
    // Off screen the table is disabled while the tab's own control keeps its enabled state. So the
    // lock follows visibility, not the control's own state.
    QVERIFY(!cell->isEnabled());
    QVERIFY(control->isEnabled());
    tabs->setCurrentWidget(tab);
    QVERIFY(cell->isEnabled());

    // an operation locks the page with the table on screen and off it, and opens both after
    Mode_Operation::Finish finish;
    Mode_Operation op;
    op.name = "held";
    op.start = [&](const Mode_Operation::Finish &f) { finish = f; };
    QVERIFY(w.usb_core->request_operation(op));
    WAIT_VERIFY(bool(finish), 10000);
    // While the operation runs the whole page is locked. Bringing the table's tab back on screen
    // must not reopen the table before the operation ends.
    QVERIFY(!page->isEnabled());
    QVERIFY(!cell->isEnabled());
    other_tab();
    tabs->setCurrentWidget(tab);
    QVERIFY(!cell->isEnabled());
    finish(Operation_End::Done);
    QVERIFY(s.wait_idle_polling());
    QVERIFY(cell->isEnabled());
    other_tab();
    QVERIFY(control->isEnabled());
    // Leaving the page disables the table even though its tab is still the current one. Coming
    // back to the page while another tab is current keeps it disabled. Only the page and the tab
    // together open it.
    w.page_stack->setCurrentIndex(w.page_stack->indexOf(page) == 0 ? 1 : 0);
    QVERIFY(!cell->isEnabled());
    w.page_stack->setCurrentWidget(page);
    QVERIFY(!cell->isEnabled());
    tabs->setCurrentWidget(tab);
    QVERIFY(cell->isEnabled());

    s.press_disconnect();
    QVERIFY(s.wait_torn_down());
    QVERIFY(!cell->isEnabled());
}

QTEST_MAIN(Test_Usb_Connection)
#include "test_usb_connection.moc"

void Test_Usb_Connection::operation_after_the_first_pass_names_files_by_its_clock_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("first pass clock/event log") << "event log";
    QTest::newRow("first pass clock/standard tests") << "standard";
    QTest::newRow("first pass clock/refresh") << "refresh";
}

void Test_Usb_Connection::operation_after_the_first_pass_names_files_by_its_clock()
{
    // an operation asked as the connection is made starts after the first pass: the files it
    // leads to are named with the clock that pass read, not the one before any read
    QFETCH(QString, operation);
    Usb_Session s;
    QVERIFY2(s.start(), qPrintable(s.error()));
    MainWindow &w = *s.window;
    Connection_Mode *mode = w.usb_connection;
    QObject scope;
    // `scope` is the context of both connections, so they end with the case. The chosen operation
    // is asked for from the established signal, that is while the connection is being made and
    // before it can start.
    connect(mode, &Connection_Mode::established, &scope, [&]() {
        if (operation == "event log")
            mode->read_event_log();
        else if (operation == "standard")
            mode->read_tests(Test_Files::Kind::Standard);
        else
            mode->refresh();
    });
    QString clock_text;
    quint32 controller_time = 0;
    // Only the first operation start is recorded. The clock text the exporter would use and the
    // controller time from the general information are taken at that moment, after the first pass
    // has read them.
    connect(mode->core, &Connection_Mode_Core::operation_started, &scope, [&]() {
        if (!clock_text.isEmpty())
            return;
        clock_text = w.eventlog_block->exporter->source().clock_text;
        controller_time = w.live_values->general_information().controller_time;
    });
    s.press_connect();
    QVERIFY(wait_until([&]() { return !clock_text.isEmpty(); }, 30000));
    QVERIFY(controller_time != 0);
    // The year is derived from the controller time read by the first pass, counted as seconds
    // since 1970. The clock text must contain that year and not 1970, which would mean a zero time
    // from before any read.
    const QString year = QString::number(QDateTime::fromSecsSinceEpoch(controller_time).date().year());
    QVERIFY2(clock_text.contains(year) && !clock_text.contains("1970"), qPrintable(clock_text));
    QVERIFY(s.wait_polling(2));
}
