// The Modbus TCP connection mode end to end: the real main window, the Modbus TCP link, krd7-sim
// on a loopback port. Connect and the settings read, the poll on the pages, a settings write,
// the event log, both kinds of tests, control points and their workbook, the commands, the
// clock and a contactor, each checked in the simulator's log and state; a refused protocol; an
// address refused before any connection; the disconnect.

#include "Modbus_Requests.h"
#include "Modbus_Session.h"
#include "Usb_Settings_Image.h"

#include "app/Connection_Widget.h"
#include "app/CustomMessageBox.h"
#include "app/Local_Connection.h"
#include "app/MainWindow.h"
#include "app/Modbus_Connection_Widget.h"
#include "app/Monitoring_Pass_Input_Widget.h"
#include "app/Password_Input_Dialog.h"
#include "app/SNMP_Connection_Widget.h"
#include "app/USB_Connection_Widget.h"
#include "journal/Battery_Tests_Page.h"
#include "journal/Battery_Tests_Settings.h"
#include "journal/Control_Points_Table_Model.h"
#include "journal/Event_Log_Model.h"
#include "journal/Eventlog_Block.h"
#include "journal/Short_Tests_Window.h"
#include "journal/Tests_Window.h"
#include "link/Controller_Text.h"
#include "link/Mode_Policy.h"
#include "app/Read_Settings_Block.h"
#include "link/Settings_Field_Table.h"
#include "link/Settings_File_Image.h"
#include "link/Settings_Model.h"
#include "link/Settings_Read_Image.h"
#include "modbus/Modbus_Link.h"
#include "modbus/Modbus_TCP_Client_For_Read_Parameters.h"
#include "parameters/Accidents_And_Events_Widget.h"
#include "parameters/Accidents_Widget.h"
#include "parameters/Custom_Check_Box.h"
#include "parameters/General_Parameters_Tab.h"
#include "parameters/Live_Values_Model.h"
#include "parameters/Parameters_Page.h"
#include "settings/General_Settings_Widget.h"
#include "settings/Monitoring_Page.h"
#include "settings/Settings_Page.h"
#include "settings/Sim_Settings.h"
#include "settings/Time_Widget.h"
#include "support/Box_Script.h"
#include "support/Connected_Pages.h"
#include "support/Wait_Until.h"
#include "usb/Usb_Session.h"

#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <memory>

namespace {

// The password each guarded operation is given in its password dialog.
const QString password = QStringLiteral("T3st01");
// The connection label's style while connecting; green_bold is its style once connected.
const QString blue_bold = "QLabel{padding-left:6px; padding-top: 6px; color: blue; font: bold}";
const QString green_bold = "QLabel{padding-left:6px; padding-top: 6px; color: green; font: bold}";

// Returns a box handler that fills the password field and presses OK. A failed QVERIFY inside it
// returns only from the lambda, and the test records the failure.
std::function<void(QDialog *)> type_password(const QString &text)
{
    return [text](QDialog *d) {
        auto *dialog = qobject_cast<Password_Input_Dialog *>(d);
        QVERIFY(dialog);
        dialog->password_input->setText(text);
        dialog->ok_button->click();
    };
}




// Counts logged requests by prefix, so "16:0x3" counts every write whose address text starts with
// 0x3, and "20:1" also counts files 10 to 19.
int count(const QStringList &log, const QString &request)
{
    return int(std::count_if(log.begin(), log.end(),
                             [&](const QString &r) { return r.startsWith(request); }));
}

// Joins label texts with '|', giving for example "Замкнут|Замкнут|-|-" for four contactor labels.
QString texts(const QVector<QLabel *> &labels)
{
    QStringList out;
    for (QLabel *label : labels)
        out << label->text();
    return out.join(QLatin1Char('|'));
}

// a field of the simulator's "connections" answer
QString connections_field(const Sim_Process &sim, const QString &key)
{
    // Takes the text after "key=" up to the next blank; a key that is absent gives an empty
    // string.
    return sim.control(QStringLiteral("connections"))
        .section(key + QLatin1Char('='), 1)
        .section(QLatin1Char(' '), 0, 0);
}

// Connects and waits for one full pass and then for the poll to go idle, so the caller starts from
// a settled session.
bool connected(Modbus_Session &s)
{
    s.press_connect();
    return s.wait_polling(1) && s.wait_idle_polling();
}

} // namespace

