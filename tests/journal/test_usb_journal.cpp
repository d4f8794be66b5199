// The event log and the battery tests through the real main window, its USB mode over the
// simulated controller in the test process. The event ring read newest first with progress,
// cancel and disconnect; the standard tests with their control points and the short tests; the
// battery-test and equalizing-charge commands and the buttons that follow the controller; the
// faults of the simulator reported with nothing wrong shown.

#include "usb/Usb_Session.h"

#include "app/MainWindow.h"
#include "link/Register_Operations.h"
#include "app/Monitoring_Pass_Input_Widget.h"
#include "app/Password_Input_Dialog.h"
#include "link/Guarded_Command.h"
#include "journal/Battery_Tests_Page.h"
#include "journal/Battery_Tests_Settings.h"
#include "journal/Control_Point_Grid.h"
#include "journal/Control_Points_Read.h"
#include "journal/Control_Points_Table_Model.h"
#include "journal/Event_Log_Model.h"
#include "journal/Event_Log_Read.h"
#include "journal/Eventlog_Block.h"
#include "journal/Short_Tests_Window.h"
#include "journal/Test_Summary_Read.h"
#include "journal/Tests_Window.h"
#include "parameters/General_Parameters_Tab.h"
#include "parameters/Input_Register_Map.h"
#include "parameters/Parameters_Page.h"
#include "parameters/Poll_Block_Table.h"
#include "parameters/Read_Parameters_Block.h"
#include "settings/Time_Widget.h"
#include "support/Box_Script.h"
#include "support/Wait_Until.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <utility>

namespace {

const QString sim_password = QStringLiteral("T3st01");  // the scenario's monitoring password
const QString no_answer_text = QStringLiteral("Нет ответа от контроллера\nПроверьте подключение");

std::function<void(QDialog *)> type_password(const QString &text)
{
    return [text](QDialog *d) {
        auto *dialog = qobject_cast<Password_Input_Dialog *>(d);
        QVERIFY(dialog);
        dialog->password_input->setText(text);
        dialog->ok_button->click();
    };
}

// the file-record requests of the simulator's log: file and first record
QList<QPair<int, int>> file_reads(const Sim_Control &sim)
{
    QList<QPair<int, int>> out;
    for (const Sim_Log_Line &e : sim.log())
        if (e.link == QLatin1String("usb") && e.function == 20)
            out.append({e.address, e.record});
    return out;
}

int count_file(const QList<QPair<int, int>> &reads, int file)
{
    int n = 0;
    for (const auto &r : reads)
        n += r.first == file;
    return n;
}

// the text of a result box without its markup
QString box_text(QTextEdit *box)
{
    return box->toPlainText();
}

} // namespace

class Test_Usb_Journal : public QObject
{
    Q_OBJECT

    // a session the rows of a function share, reconnected to the reset controller for each row;
    // dropped when a row fails
    std::unique_ptr<Usb_Session> kept;

private slots:
    void cleanup()
    {
        if (QTest::currentTestFailed())
            kept.reset();
    }
    void event_log_read_newest_first();
    void event_log_cancel_ends_within_one_batch();
    void event_log_disconnect_ends_within_one_batch();
    void event_log_faults_are_reported_data();
    void event_log_faults_are_reported();
    void standard_tests_and_control_points();
    void short_tests();
    void newest_slot_outside_the_ring_reads_nothing();
    void control_point_read_ends_on_disconnect();
    void test_read_faults_show_nothing_data();
    void test_read_faults_show_nothing();
    void commands_reach_the_controller_and_the_buttons_follow();
    void command_refused_or_lost();
    void buttons_show_the_state_last_known();
    void one_operation_at_a_time();

private:
    // the kept session connected and polling, with the controller as the scenario has it
    bool connect_kept();
};

bool Test_Usb_Journal::connect_kept()
{
    if (kept)
        return kept->reconnect_polling();
    kept.reset(new Usb_Session);
    return kept->connect_polling();
}