class Test_Modbus_Window : public QObject
{
    Q_OBJECT

private slots:
    void connect_poll_and_disconnect();
    void settings_write_sends_the_whole_image();
    void event_log_tests_and_control_points();
    void commands_clock_and_contactor();
    void refused_protocol_reads_nothing();
    void disconnect_at_once_data();
    void disconnect_at_once();
    void labels_while_the_no_answer_box_is_open_data();
    void labels_while_the_no_answer_box_is_open();
    void address_refused_before_any_connection_data();
    void address_refused_before_any_connection();
    void address_as_a_web_address_data();
    void address_as_a_web_address();
    void cleanupTestCase();

private:
    // the address rows' simulator and window: a refused address leaves the window as it was
    std::unique_ptr<Modbus_Session> refusing;
    // the row before passed: the window is disconnected, nothing was connected
    bool refusing_reusable = false;
};

// Drops the shared session, its window and simulator, before the test object goes.
void Test_Modbus_Window::cleanupTestCase()
{
    refusing.reset();
}

// Goes from a failed attempt on the standard port, through a real connect and two passes with
// their values on the pages, to a disconnect after which nothing more reaches the simulator.
void Test_Modbus_Window::connect_poll_and_disconnect()
{
    Modbus_Session s;
    QVERIFY2(s.start(), qPrintable(s.error()));
    Box_Script boxes;
    MainWindow &w = *s.window;
    Modbus_Connection_Widget *page = w.connection_widget->modbus_page;
    QSignalSpy all_read(w.modbus_read_parameters_client, &Modbus_TCP_Client_For_Read_Parameters::all_read_finish);
    // an empty port is the standard one
    page->port_edit->clear();
    QVERIFY(!Modbus_Link::check_address("127.0.0.1", ""));
    // The connect fills the empty port field and the link's address with 502 before trying.
    w.modbus_connect_btn_click_slot();
    QCOMPARE(page->port_edit->text(), QString("502"));
    QCOMPARE(w.modbus_link->address.port, quint16(502));
    QVERIFY(s.wait_torn_down(30000));
    // Applies from here on, after the attempt on 502 has been torn down.
    w.modbus_link->reply_timeout_ms = 15000;
    QVERIFY(boxes.seen.size() >= 1);  // nothing listens on 502 here: no answer
    boxes.seen.clear();
    boxes.unexpected.clear();
    page->port_edit->setText(QString::number(s.sim.tcp_port()));

    // Only requests logged from here belong to this connect; the comparison below takes just the
    // first ones, so later passes do not matter.
    const int from = s.sim.log().size();
    s.press_connect();
    QCOMPARE(w.connection_type_label->text(), QString("Подключение"));
    QCOMPARE(w.connection_type_label->styleSheet(), blue_bold);
    QVERIFY(!page->connect_button->isEnabled());
    QVERIFY(page->disconnect_button->isEnabled());
    QVERIFY(!page->ip_edit->isEnabled());
    QVERIFY(!page->port_edit->isEnabled());
    QVERIFY(!w.connection_widget->usb_page->connect_button->isEnabled());
    QVERIFY(!w.connection_widget->usb_page->disconnect_button->isEnabled());
    QVERIFY(!w.connection_widget->snmp_page->connect_button->isEnabled());
    QVERIFY(!w.connection_widget->local_page->connect_button->isEnabled());
    // Two passes are awaited because the expected list holds the settings read followed by two
    // passes.
    QVERIFY(s.wait_polling(2));
    QVERIFY(all_read.count() >= 2);
    QCOMPARE(w.active_mode(), w.modbus_connection);

    const QStringList expected =
        Modbus_Requests::settings_read() + Modbus_Requests::pass() + Modbus_Requests::pass();
    QCOMPARE(Modbus_Requests::logged(s.sim, from).mid(0, expected.size()), expected);
    // The settings image read over Modbus must encode to the same bytes as the USB scenario image.
    QCOMPARE(Settings_Read_Image::encode(w.read_settings_block->settings_image),
             Usb_Session::scenario_read_image());
    QCOMPARE(w.settings_model->source, Link_Kind::Modbus_Tcp);
    QCOMPARE(w.connection_type_label->text(), QString("Modbus TCP"));
    QCOMPARE(w.connection_type_label->styleSheet(), green_bold);
    QCOMPARE(w.status_label->text(), QString("Подключено Ethernet (Modbus TCP)"));
    QCOMPARE(w.status_label->styleSheet(), QString("QLabel{color : green; padding-left: 6px}"));
    // The connection indicator timer is stopped once the link counts as connected.
    QVERIFY(!w.connection_indicator_timer->isActive());
    QVERIFY(all_pages_enabled(w));
    QVERIFY(w.eventlog_block->read_button->isEnabled());

    // the poll on the pages
    General_Parameters_Tab *t = w.parameters_page->general_tab;
    QVERIFY(w.device_info_label->text().contains("70412"));
    QVERIFY2(t->clock_label->text().startsWith("14.03.2025 12:"), qPrintable(t->clock_label->text()));
    QCOMPARE(t->load_voltage_label->text(), QStringLiteral("53.98 В"));
    QCOMPARE(t->battery_state_label->text(), QStringLiteral("АБ в содержании"));
    QCOMPARE(t->battery_group_rows[1][2]->text(), QStringLiteral("53.97 В"));
    QCOMPARE(texts(t->contactor_state_labels), QStringLiteral("Замкнут|Замкнут|-|-"));
    QCOMPARE(texts(t->mains_value_labels), QStringLiteral("229 В|0 В|231 В"));
    QCOMPARE(t->temperature_1_label->text(), QStringLiteral("Т1 = 23.5 С"));
    QCOMPARE(w.alarms_widget->accidents_widget->table->rowCount(), 9);
    QVERIFY(w.time_widget->controller_clock->text().startsWith("14.03.2025"));
    QCOMPARE(w.time_widget->time_zone, qint16(12));
    QCOMPARE(w.live_values->general_information().newest_event_index, quint16(3141));
    // a change in the controller shows on the next pass
    QCOMPARE(s.sim.control(QStringLiteral("input 0x0200 5412")), QStringLiteral("ok"));
    QVERIFY(s.wait_polling(2));
    QCOMPARE(t->load_voltage_label->text(), QStringLiteral("54.12 В"));

    // "Отключиться": taken at once, the session ends after the running request
    s.press_disconnect();
    QVERIFY(!page->disconnect_button->isEnabled());
    QVERIFY(s.wait_torn_down(20000));
    QCOMPARE(w.connection_type_label->text(), QString("Не подключен"));
    QCOMPARE(w.status_label->text(), QString("Не подключен"));
    QCOMPARE(w.exchange_counter_label->text(), QString("000/000"));
    QVERIFY(!any_page_enabled(w));
    QVERIFY(page->connect_button->isEnabled());
    QVERIFY(page->ip_edit->isEnabled() && page->port_edit->isEnabled());
    QVERIFY(w.connection_widget->usb_page->connect_button->isEnabled());
    // First no TCP connection may stay open; then the log size is noted and must not grow over 200
    // ms.
    QVERIFY(wait_until([&]() { return s.sim.control("connections").contains("tcp_open=0"); }, 30000));
    const int asked = s.sim.log().size();
    QTest::qWait(200);
    QCOMPARE(s.sim.log().size(), asked);
    BOX_SCRIPT_CLEAN(boxes);
}

// Changes the description, saves it through the confirm box and the password dialog, and checks
// that the whole image reaches the controller and is read back.
void Test_Modbus_Window::settings_write_sends_the_whole_image()
{
    Modbus_Session s;
    QVERIFY2(s.start(), qPrintable(s.error()));
    MainWindow &w = *s.window;
    QVERIFY(connected(s));
    Box_Script boxes;
    General_Settings_Widget *tab = w.settings_page->general_widget;
    tab->description_edit->setText(QStringLiteral("Щит 7"));
    boxes.expect(QStringLiteral("Сохранение настроек"));
    boxes.expect(QString(), true, type_password(password));
    const int from = s.sim.log().size();
    // The parameters page is disabled as soon as the save starts.
    w.settings_panel->apply_button->click();
    QVERIFY(!w.parameters_page->isEnabled());
    // The save counts as committed only when the simulator's commit counter reaches 1.
    QVERIFY(wait_until([&]() { return Sim_Settings::status_value(s.sim, "commits") == 1; }, 60000));
    QVERIFY(s.wait_idle_polling());
    // One more pass after the poll resumes, so the pages show the read-back state.
    QVERIFY(s.wait_polling(1));
    BOX_SCRIPT_CLEAN(boxes);
    QCOMPARE(boxes.seen.size(), 2);

    // the whole image as the controller now holds it: the scenario with the new description
    Settings_File_Image image;
    // The expected image is the scenario image with only the description replaced, encoded as
    // Controller_Text::encode does with the 10 it is given.
    Settings_Read_Image::decode(Usb_Session::scenario_read_image(), image);
    image.set_field_bytes(Settings_Field_Table::field("description"),
                          Controller_Text::encode(QStringLiteral("Щит 7"), 10));
    const QByteArray expected = Settings_Read_Image::encode(image);
    // Both the simulator's stored image and the window's read-back image must equal it.
    QCOMPARE(Usb_Settings_Image::read(), expected);
    QCOMPARE(Settings_Read_Image::encode(w.read_settings_block->settings_image), expected);
    // the open read, 13 chunks, the close (once), then the settings read again
    const QStringList log = Modbus_Requests::logged(s.sim, from);
    // The open is a read of function 3 at 0x4000, two registers.
    const int open = log.indexOf(Modbus_Requests::text(3, 0x4000, 2));
    QVERIFY(open >= 0);
    QCOMPARE(count(log, "16:0x3"), 13);
    QCOMPARE(count(log, "16:0x4000/6"), 1);
    const int close = log.indexOf("16:0x4000/6");
    // The ten requests right after the close are the settings read itself, with nothing in
    // between.
    QCOMPARE(log.mid(close + 1, 10), Modbus_Requests::settings_read());
    QCOMPARE(tab->description_edit->text(), QStringLiteral("Щит 7"));
    QVERIFY(all_pages_enabled(w));
    QCOMPARE(w.connection_type_label->text(), QString("Modbus TCP"));
}