void Test_Usb_Journal::event_log_read_newest_first()
{
    Usb_Session s;
    QVERIFY2(s.start(), qPrintable(s.error()));
    Box_Script boxes;
    MainWindow &w = *s.window;
    Eventlog_Block *page = w.eventlog_block;
    QVERIFY(!page->read_button->isEnabled());
    // pressed as soon as the connection's settings read has finished, before any pass ended: the
    // read waits for the first pass and starts from the newest index that pass read
    s.press_connect();
    QVERIFY(wait_until([&]() { return page->read_button->isEnabled(); }, 30000));
    QCOMPARE(s.passes_ended, 0);
    QCOMPARE(page->model->rowCount(), 0);

    QList<int> progress;
    connect(page->progress_bar, &QProgressBar::valueChanged, [&](int v) { progress << v; });
    QSignalSpy finished(page, &Eventlog_Block::read_finish);
    const int reads_before = file_reads(s.sim).size();
    page->read_button->click();
    QCOMPARE(page->read_button->text(), QString("Отмена"));
    QVERIFY(page->read_button->isEnabled());
    QVERIFY(!page->table->isEnabled());
    QVERIFY(!w.parameters_page->isEnabled());
    QVERIFY(finished.wait(120000));

    // 820 batches in ring order: 819 of 15, the last of 3
    s.sim.control("ping");
    const QList<QPair<int, int>> reads = file_reads(s.sim).mid(reads_before);
    QCOMPARE(reads.size(), 820);
    for (int k = 0; k < reads.size(); ++k)
        QCOMPARE(reads[k], qMakePair(2, 15 * k));
    int last_count = 0;
    for (const Sim_Log_Line &e : s.sim.log())
        if (e.function == 20 && e.record == 12285)
            last_count = e.count;
    QCOMPARE(last_count, 3);
    // the bar after the first batch, every eighth and the last; 0 at the end
    QCOMPARE(progress.mid(0, 3), QList<int>({15, 135, 255}));
    QCOMPARE(progress.size(), 104 + 1);
    QCOMPARE(progress.value(progress.size() - 2), 12288);
    QCOMPARE(page->progress_bar->value(), 0);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(page->read_button->text(), QString("Считать журнал"));
    QVERIFY(page->table->isEnabled());

    // the walk from the newest index 3141: 5430 .. 12287, 0 .. 3141, one of them erased (3140)
    const Event_Log_Model *m = page->model;
    QCOMPARE(m->rowCount(), 9999);
    const QList<QStringList> newest{
        {"1", "14.03.2025 09:15:00", "Факт события", "Установка часов"},
        {"2", "14.03.2025 09:12:00", "Факт события", ""},
        {"3", "14.03.2025 09:10:00", "Факт события", "Сохранение настроек"},
        {"4", "14.03.2025 09:05:00", "Начало", "Авария блока группы 2"},
        {"5", "14.03.2025 09:02:00", "Факт события", "Сохранение настроек (SNMPv3: 10.20.30.200)"},
        {"6", "14.03.2025 09:01:30", "Факт события", "Сброс пароля меню и настроек SNMPv3 "},
        {"7", "14.03.2025 08:58:12", "Начало", "Авария фазы 2"},
        {"8", "13.03.2025 21:22:47", "Начало", "Авария сухого контакта 3"}};
    for (int r = 0; r < newest.size(); ++r)
        QCOMPARE(m->row_texts(r), newest[r]);
    QCOMPARE(m->row_texts(17)[3], QString("Сохранение настроек (MB: 192.168.1.20)"));
    // every row older than the one above it, the oldest shown last
    for (int r = 1; r < m->rowCount(); ++r)
        QVERIFY2(m->rows().ring_records()[r].time <= m->rows().ring_records()[r - 1].time, qPrintable(QString::number(r)));
    // the ring's older history holds every other kind of event the log names
    QSet<QString> texts;
    for (int r = 0; r < m->rowCount(); ++r)
        texts.insert(m->cell_text(r, Event_Log_Model::Event));
    for (const char *text : {"Контактор LLVD1 отключен", "Авария контактора LLVD1",
                             "Отключен автомат защиты батареи группы 2", "Авария ДЗУ 2",
                             "Запуск выравнивающего заряда", "Выравнивающий заряд АБ",
                             "Ток заряда меньше 2 А", "Включение КРД-7"})
        QVERIFY2(texts.contains(QString::fromUtf8(text)), text);
    QCOMPARE(m->row_texts(9998)[0], QString("9999"));
    QVERIFY(!m->row_texts(9998)[3].isEmpty());

    // the poll resumes after a settings read; the counter belongs to the pass again
    QVERIFY(s.wait_idle_polling());
    QVERIFY(s.wait_polling(1));
    BOX_SCRIPT_CLEAN(boxes);
}