// Reads the event log, then the standard tests, the control points of the newest test and their
// workbook, then the short tests, each checked in the simulator's log.
void Test_Modbus_Window::event_log_tests_and_control_points()
{
    Modbus_Session s;
    QVERIFY2(s.start(), qPrintable(s.error()));
    MainWindow &w = *s.window;
    QVERIFY(connected(s));
    Box_Script boxes;

    // the event log: 820 batches of file 2, then the settings read again
    Eventlog_Block *log_page = w.eventlog_block;
    int from = s.sim.log().size();
    // The read runs on after the click; its button turns into a cancel button meanwhile.
    log_page->read_button->click();
    QCOMPARE(log_page->read_button->text(), QString("Отмена"));
    QSignalSpy finished(log_page, &Eventlog_Block::read_finish);
    // The spy is made after the click and still sees read_finish, because the read ends later on
    // the event loop.
    QVERIFY(finished.wait(120000));
    QStringList log = Modbus_Requests::logged(s.sim, from);
    // 819 requests of 15 and one of 3 for file 2; the model still holds 9999 rows.
    QCOMPARE(count(log, "20:2/15"), 819);
    QCOMPARE(count(log, "20:2/3"), 1);
    QCOMPARE(log_page->model->rowCount(), 9999);
    QCOMPARE(log_page->model->row_texts(0),
             (QStringList{"1", "14.03.2025 09:15:00", "Факт события", "Установка часов"}));
    QCOMPARE(log_page->read_button->text(), QString("Считать журнал"));
    QVERIFY(s.wait_idle_polling());

    // the standard tests: newest on the left, file 17
    Tests_Window *t = w.battery_tests_page->tests_window;
    t->read_button->click();
    QVERIFY(!w.battery_tests_page->isEnabled());
    QVERIFY(s.wait_idle_polling());
    // All four places are filled, the newest test in place 0 from file 17 and the oldest in place
    // 3 from file 20.
    for (int p = 0; p < 4; ++p)
        QVERIFY(t->place(p).shown);
    QCOMPARE(t->place(0).summary.file, 17);
    QCOMPARE(t->place(3).summary.file, 20);
    QVERIFY(t->result_boxes[0]->toPlainText().contains("Результат: Низкая ост. емкость"));

    // its control points: 22 records of 13 registers and their 176 blocks
    from = s.sim.log().size();
    t->points_buttons[0]->click();
    QVERIFY(s.wait_idle_polling(120000));
    int heads = 0, blocks = 0;
    // Counts TCP reads of file 17: a record number divisible by 16 is a point head, any other a
    // block, giving 22 heads and 22 × 8 = 176 blocks.
    for (const Sim_Process::Log_Entry &e : s.sim.log().mid(from))
        if (e.link == "tcp" && e.function == 20 && e.address == 17)
            (e.record % 16 == 0 ? heads : blocks) += 1;
    QCOMPARE(heads, 22);
    QCOMPARE(blocks, 176);
    QVERIFY(t->place(0).points_loaded);
    QCOMPARE(t->points_model->index(0, 3).data().toString(), QString("50.71"));

    // and their workbook, read over Modbus
    QTemporaryDir dir;
    const QString path = dir.filePath("bt.xml");
    // The file dialog is answered with a path in a temporary directory; the box titled "Батарейный
    // тест" follows the save.
    boxes.expect("Сохранить данные", true, [&](QDialog *d) {
        auto *dialog = qobject_cast<QFileDialog *>(d);
        QVERIFY(dialog);
        dialog->selectFile(path);
    });
    boxes.expect("Батарейный тест");
    t->save_buttons[0]->click();
    // Both boxes have come and gone during the click itself.
    QCOMPARE(boxes.pending(), 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString book = QString::fromUtf8(file.readAll());
    QVERIFY(book.contains("Считано по протоколу:"));
    QVERIFY(book.contains(">Modbus<"));
    QVERIFY(book.contains("Группа АБ 2"));
    QVERIFY(book.contains("Серийный номер: 70412"));

    // the short tests
    Short_Tests_Window *st = w.battery_tests_page->short_tests_window;
    from = s.sim.log().size();
    st->read_button->click();
    QVERIFY(s.wait_idle_polling());
    log = Modbus_Requests::logged(s.sim, from);
    // The short tests read file 3 and never any file whose number starts with 1, so not file 17
    // either.
    QVERIFY(count(log, "20:3") > 0);
    QCOMPARE(count(log, "20:1"), 0);
    QVERIFY(st->shown(0));
    BOX_SCRIPT_CLEAN(boxes);
}

// Runs three guarded operations in one session, a short battery test, the clock and a contactor,
// and checks that each write went out once.
void Test_Modbus_Window::commands_clock_and_contactor()
{
    Modbus_Session s;
    QVERIFY2(s.start(), qPrintable(s.error()));
    MainWindow &w = *s.window;
    QVERIFY(connected(s));
    Box_Script boxes;
    Battery_Tests_Settings *form = w.battery_tests_page->settings_widget;

    // a battery command: the password once, the box of its acceptance, the state on the pages
    boxes.expect(QString(), true, type_password(password));
    boxes.expect(QStringLiteral("Информация"));
    // The start button is enabled only once the page has what it needs from the poll.
    QVERIFY(wait_until([&]() { return form->start_short_button->isEnabled(); }, 10000));
    form->start_short_button->click();
    QVERIFY(s.wait_idle_polling());
    // The last box seen is the acceptance message of the short test.
    QCOMPARE(boxes.seen.last().text, QString("Короткий батарейный тест запущен"));
    QCOMPARE(Sim_Settings::status_value(s.sim, "battery_command"), 5);
    QCOMPARE(s.sim.control("procedures"), QString("ok 0,0,1"));
    QVERIFY(s.wait_polling(2));
    QVERIFY(form->stop_short_button->isEnabled());
    QVERIFY(w.battery_tests_page->short_tests_window->test_running);

    // the clock: 12:00 in Moscow is 09:00 UTC
    w.time_widget->date_edit->setDate(QDate(2024, 3, 5));
    w.time_widget->time_edit->setTime(QTime(12, 0, 0));
    // The expected controller clock in UTC seconds; the check below allows up to 59 s of running
    // on after the set.
    const qint64 target = QDateTime(QDate(2024, 3, 5), QTime(9, 0, 0), Qt::UTC).toSecsSinceEpoch();
    w.time_widget->set_button->click();
    QVERIFY(s.wait_idle_polling());
    QCOMPARE(Sim_Settings::status_value(s.sim, "clock_sets"), 1);
    const qint64 clock = Sim_Settings::status_value(s.sim, "clock");
    QVERIFY2(clock >= target && clock < target + 60, qPrintable(QString::number(clock - target)));

    // a contactor: LLVD1 opened, the others as the controller reported them
    General_Parameters_Tab *t = w.parameters_page->general_tab;
    boxes.expect(QStringLiteral("Ручное управление контакторами"));
    QVERIFY(s.wait_polling(1));
    // Press and release are sent as mouse events on the box with index 1; the second contactor
    // label then reads "Разомкнут".
    QTest::mousePress(t->hand_control_boxes[1], Qt::LeftButton);
    QTest::mouseRelease(t->hand_control_boxes[1], Qt::LeftButton);
    QVERIFY(s.wait_idle_polling());
    QVERIFY(s.wait_polling(1));
    // The simulator reports the contactor state after the write.
    QCOMPARE(s.sim.control("contactors"), QString("ok 1"));
    QCOMPARE(texts(t->contactor_state_labels), QStringLiteral("Замкнут|Разомкнут|-|-"));

    // each guarded write went out once
    const QStringList log = Modbus_Requests::logged(s.sim);
    QCOMPARE(count(log, "16:0x4200/4"), 1);
    QCOMPARE(count(log, "16:0x4100/5"), 1);
    QCOMPARE(count(log, "16:0x4700/4"), 1);
    BOX_SCRIPT_CLEAN(boxes);
    QCOMPARE(boxes.pending(), 0);
}

// With input register 1 set to 500 in the simulator, a connect reads only that register, shows one
// error dialog and tears down with nothing loaded.
void Test_Modbus_Window::refused_protocol_reads_nothing()
{
    Modbus_Session s;
    QVERIFY2(s.start(), qPrintable(s.error()));
    QCOMPARE(s.sim.control(QString("input 1 500")), QString("ok"));
    Box_Script boxes;
    boxes.expect("Ошибка");
    MainWindow &w = *s.window;
    s.press_connect();
    QVERIFY(s.wait_torn_down(20000));
    QTest::qWait(300);
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].kind, QString("dialog"));
    QCOMPARE(boxes.seen[0].text, CustomMessageBox::message_text());
    // The single logged request is the read of input register 1.
    QCOMPARE(Modbus_Requests::logged(s.sim), QStringList{Modbus_Requests::text(4, 1, 1)});
    QVERIFY(!any_page_enabled(w));
    QCOMPARE(w.connection_type_label->text(), QString("Не подключен"));
    // The settings image still encodes like a default-constructed one: nothing was read into it.
    QCOMPARE(Settings_Read_Image::encode(w.read_settings_block->settings_image),
             Settings_Read_Image::encode(Settings_File_Image()));
    BOX_SCRIPT_CLEAN(boxes);
}