void Test_Usb_Journal::event_log_cancel_ends_within_one_batch()
{
    Usb_Session s;
    QVERIFY(s.connect_polling());
    Box_Script boxes;
    MainWindow &w = *s.window;
    Eventlog_Block *page = w.eventlog_block;
    QSignalSpy finished(page, &Eventlog_Block::read_finish);

    // cancelled while it still waits for the pass: nothing of the ring is read
    const int before = count_file(file_reads(s.sim), 2);
    page->read_button->click();
    page->read_button->click();
    QCOMPARE(page->read_button->text(), QString("Считать журнал"));
    QVERIFY(finished.wait(30000));
    s.sim.control("ping");
    QCOMPARE(count_file(file_reads(s.sim), 2), before);
    QVERIFY(s.wait_idle_polling());

    // cancelled in the middle: the batch in flight is the last one
    page->read_button->click();
    QVERIFY(wait_until([&]() { return w.usb_parts.operations->eventlog_read->next_index() >= 150; },
                            60000));
    page->read_button->click();
    const int asked = w.usb_parts.operations->eventlog_read->next_index();
    QCOMPARE(page->read_button->text(), QString("Считать журнал"));
    QVERIFY(page->table->isEnabled());
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.size(), 2);
    s.sim.control("ping");
    QCOMPARE(count_file(file_reads(s.sim), 2) - before, (asked + 14) / 15);
    QCOMPARE(page->model->rowCount(), 0);
    QCOMPARE(page->progress_bar->value(), 0);
    QVERIFY(s.wait_idle_polling());
    QVERIFY(page->read_button->isEnabled());
    BOX_SCRIPT_CLEAN(boxes);
}

void Test_Usb_Journal::event_log_disconnect_ends_within_one_batch()
{
    Usb_Session s;
    QVERIFY(s.connect_polling());
    Box_Script boxes;
    MainWindow &w = *s.window;
    Eventlog_Block *page = w.eventlog_block;
    QSignalSpy finished(page, &Eventlog_Block::read_finish);
    page->read_button->click();
    QVERIFY(wait_until([&]() { return w.usb_parts.operations->eventlog_read->next_index() >= 90; },
                            60000));
    const int before = count_file(file_reads(s.sim), 2);
    s.press_disconnect();
    QVERIFY(s.wait_torn_down(10000));
    s.sim.control("ping");
    QVERIFY(count_file(file_reads(s.sim), 2) - before <= 1);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(page->read_button->text(), QString("Считать журнал"));
    QVERIFY(!page->read_button->isEnabled());
    QCOMPARE(page->model->rowCount(), 0);
    QVERIFY(w.usb_connection->operation() == Connection_Mode::Operation::None);
    BOX_SCRIPT_CLEAN(boxes);
}

void Test_Usb_Journal::event_log_faults_are_reported_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("fault/silent batch (zeros)") << "usb 20 2 silent 1";
    QTest::newRow("fault/short reply") << "usb 20 2 short 1";
    QTest::newRow("fault/cut to 100 bytes") << "usb 20 2 short:100 1";
    QTest::newRow("fault/exception") << "usb 20 2 exception:4 1";
}

void Test_Usb_Journal::event_log_faults_are_reported()
{
    QFETCH(QString, fault);
    // the rows share a window: each sets the page it looks at
    QVERIFY(connect_kept());
    Usb_Session &s = *kept;
    Box_Script boxes;
    MainWindow &w = *s.window;
    Eventlog_Block *page = w.eventlog_block;
    // the page shows a log already: a failed read leaves it as it was
    QVector<Event_Record> ring(12288);
    ring[7].presence = 0;
    ring[7].code = 512;
    page->model->show_ring(ring, 7, 0);
    QSignalSpy finished(page, &Eventlog_Block::read_finish);
    QVERIFY(s.sim.fault(fault));
    boxes.expect(QStringLiteral("Ошибка"));
    page->read_button->click();
    QVERIFY(finished.wait(60000));
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].text, no_answer_text);
    QCOMPARE(page->model->rowCount(), 1);
    QCOMPARE(page->model->row_texts(0)[3], QString("Включение КРД-7"));
    // the first batch failed: nothing more was asked
    s.sim.control("ping");
    QCOMPARE(count_file(file_reads(s.sim), 2), 1);
    QVERIFY(s.wait_idle_polling());
    QCOMPARE(page->read_button->text(), QString("Считать журнал"));
    BOX_SCRIPT_CLEAN(boxes);
}