// Each row gives the simulator's fault command, the prefix of the request it leaves unanswered and
// whether a settings write is started to reach it.
void Test_Modbus_Window::disconnect_at_once_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("unanswered");  // the request the controller keeps unanswered
    QTest::addColumn<bool>("writing");
    QTest::newRow("at once/a silent poll read") << "tcp 4 0x0300 silent" << "4:0x0300/35" << false;
    // Any chunk write in 0x3000 to 0x3fff stays unanswered, which the prefix "16:0x3" matches.
    QTest::newRow("at once/a silent settings-write chunk") << "tcp 16 0x3000-0x3fff silent"
                                                           << "16:0x3" << true;
}

// Disconnects while a request hangs and checks that the teardown takes under a second, that no
// request follows the unanswered one and that no connection is left.
void Test_Modbus_Window::disconnect_at_once()
{
    // "Отключиться" while the controller keeps a request unanswered, with the program's own
    // time-outs (15 s for a read, 45 s for a settings-write step): the exchange is dropped and
    // the session ends now
    QFETCH(QString, fault);
    QFETCH(QString, unanswered);
    QFETCH(bool, writing);
    Modbus_Session s;
    QVERIFY2(s.start(), qPrintable(s.error()));
    MainWindow &w = *s.window;
    QVERIFY(connected(s));
    Box_Script boxes;
    const int from = s.sim.log().size();
    // The fault is set before the save, so the first chunk write of the image already hangs.
    QVERIFY(s.sim.fault(fault));
    if (writing) {
        w.settings_page->general_widget->description_edit->setText(QStringLiteral("Щит 7"));
        boxes.expect(QStringLiteral("Сохранение настроек"));
        boxes.expect(QString(), true, type_password(password));
        w.settings_panel->apply_button->click();
    }
    // The disconnect is pressed only once the hanging request is in the simulator's log.
    QVERIFY(wait_until([&]() { return count(Modbus_Requests::logged(s.sim, from), unanswered) > 0; },
                       60000));
    // a write cut off is not confirmed
    if (writing)
        boxes.expect(QStringLiteral("Ошибка"));
    QElapsedTimer clock;
    clock.start();
    s.press_disconnect();
    QVERIFY(!w.connection_widget->modbus_page->disconnect_button->isEnabled());
    QVERIFY(s.wait_torn_down(60000));
    const qint64 took = clock.elapsed();
    // an ending session does not wait the settling time of a guarded write
    const int bound_ms = 1000;
    QVERIFY2(took < bound_ms, qPrintable(QString::number(took)));
    BOX_SCRIPT_CLEAN(boxes);
    if (writing) {
        QCOMPARE(boxes.seen.last().text, QString("Нет соединения с контроллером"));
        // The commit counter stays 0: the cut-off write was not committed.
        QCOMPARE(Sim_Settings::status_value(s.sim, "commits"), qint64(0));
    } else {
        QVERIFY(boxes.seen.isEmpty());
    }
    QCOMPARE(w.connection_type_label->text(), QString("Не подключен"));
    QVERIFY(!any_page_enabled(w));
    // nothing more asked, no connection left
    QVERIFY(wait_until([&]() { return s.sim.control("connections").contains("tcp_open=0"); }, 30000));
    const int asked = s.sim.log().size();
    QTest::qWait(300);
    QCOMPARE(s.sim.log().size(), asked);
    // The unanswered request is the last one the simulator ever logged.
    QVERIFY(Modbus_Requests::logged(s.sim, from).last().startsWith(unanswered));
}

// One row breaks the opening read at 0x5190, the other a poll read at input 0; both faults close
// the connection.
void Test_Modbus_Window::labels_while_the_no_answer_box_is_open_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("at_connect");  // the opening read fails; else a pass of the poll
    QTest::newRow("no answer/opening read") << "tcp 3 0x5190 close" << true;
    QTest::newRow("no answer/poll pass") << "tcp 4 0 close" << false;
}

// Records both labels at the moment the error box opens, then compares them with the labels after
// it closes.
void Test_Modbus_Window::labels_while_the_no_answer_box_is_open()
{
    // the session is lost: while its box is open both labels show the link as not answering,
    // once closed as not connected
    QFETCH(QString, fault);
    QFETCH(bool, at_connect);
    Modbus_Session s;
    QVERIFY2(s.start(), qPrintable(s.error()));
    MainWindow &w = *s.window;
    // The poll row needs a running session before its fault; the opening-read row connects only
    // after the fault is set.
    if (!at_connect)
        QVERIFY(connected(s));
    Box_Script boxes;
    QStringList while_open;
    // Called as each box opens, while the window still shows the lost state.
    boxes.on_box = [&](const Modal_Request &) {
        while_open << w.status_label->text() << w.status_label->styleSheet()
                   << w.connection_type_label->text()
                   << w.connection_type_label->styleSheet();
    };
    boxes.expect("Ошибка");
    QVERIFY(s.sim.fault(fault));
    if (at_connect)
        s.press_connect();
    QVERIFY(s.wait_torn_down(60000));
    // The box may come after the teardown signal, so it is awaited on its own.
    QVERIFY(wait_until([&]() { return !boxes.seen.isEmpty(); }, 30000));
    QCOMPARE(boxes.seen.first().text, QString("Нет ответа от контроллера\nПроверьте подключение"));
    QCOMPARE(while_open,
             (QStringList{"Нет соединения", "QLabel{color: red; padding-left: 6px}",
                          "Нет соединения",
                          "QLabel{padding-left:6px; padding-top: 6px; color: red; font: bold}"}));
    QCOMPARE(w.status_label->text(), QString("Не подключен"));
    QCOMPARE(w.connection_type_label->text(), QString("Не подключен"));
    BOX_SCRIPT_CLEAN(boxes);
}