void Test_Usb_Journal::standard_tests_and_control_points()
{
    Usb_Session s;
    QVERIFY(s.connect_polling());
    Box_Script boxes;
    MainWindow &w = *s.window;
    Tests_Window *t = w.battery_tests_page->tests_window;
    QVERIFY(t->read_button->isEnabled());

    const int before = file_reads(s.sim).size();
    t->read_button->click();
    QVERIFY(!w.battery_tests_page->isEnabled());
    QVERIFY(s.wait_idle_polling());
    s.sim.control("ping");

    // newest slot 1: files 20, 21, 16, 17; each summary is the record after the last point
    const QList<QPair<int, int>> reads = file_reads(s.sim).mid(before);
    QList<QPair<int, int>> expected;
    const QList<QPair<int, int>> files{{20, 11}, {21, 5}, {16, 11}, {17, 8}};
    for (const auto &f : files)
        for (int p = 0; p < f.second; ++p)
            expected.append({f.first, 16 * p});
    QCOMPARE(reads, expected);

    // the newest on the left: files 17, 16, 21, 20; the zone of the scenario is +3 h
    for (int p = 0; p < 4; ++p) {
        QVERIFY(t->result_boxes[p]->isVisible() || !w.isVisible());
        QVERIFY(t->place(p).shown);
        QVERIFY(!t->place(p).points_loaded);
        QVERIFY(t->points_buttons[p]->isEnabled());
    }
    QCOMPARE(t->place(0).summary.file, 17);
    QCOMPARE(t->place(3).summary.file, 20);
    QCOMPARE(box_text(t->result_boxes[0]),
             QString("Время начала: 01.03.2025 11:00:02\nДлительность: 07:00:08\n"
                     "Емкость батареи: 140.058 Ач\nНапряжение завершения: 44.40 В\n"
                     "Температура завершения: 21.9 C \nСредний ток разряда: 20.000 А\n"
                     "Установленная емкость: 200 Ач\nРезультат: Низкая ост. емкость"));
    QVERIFY(box_text(t->result_boxes[1]).contains("Температура завершения: - \n"));
    QVERIFY(box_text(t->result_boxes[1]).contains("Результат: Успешное завершение"));
    QVERIFY(box_text(t->result_boxes[2]).contains("Длительность: 03:41:17"));
    QVERIFY(box_text(t->result_boxes[2]).contains("Результат: Прерван пользователем"));
    QVERIFY(box_text(t->result_boxes[3]).contains("Время начала: 10.03.2024 05:00:00"));
    QCOMPARE(t->time_zone, qint16(12));
    QCOMPARE(t->serial_number, 70412u);
    QCOMPARE(t->battery_group_count, quint16(2));

    // the control points of the newest test: 22 point records and 176 blocks of file 17
    const int points_before = file_reads(s.sim).size();
    t->points_buttons[0]->click();
    QVERIFY(s.wait_idle_polling());
    s.sim.control("ping");
    const QList<QPair<int, int>> point_reads = file_reads(s.sim).mid(points_before);
    QCOMPARE(point_reads.size(), 198);
    QCOMPARE(point_reads.first(), qMakePair(17, 0));
    QCOMPARE(point_reads[9], qMakePair(17, 16));
    QCOMPARE(point_reads.last(), qMakePair(17, 344));
    QVERIFY(t->place(0).points_loaded);
    const Control_Points_Table_Model *model = t->points_model;
    QCOMPARE(model->rowCount(), 8);
    const QStringList first_row{"01.03.2025\n11:00:02", "0", "0.0", "50.71", "21.4", "20.000"};
    for (int c = 0; c < 6; ++c)
        QCOMPARE(model->index(0, c).data().toString(), first_row[c]);
    QCOMPARE(model->index(7, 2).data().toString(), QString("140.1"));
    QCOMPARE(model->index(7, 3).data().toString(), QString("44.40"));
    const Control_Point_Grid *grid = model->grid(0);
    QVERIFY(grid);
    QCOMPARE(grid->cell_text(0, 2), QString("Блок 1"));
    QCOMPARE(grid->cell_text(2, 0), QString("Группа 1"));
    QCOMPARE(grid->cell_text(2, 1), QString("0.000"));
    QVERIFY(grid->cell_text(2, 2).startsWith("12."));
    QCOMPARE(grid->cell_text(2, 2 + 2 * 4), QString("-"));   // monoblock 5: none
    QCOMPARE(grid->cell_text(4, 1), QString());               // group 3: not in the mask
    QCOMPARE(grid->cell_text(4, 0), QString("Группа 3"));
    QVERIFY(t->result_boxes[0]->styleSheet().contains("#ddc5ff"));
    QVERIFY(t->colour_strip->styleSheet().contains("#ddc5ff"));
    QVERIFY(t->save_panels[0]->isEnabled());
    QVERIFY(!t->save_buttons[0]->isHidden());

    // a loaded test shows again at once, without a request
    const int again = file_reads(s.sim).size();
    t->points_buttons[3]->setEnabled(true);
    t->points_buttons[0]->click();
    QVERIFY(w.usb_connection->operation() == Connection_Mode::Operation::None);
    s.sim.control("ping");
    QCOMPARE(file_reads(s.sim).size(), again);

    // a new summary read forgets the points and starts grey
    t->read_button->click();
    QVERIFY(s.wait_idle_polling());
    QVERIFY(!t->place(0).points_loaded);
    QVERIFY(t->result_boxes[0]->styleSheet().contains("#d9d9d9"));
    QVERIFY(t->points_table->isHidden());
    BOX_SCRIPT_CLEAN(boxes);
}

void Test_Usb_Journal::short_tests()
{
    Usb_Session s;
    QVERIFY(s.connect_polling());
    Box_Script boxes;
    MainWindow &w = *s.window;
    Short_Tests_Window *t = w.battery_tests_page->short_tests_window;
    const int before = file_reads(s.sim).size();
    t->read_button->click();
    QVERIFY(s.wait_idle_polling());
    s.sim.control("ping");
    // newest slot 4: files 33 to 36, two zero points before each summary
    QList<QPair<int, int>> expected;
    for (int file = 33; file <= 36; ++file)
        for (int r : {0, 16, 32})
            expected.append({file, r});
    QCOMPARE(file_reads(s.sim).mid(before), expected);
    for (int p = 0; p < 4; ++p)
        QVERIFY(t->shown(p));
    QCOMPARE(t->summary(0).file, 36);
    QCOMPARE(box_text(t->result_boxes[0]),
             QString("Время начала: 07.03.2025 05:05:33\nДлительность: 00:10:01\n"
                     "Емкость батареи: 3.339 Ач\nНапряжение завершения: 49.76 В\n"
                     "Температура завершения: 20.9 C \nСредний ток разряда: 20.000 А\n"
                     "Установленная емкость: 200 Ач\nРезультат: Короткий тест пройден"));
    QVERIFY(box_text(t->result_boxes[1]).contains("Результат: Тест не пройден"));
    QCOMPARE(t->summary(3).file, 33);
    // the zero points of each test, followed by its summary
    const Test_Summary_List &read = t->last_read();
    QCOMPARE(read.zero_points[0].size(), 3);
    QCOMPARE(read.zero_points[0][0].duration, 0);
    QCOMPARE(read.zero_points[0][2].result_code, qint16(10));
    QCOMPARE(read.zero_points[1][2].result_code, qint16(11));
    BOX_SCRIPT_CLEAN(boxes);
}

void Test_Usb_Journal::newest_slot_outside_the_ring_reads_nothing()
{
    Usb_Session s;
    QVERIFY(s.connect_polling());
    Box_Script boxes;
    MainWindow &w = *s.window;
    Tests_Window *t = w.battery_tests_page->tests_window;
    t->read_button->click();
    QVERIFY(s.wait_idle_polling());
    QVERIFY(t->place(0).shown);
    // the controller names slot 6 for the newest standard test, 0xFFFF for the short one
    QVERIFY(s.sim.control("input 10 6").startsWith("ok"));
    QVERIFY(s.sim.control("input 16 65535").startsWith("ok"));
    // the reads take the slots the poll read last
    QVERIFY(s.wait_fresh_pass());
    const int before = file_reads(s.sim).size();
    t->read_button->click();
    QVERIFY(s.wait_idle_polling());
    w.battery_tests_page->short_tests_window->read_button->click();
    QVERIFY(s.wait_idle_polling());
    s.sim.control("ping");
    QCOMPARE(file_reads(s.sim).size(), before);
    for (int p = 0; p < 4; ++p) {
        QVERIFY(!t->place(p).shown);
        QVERIFY(t->result_boxes[p]->isHidden());
        QVERIFY(!w.battery_tests_page->short_tests_window->shown(p));
    }
    BOX_SCRIPT_CLEAN(boxes);
}