// Each row gives an address and a port that the window must refuse before any connection; an empty
// port means the simulator's own port.
void Test_Modbus_Window::address_refused_before_any_connection_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("text");
    const QString bad_address = "Неверно указан IP-адрес\nПроверьте поле \"IP-адрес\"";
    const QString bad_port = "Неверно указан порт\nПоле \"Порт\": число от 1 до 65535";
    // A scheme with no host, an octal part, a blank inside and a leading dash are all refused as
    // addresses.
    QTest::newRow("field/no host") << "http://" << "" << bad_address;
    QTest::newRow("field/octal") << "0177.0.0.1" << "" << bad_address;
    QTest::newRow("field/blank inside") << "127.0.0 .1" << "" << bad_address;
    QTest::newRow("field/option") << "-x" << "" << bad_address;
    // 0, 65536 and text with a letter are refused as ports, matching the range 1 to 65535 in the
    // message.
    QTest::newRow("field/port 0") << "127.0.0.1" << "0" << bad_port;
    QTest::newRow("field/port too big") << "127.0.0.1" << "65536" << bad_port;
    QTest::newRow("field/port not a number") << "127.0.0.1" << "50a" << bad_port;
}

// The rows share one session; the window must show the box, stay inactive and leave the simulator
// untouched.
void Test_Modbus_Window::address_refused_before_any_connection()
{
    QFETCH(QString, address);
    QFETCH(QString, port);
    QFETCH(QString, text);
    // A new session is started unless the previous row ended cleanly; a row that fails midway
    // leaves refusing_reusable false.
    if (!refusing || !refusing_reusable) {
        refusing.reset(new Modbus_Session);
        QVERIFY2(refusing->start(), qPrintable(refusing->error()));
    }
    refusing_reusable = false;
    Modbus_Session &s = *refusing;
    // Reset empties the simulator's log, so the empty-log check below covers this row only.
    QCOMPARE(s.sim.control("reset"), QString("ok"));
    const QString accepted = connections_field(s.sim, "tcp_accepted");
    MainWindow &w = *s.window;
    Modbus_Connection_Widget *page = w.connection_widget->modbus_page;
    QVERIFY(!w.modbus_connection->active() && page->connect_button->isEnabled());
    page->ip_edit->setText(address);
    page->port_edit->setText(port.isEmpty() ? QString::number(s.sim.tcp_port()) : port);
    Box_Script boxes;
    boxes.expect("Ошибка");
    s.press_connect();
    // The refusal box comes during press_connect itself, with no wait.
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].text, text);
    QVERIFY(!w.modbus_connection->active());
    QVERIFY(page->connect_button->isEnabled());
    QTest::qWait(100);
    // An unchanged accepted count means no TCP connection was made.
    QCOMPARE(connections_field(s.sim, "tcp_accepted"), accepted);
    QVERIFY(s.sim.log().isEmpty());
    BOX_SCRIPT_CLEAN(boxes);
    // Set only here, after every check of the row has passed.
    refusing_reusable = true;
}

void Test_Modbus_Window::address_as_a_web_address_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("web/scheme") << "http://127.0.0.1";
    QTest::newRow("web/port in the address") << "127.0.0.1:5020";
}

// Enters the address with a scheme or with a port and checks that the link connects to the bare
// host on the port field's port.
void Test_Modbus_Window::address_as_a_web_address()
{
    // the host of the text connects; a port typed in it is not used
    QFETCH(QString, address);
    Modbus_Session s;
    QVERIFY2(s.start(), qPrintable(s.error()));
    MainWindow &w = *s.window;
    w.connection_widget->modbus_page->ip_edit->setText(address);
    Box_Script boxes;
    QVERIFY(connected(s));
    QCOMPARE(w.modbus_link->address.host, QString("127.0.0.1"));
    // The port comes from the port field, not the 5020 in the address text.
    QCOMPARE(w.modbus_link->address.port, s.sim.tcp_port());
    QCOMPARE(w.connection_type_label->styleSheet(), green_bold);
    QVERIFY(boxes.seen.isEmpty());
    BOX_SCRIPT_CLEAN(boxes);
}

// QTEST_MAIN, unlike the GUI-less tests, gives the window and its dialogs an application to run
// in.
QTEST_MAIN(Test_Modbus_Window)
#include "test_modbus_window.moc"