void Test_Usb_Journal::control_point_read_ends_on_disconnect()
{
    Usb_Session s;
    QVERIFY(s.connect_polling());
    Box_Script boxes;
    MainWindow &w = *s.window;
    Tests_Window *t = w.battery_tests_page->tests_window;
    // a place without a test: the read asks nothing and the poll goes on
    const int before = file_reads(s.sim).size();
    emit t->points_requested(1);
    QVERIFY((w.usb_connection->operation() != Connection_Mode::Operation::None));
    QVERIFY(s.wait_idle_polling());
    s.sim.control("ping");
    QCOMPARE(file_reads(s.sim).size(), before);

    t->read_button->click();
    QVERIFY(s.wait_idle_polling());
    t->points_buttons[1]->click();
    QVERIFY(wait_until([&]() { return count_file(file_reads(s.sim), 16) >= 30; }, 60000));
    s.press_disconnect();
    const int asked = count_file(file_reads(s.sim), 16);
    QVERIFY(s.wait_torn_down(10000));
    s.sim.control("ping");
    QVERIFY(count_file(file_reads(s.sim), 16) - asked <= 1);
    QVERIFY(!t->place(1).points_loaded);
    QVERIFY(t->result_boxes[1]->isHidden());
    QVERIFY(!t->read_button->isEnabled());
    QVERIFY(w.usb_connection->operation() == Connection_Mode::Operation::None);
    BOX_SCRIPT_CLEAN(boxes);
}

void Test_Usb_Journal::test_read_faults_show_nothing_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("points");
    QTest::newRow("summary/silent (zeros)") << "usb 20 21 silent 1" << false;
    QTest::newRow("summary/short") << "usb 20 16 short 1" << false;
    QTest::newRow("summary/exception") << "usb 20 17 exception:2 1" << false;
    QTest::newRow("points/silent (zeros)") << "usb 20 17 silent 1" << true;
    QTest::newRow("points/short reply") << "usb 20 17 short:20 1" << true;
}

void Test_Usb_Journal::test_read_faults_show_nothing()
{
    QFETCH(QString, fault);
    QFETCH(bool, points);
    Usb_Session s;
    QVERIFY(s.connect_polling());
    Box_Script boxes;
    MainWindow &w = *s.window;
    Tests_Window *t = w.battery_tests_page->tests_window;
    if (points) {
        t->read_button->click();
        QVERIFY(s.wait_idle_polling());
    }
    QVERIFY(s.sim.fault(fault));
    boxes.expect(QStringLiteral("Ошибка"));
    if (points)
        t->points_buttons[0]->click();
    else
        t->read_button->click();
    QVERIFY(s.wait_idle_polling());
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].text, no_answer_text);
    if (points) {
        QVERIFY(!t->place(0).points_loaded);
        QVERIFY(t->points_table->isHidden());
        QVERIFY(t->points_buttons[0]->isEnabled());
        QVERIFY(t->read_button->isEnabled());
    } else {
        for (int p = 0; p < 4; ++p) {
            QVERIFY(!t->place(p).shown);
            QVERIFY(t->result_boxes[p]->isHidden());
        }
    }
    BOX_SCRIPT_CLEAN(boxes);
}

void Test_Usb_Journal::commands_reach_the_controller_and_the_buttons_follow()
{
    Usb_Session s;
    QVERIFY(s.connect_polling());
    Box_Script boxes;
    MainWindow &w = *s.window;
    Battery_Tests_Settings *form = w.battery_tests_page->settings_widget;
    QPushButton *equalize = w.parameters_page->general_tab->equalize_button;
    QVERIFY(wait_until([&]() { return form->start_short_button->isEnabled(); }, 10000));
    QVERIFY(!form->stop_short_button->isEnabled());

    const auto command = [&](QPushButton *button, const QString &text, int code) {
        boxes.expect(QStringLiteral("Информация"));
        button->click();
        QVERIFY(s.wait_idle_polling());
        QCOMPARE(boxes.seen.last().text, text);
        QCOMPARE(boxes.seen.last().title, QString("Информация"));
        QVERIFY(s.sim.control("status").contains(QStringLiteral("battery_command=%1").arg(code)));
        // the next pass reads the controller's new state
        QVERIFY(s.wait_fresh_pass());
    };

    // the first command asks for the password
    boxes.expect(QString(), true, type_password(sim_password));
    command(form->start_short_button, "Короткий батарейный тест запущен", 5);
    QVERIFY(w.settings_panel->password_entered);
    QVERIFY(form->stop_short_button->isEnabled());
    QVERIFY(!form->start_short_button->isEnabled());
    QVERIFY(!form->start_standart_button->isEnabled());
    QVERIFY(!equalize->isEnabled());
    QVERIFY(w.battery_tests_page->short_tests_window->test_running);

    command(form->stop_short_button, "Короткий батарейный тест прерван", 4);
    QVERIFY(form->start_short_button->isEnabled());
    QVERIFY(!form->stop_short_button->isEnabled());

    command(form->start_standart_button, "Стандартный батарейный тест запущен", 1);
    QVERIFY(form->stop_standart_button->isEnabled());
    QVERIFY(!form->start_short_button->isEnabled());
    QVERIFY(w.battery_tests_page->tests_window->test_running);
    // the newest test while a test runs
    Tests_Window *t = w.battery_tests_page->tests_window;
    t->read_button->click();
    QVERIFY(s.wait_idle_polling());
    QCOMPARE(t->result_boxes[0]->toPlainText(), QString("ИДЕТ ТЕСТ"));
    QVERIFY(t->points_buttons[0]->isHidden());
    QVERIFY(!t->points_buttons[1]->isHidden());

    command(form->stop_standart_button, "Стандартный батарейный тест прерван", 0);
    QVERIFY(form->start_standart_button->isEnabled());
    QVERIFY(equalize->isEnabled());

    command(equalize, "Выравнивающий заряд запущен", 3);
    QVERIFY(w.parameters_page->general_tab->equalize_running);
    command(equalize, "Выравнивающий заряд прерван", 2);
    QVERIFY(!w.parameters_page->general_tab->equalize_running);
    BOX_SCRIPT_CLEAN(boxes);
}

void Test_Usb_Journal::command_refused_or_lost()
{
    Usb_Session s;
    QVERIFY(s.connect_polling());
    Box_Script boxes;
    MainWindow &w = *s.window;
    Battery_Tests_Settings *form = w.battery_tests_page->settings_widget;
    QVERIFY(wait_until([&]() { return form->start_short_button->isEnabled(); }, 10000));

    // a wrong password: refused, the password asked again next time
    boxes.expect(QString(), true, type_password(QStringLiteral("Wrong1")));
    boxes.expect(QStringLiteral("Ошибка"));
    form->start_short_button->click();
    QVERIFY(s.wait_idle_polling());
    QCOMPARE(boxes.seen.last().text,
             QString("Команда не отправлена\nУбедитесь что пароль мониторинга введен верно"));
    QVERIFY(!w.settings_panel->password_entered);
    QVERIFY(s.sim.control("status").contains("battery_command=-1"));

    // the right password, but the answer comes cut short or with a wrong echo: no connection
    QVERIFY(s.sim.fault("usb 16 0x4200 short 1"));
    boxes.expect(QString(), true, type_password(sim_password));
    boxes.expect(QStringLiteral("Ошибка"));
    form->start_short_button->click();
    QVERIFY(s.wait_idle_polling());
    QCOMPARE(boxes.seen.size(), 4);
    QCOMPARE(boxes.seen.last().text, QString("Нет соединения с контроллером"));
    QVERIFY(w.settings_panel->password_entered);
    QVERIFY(s.sim.fault("usb 16 0x4200 wrong_echo 1"));
    boxes.expect(QStringLiteral("Ошибка"));
    form->start_short_button->click();
    QVERIFY(s.wait_idle_polling());
    QCOMPARE(boxes.seen.size(), 5);
    QCOMPARE(boxes.seen.last().text, QString("Нет соединения с контроллером"));

    // no answer in time: given up once, a late answer changes nothing
    w.usb_parts.operations->command->give_up_ms = 200;
    QVERIFY(s.sim.fault("usb 16 0x4200 slow:1500 1"));
    boxes.expect(QStringLiteral("Ошибка"));
    form->stop_short_button->setEnabled(true);
    form->stop_short_button->click();
    QVERIFY(wait_until([&]() { return boxes.seen.size() == 6; }, 10000));
    QCOMPARE(boxes.seen.last().text, QString("Нет соединения с контроллером"));
    QVERIFY(s.wait_idle_polling());
    run_events_for(300);
    QCOMPARE(boxes.seen.size(), 6);
    BOX_SCRIPT_CLEAN(boxes);
}

// Between a settings read and the pass after it the command buttons show the controller's
// procedures as last known in this session, and a click sends the command its button names.
void Test_Usb_Journal::buttons_show_the_state_last_known()
{
    Usb_Session s;
    QVERIFY(s.start());
    Box_Script boxes;
    MainWindow &w = *s.window;
    Battery_Tests_Settings *form = w.battery_tests_page->settings_widget;
    QPushButton *equalize = w.parameters_page->general_tab->equalize_button;
    w.settings_panel->password_edit->setText(sim_password);
    w.settings_panel->password_entered = true;
    // start std, stop std, start short, stop short, the charge
    const auto shown = [&]() {
        QString got;
        for (QPushButton *b : {form->start_standart_button, form->stop_standart_button,
                               form->start_short_button, form->stop_short_button, equalize})
            got += b->isEnabled() ? '1' : '0';
        return got;
    };
    // each settings read's end, before the pass after it: the buttons, and what at_reread does
    QStringList at_reread;
    std::function<void()> click_at_reread;
    QObject watch;
    connect(w.usb_connection, &Connection_Mode::established, &watch, [&]() {
        at_reread << shown();
        if (click_at_reread)
            QTimer::singleShot(0, &watch, std::exchange(click_at_reread, nullptr));
    });

    // a standard test runs before the program connects: nothing usable until the first pass
    // tells it, then only its stop
    QCOMPARE(s.sim.control(QStringLiteral("alarms A2=0x00000040")), QStringLiteral("ok"));
    s.press_connect();
    QVERIFY(s.wait_idle_polling());
    QCOMPARE(at_reread, QStringList{"00000"});
    QVERIFY(s.wait_fresh_pass());
    QCOMPARE(shown(), QStringLiteral("01000"));

    // an operation while the test runs: the settings read after it keeps the test's buttons
    w.time_widget->set_button->click();
    QVERIFY(s.wait_idle_polling());
    QCOMPARE(at_reread.last(), QStringLiteral("01000"));
    QVERIFY(s.wait_fresh_pass());

    // stopped; then the charge started, and its button clicked right after the settings read:
    // the command sent is the one the caption names
    boxes.expect(QStringLiteral("Информация"));
    form->stop_standart_button->click();
    QVERIFY(s.wait_idle_polling());
    QVERIFY(s.wait_fresh_pass());
    QCOMPARE(shown(), QStringLiteral("10101"));
    QString caption;
    click_at_reread = [&]() {
        caption = equalize->text();
        equalize->click();
    };
    boxes.expect(QStringLiteral("Информация"));
    boxes.expect(QStringLiteral("Информация"));
    equalize->click();
    QVERIFY(wait_until([&]() { return boxes.seen.size() == 3 && !click_at_reread; }, 10000));
    QVERIFY(s.wait_idle_polling());
    QCOMPARE(boxes.seen.last().text,
             caption == QLatin1String("Остановить выравнивающий заряд")
                 ? QStringLiteral("Выравнивающий заряд прерван")
                 : QStringLiteral("Выравнивающий заряд запущен"));
    QVERIFY(s.sim.control("status").contains(
        QStringLiteral("battery_command=%1")
            .arg(caption == QLatin1String("Остановить выравнивающий заряд") ? 2 : 3)));
    BOX_SCRIPT_CLEAN(boxes);
}

void Test_Usb_Journal::one_operation_at_a_time()
{
    Usb_Session s;
    QVERIFY(s.connect_polling());
    Box_Script boxes;
    MainWindow &w = *s.window;
    Battery_Tests_Settings *form = w.battery_tests_page->settings_widget;
    QVERIFY(wait_until([&]() { return form->start_short_button->isEnabled(); }, 10000));
    w.settings_panel->password_edit->setText(sim_password);
    w.settings_panel->password_entered = true;

    // two clicks before the pass ends: one command
    boxes.expect(QStringLiteral("Информация"));
    form->start_short_button->click();
    form->start_short_button->click();
    form->start_standart_button->click();
    w.battery_tests_page->tests_window->read_button->click();
    QCOMPARE(w.usb_core->queued_operations(), 1);
    QVERIFY(s.wait_idle_polling());
    s.sim.control("ping");
    int commands = 0;
    for (const Sim_Log_Line &e : s.sim.log())
        commands += e.function == 16 && e.address == 0x4200;
    QCOMPARE(commands, 1);
    QVERIFY(s.sim.control("status").contains("battery_command=5"));

    // a second points button while the first one's read waits: the last one is read
    Tests_Window *t = w.battery_tests_page->tests_window;
    t->read_button->click();
    QVERIFY(s.wait_idle_polling());
    const int before = file_reads(s.sim).size();
    // the poll runs: both clicks land before the pass ends
    QVERIFY(wait_until([&]() { return w.usb_parts.poll->running(); }, 10000));
    t->points_buttons[1]->click();
    t->points_buttons[2]->click();
    QCOMPARE(w.usb_core->queued_operations(), 1);
    QVERIFY(s.wait_idle_polling());
    s.sim.control("ping");
    const QList<QPair<int, int>> reads = file_reads(s.sim).mid(before);
    QCOMPARE(reads.size(), 198);
    QCOMPARE(reads.first().first, 21);   // the third latest of newest slot 1
    QVERIFY(t->place(2).points_loaded);
    QVERIFY(!t->place(1).points_loaded);
    BOX_SCRIPT_CLEAN(boxes);
}

QTEST_MAIN(Test_Usb_Journal)
#include "test_usb_journal.moc"
