// The SNMP mode's reads end to end: the real main window, the real snmpbulkwalk against
// krd7-sim's agent, v2c and v3. The event log shows every row of the scenario's journal in the
// order the agent walks it, its hidden kinds hidden; the standard and short tests and the control
// points show the scenario's tests as the controller keeps its own times; both workbooks hold what
// the pages show, in their SNMP form. An empty journal is shown empty, a longer one stops at
// 10,000 rows. A read with no answer (the agent silent, refused credentials) is told with the
// no-answer box and leaves its page as it was; the session goes on.

#include "app/Connection_Widget.h"
#include "app/MainWindow.h"
#include "app/SNMP_Connection_Widget.h"
#include "journal/Battery_Tests_Page.h"
#include "journal/Control_Points_Table_Model.h"
#include "journal/Event_Log_Model.h"
#include "journal/Eventlog_Block.h"
#include "journal/Short_Tests_Window.h"
#include "journal/Test_Texts.h"
#include "journal/Tests_Window.h"
#include "link/Program_Path.h"
#include "parameters/Live_Values_Model.h"
#include "reports/XML_Save_Eventlog.h"
#include "sim/Snmp_Controller_View.h"
#include "snmp/Snmp_Operations.h"
#include "snmp/Snmp_Transport.h"
#include "snmp/Snmp_Walk_Jobs.h"
#include "support/Box_Script.h"
#include "support/Sim_Process.h"
#include "support/Wait_Until.h"
#include "tests/snmp/Snmp_Scenario.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

namespace {

// The exact text a failed read's one box must show, compared whole and line break included; only
// the failed-read rows check it.
const QString no_answer_text = QStringLiteral("Нет ответа от контроллера\nПроверьте подключение");
// a journal of a few entries, for the rows that need only a page with something on it
const QString short_journal = QStringLiteral("snmp psExtJournalTable rows:40");

// the worksheets of a SpreadsheetML workbook: name, then the rows' cell texts
struct Sheet
{
    // Taken from the Worksheet's ss:Name attribute.
    QString name;
    // Kept as text from the Table's ss:ExpandedRowCount attribute, so a missing attribute or a
    // sheet with no Table leaves it empty rather than zero.
    QString expanded_rows;
    // One list per Row element, holding only the cells that have a Data element, so a cell with no
    // Data shifts the later cells one place left.
    QList<QStringList> rows;
};

// Streams the file once, start elements only: a Worksheet opens a new sheet, and Table, Row and
// Data attach to the last sheet opened; Data goes into the last row and is dropped when no Row has
// been seen yet in that sheet.
QList<Sheet> read_workbook(const QString &path)
{
    QFile file(path);
    // A file that can't be opened gives an empty list, so a caller's size check fails instead of
    // reading past the end.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Sheet> sheets;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QStringRef name = xml.name();
        if (name == QLatin1String("Worksheet"))
            sheets.append({xml.attributes().value(QStringLiteral("ss:Name")).toString(), {}, {}});
        else if (name == QLatin1String("Table") && !sheets.isEmpty())
            sheets.last().expanded_rows =
                xml.attributes().value(QStringLiteral("ss:ExpandedRowCount")).toString();
        else if (name == QLatin1String("Row") && !sheets.isEmpty())
            sheets.last().rows.append(QStringList());
        else if (name == QLatin1String("Data") && !sheets.isEmpty() && !sheets.last().rows.isEmpty())
            sheets.last().rows.last().append(xml.readElementText());
    }
    // Any XML error throws away everything read so far, so a truncated or malformed workbook
    // compares as having no sheets.
    return xml.hasError() ? QList<Sheet>() : sheets;
}

// the scenario's stored test at a place (0 the newest) and its points, as a file read gives them
struct Scenario_Test
{
    // Decoded from the last of the test's records with the summary flag set.
    Test_Info_Record summary;
    // Every record, the last one included, decoded as a point.
    QVector<Test_Info_Record> points;
};

// Packs each 16-bit word high byte first, so 0x1234 becomes the bytes 0x12 then 0x34, and hands
// the bytes to the record decoder with the given summary flag.
Test_Info_Record record_of(const QVector<quint16> &words, bool summary)
{
    QByteArray bytes;
    for (quint16 v : words)
        bytes += char(v >> 8), bytes += char(v & 0xFF);
    return Test_Info_Record::decode(bytes, summary);
}

// Passes place + 1 to the controller view, so place 0, the newest, asks for index 1; when that
// gives no records the result is a default summary with no points.
Scenario_Test scenario_test(const Snmp_Scenario::Data &scenario, bool short_test, int place)
{
    const QVector<QVector<quint16>> records =
        Snmp_Controller_View::test_records(scenario.data, short_test, place + 1);
    Scenario_Test t;
    if (records.isEmpty())
        return t;
    // The last record is decoded twice, once as the summary and once more as the final point in
    // the loop below.
    t.summary = record_of(records.last(), true);
    for (const QVector<quint16> &w : records)
        t.points.append(record_of(w, false));
    return t;
}

// the controller's own time of a file time: the zone added
QString controller_time(const Snmp_Scenario::Data &scenario, quint32 utc, const QString &format)
{
    // The zone counts 15-minute steps: zone 12 adds 12 × 900 = 10800 s, three hours. The sum is
    // done in quint32, so a negative zone wraps around and comes back as a subtraction, and the
    // text is formatted in UTC so the test machine's own zone plays no part.
    return QDateTime::fromSecsSinceEpoch(qint64(utc + quint32(900 * scenario.zone)), Qt::UTC)
        .toString(format);
}

// what a tests window shows, place by place
QStringList tests_view(Tests_Window *t)
{
    // One line per place, with every field a failed read must leave alone, plus a last line for
    // the points table; the box's style sheet is added to its text so a change of colour alone
    // also counts as a change.
    QStringList view;
    for (int p = 0; p < Tests_Window::places; ++p)
        view << QStringLiteral("%1: %2 %3 loaded=%4 points=%5 box=%6 %7 button=%8/%9 save=%10")
                    .arg(p)
                    .arg(t->place(p).shown)
                    .arg(t->place(p).summary.record.end_time)
                    .arg(t->place(p).points_loaded)
                    .arg(t->place(p).points.points.size())
                    .arg(t->result_boxes[size_t(p)]->isVisibleTo(t))
                    .arg(t->result_boxes[size_t(p)]->toPlainText() + t->result_boxes[size_t(p)]->styleSheet())
                    .arg(t->points_buttons[size_t(p)]->isVisibleTo(t))
                    .arg(t->points_buttons[size_t(p)]->isEnabled())
                    .arg(t->save_buttons[size_t(p)]->isVisibleTo(t));
    view << QStringLiteral("table=%1 rows=%2").arg(t->points_table->isVisibleTo(t)).arg(t->points_model->rowCount());
    return view;
}

// Same idea as tests_view for the short tests: whether each place is shown, and its result box's
// visibility and text.
QStringList short_tests_view(Short_Tests_Window *t)
{
    QStringList view;
    for (int p = 0; p < Short_Tests_Window::places; ++p)
        view << QStringLiteral("%1: %2 %3 %4").arg(p).arg(t->shown(p))
                    .arg(t->result_boxes[size_t(p)]->isVisibleTo(t))
                    .arg(t->result_boxes[size_t(p)]->toPlainText());
    return view;
}

// Joins each row's texts with '|' and marks hidden rows, so comparing two views catches a change
// in content as well as in which rows are hidden.
QStringList log_view(Eventlog_Block *page)
{
    QStringList view;
    const Event_Log_Model *m = page->model;
    for (int r = 0; r < m->rowCount(); ++r)
        view << m->row_texts(r).join('|') + (page->table->isRowHidden(r) ? " (hidden)" : "");
    return view;
}

} // namespace

// Rows of one data function that use the same access kind share a single connected window, so
// every row has to leave it connected and polling for the next one.
class Test_Snmp_Reads_Window : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void reads_show_the_scenario_data();
    void reads_show_the_scenario();
    void journal_length_data();
    void journal_length();
    void failed_read_leaves_the_page_data();
    void failed_read_leaves_the_page();

private:
    // a window connected over the kind of access, shared by the rows of a group
    MainWindow *session(const QString &kind);
    // the mode polls again with nothing queued, after at least one more pass
    bool polled(MainWindow &w, int timeout_ms = 240000);
    // clicks, then waits for the read's end and the poll after it
    bool read(MainWindow &w, QPushButton *button, int timeout_ms = 360000);

    void check_event_log(MainWindow &w, Box_Script &boxes);
    void check_standard_tests(MainWindow &w, Box_Script &boxes);
    void check_short_tests(MainWindow &w);

    // The simulator process with its SNMP agent, started once for the whole run and reset before
    // each row.
    Sim_Process sim;
    // The agent's port; it stays 0 until initTestCase has started the agent.
    quint16 port = 0;
    Snmp_Scenario::Data scenario;
    // Replaced whenever a row asks for another kind or the kept window's connection is no longer
    // active.
    std::unique_ptr<MainWindow> window;
    QString window_kind;
};

void Test_Snmp_Reads_Window::initTestCase()
{
    // Registered so that signals carrying these types can be recorded by QSignalSpy and sent
    // across queued connections.
    qRegisterMetaType<Journal_End>();
    qRegisterMetaType<Connection_Mode::Operation>();
    // The scenario's data is loaded once and every check compares the pages against it.
    QVERIFY(scenario.load());
    port = Snmp_Scenario::start_with_agent(sim);
    QVERIFY2(port != 0, qPrintable(sim.error()));
}

void Test_Snmp_Reads_Window::init()
{
    // Each row starts from a reset simulator, which clears any fault the previous row set; the
    // window, by contrast, is kept.
    QCOMPARE(sim.control(QStringLiteral("reset")), QStringLiteral("ok"));
}

void Test_Snmp_Reads_Window::cleanupTestCase()
{
    window.reset();
    sim.stop();
}

// Returns nullptr whenever the connection or the first poll fails, so the caller's QVERIFY(w)
// fails the row.
MainWindow *Test_Snmp_Reads_Window::session(const QString &kind)
{
    // A reused window still has to finish a fresh poll, so a row never clicks in the middle of a
    // pass.
    if (window && window_kind == kind && window->snmp_connection->active()) {
        if (!polled(*window))
            return nullptr;
        return window.get();
    }
    // Resetting the pointer destroys the previous window, dropping its connection, before the new
    // one is built.
    window.reset(new MainWindow);
    window_kind = kind;
    MainWindow &w = *window;
    // the steps of a chain back to back; the clock and the passes at a test's pace
    w.snmp_connection->set_step_gap(1);
    w.snmp_transport->set_step_gap(1);
    w.snmp_transport->clock_gap_ms = 1000;
    w.snmp_connection->core->timing.pass_gap_ms = 50;
    w.show();
    // The page is filled with the access settings of this kind at the agent's port, then Connect
    // is clicked.
    Snmp_Scenario::fill_connection_page(w.connection_widget->snmp_page, Snmp_Scenario::access(kind, port));
    w.connection_widget->snmp_page->connect_button->click();
    if (!w.snmp_connection->active() || !polled(w))
        return nullptr;
    return window.get();
}

bool Test_Snmp_Reads_Window::polled(MainWindow &w, int timeout_ms)
{
    // The spy is created before the wait begins, so only passes that finish after this call count.
    QSignalSpy passes(w.snmp_connection->core, &Connection_Mode_Core::pass_finished);
    return wait_until([&]() { return !passes.isEmpty() && w.snmp_connection->polling_idle(); },
                      timeout_ms);
}

// Returns false without clicking when the button is disabled; otherwise it waits in three steps,
// each with its own timeout, so the whole call can take up to about three timeouts.
bool Test_Snmp_Reads_Window::read(MainWindow &w, QPushButton *button, int timeout_ms)
{
    // Both spies exist before the click, so signals sent during click() itself are not missed.
    QSignalSpy began(w.snmp_connection, &Connection_Mode::operation_began);
    QSignalSpy log_shown(w.eventlog_block, &Eventlog_Block::read_finish);
    const bool event_log = button == w.eventlog_block->read_button;
    if (!button->isEnabled())
        return false;
    button->click();
    // Waiting for operation_began first stops the None check from passing before the operation has
    // started; the event log additionally needs read_finish, the page's end of filling.
    return wait_until([&]() { return !began.isEmpty(); }, timeout_ms)
           && wait_until([&]() {
                  return w.snmp_connection->operation() == Connection_Mode::Operation::None
                         && (!event_log || !log_shown.isEmpty());
              }, timeout_ms)
           && polled(w);
}

void Test_Snmp_Reads_Window::check_event_log(MainWindow &w, Box_Script &boxes)
{
    // Called right after a successful read of the event log; the page must be back in its idle
    // state with every row present.
    Eventlog_Block *page = w.eventlog_block;
    QCOMPARE(page->read_button->text(), QStringLiteral("Считать журнал"));
    QVERIFY(page->table->isEnabled());
    QCOMPARE(page->progress_bar->value(), 0);
    // every row as the scenario's journal gives it, in the order the agent walks it
    QCOMPARE(page->model->rowCount(), scenario.newest_first.size());
    int hidden = 0;
    QList<QStringList> exported;
    for (int r = 0; r < page->model->rowCount(); ++r) {
        bool shown = false;
        // journal_row gives the expected texts of row r and reports through shown whether the page
        // should show it.
        const QStringList expected = Snmp_Scenario::journal_row(scenario.newest_first[r], r, scenario.zone, &shown);
        QCOMPARE(page->model->row_texts(r), expected);
        QCOMPARE(page->table->isRowHidden(r), !shown);
        hidden += !shown;
        // The workbook holds only shown rows with a non-empty second column, with the columns
        // reordered 0, 2, 1, 3 to match its layout.
        if (shown && !expected[1].isEmpty())
            exported << QStringList{expected[0], expected[2], expected[1], expected[3]};
    }
    // The scenario's journal holds exactly two entries of the hidden kinds.
    QCOMPARE(hidden, 2);

    // the workbook: the shown rows, columns №, kind, time, text
    QTemporaryDir dir;
    const QString path = dir.filePath("log.xml");
    // The script answers the save dialog first by choosing the temporary path, then expects the
    // message box that closes the save.
    boxes.expect(QString(), true, [&](QDialog *d) { qobject_cast<QFileDialog *>(d)->selectFile(path); });
    boxes.expect(QStringLiteral("Сохранение журнала"));
    QSignalSpy saved(page->exporter, &XML_Save_Eventlog::finished);
    page->save_button->click();
    // The export runs until the exporter's finished signal, which is given up to a minute here.
    QVERIFY(saved.wait(60000));
    // Both scripted boxes were used up by the save.
    QCOMPARE(boxes.pending(), 0);
    const QList<Sheet> book = read_workbook(path);
    QCOMPARE(book.size(), 1);
    QCOMPARE(book[0].name, QStringLiteral("Журнал событий"));
    // the page's 10000 prepared rows and the four head rows
    QCOMPARE(book[0].expanded_rows, QStringLiteral("10004"));
    // The rows after the four head rows must be exactly the shown rows, in order; head row 1
    // carries the serial number line.
    QCOMPARE(book[0].rows.mid(4), exported);
    QCOMPARE(book[0].rows[1], QStringList{QStringLiteral("Серийный номер: %1")
                                              .arg(w.live_values->general_information().serial_number)});
}

void Test_Snmp_Reads_Window::check_standard_tests(MainWindow &w, Box_Script &boxes)
{
    // Called after a read of the standard tests: every place is filled, and no test's points are
    // loaded yet.
    Tests_Window *t = w.battery_tests_page->tests_window;
    QVERIFY(t->snmp_mode);
    // In SNMP mode the window's own zone is 0; the zone shift is already in the times the read
    // delivers.
    QCOMPARE(t->time_zone, qint16(0));
    for (int p = 0; p < Tests_Window::places; ++p) {
        const Scenario_Test expected = scenario_test(scenario, false, p);
        const Tests_Window::Place &place = t->place(p);
        QVERIFY(place.shown);
        QVERIFY(!place.points_loaded);
        const Test_Info_Record &got = place.summary.record;
        // Start times are compared as end minus duration in quint32: the shown start is the file's
        // start plus the zone shift, e.g. a file start of 1000 with zone 12 is shown as 11800.
        QCOMPARE(quint32(got.end_time) - quint32(got.duration),
                 quint32(expected.summary.end_time) - quint32(expected.summary.duration)
                     + quint32(900 * scenario.zone));
        QCOMPARE(got.duration, expected.summary.duration);
        QCOMPARE(got.capacity, expected.summary.capacity);
        QCOMPARE(got.end_voltage, expected.summary.end_voltage);
        QCOMPARE(got.rated_capacity, expected.summary.rated_capacity);
        // the start as the controller keeps it; the SNMP box has six lines
        const QString box = t->result_boxes[size_t(p)]->toPlainText();
        QVERIFY2(box.contains(QStringLiteral("Время начала: ")
                              + controller_time(scenario, quint32(expected.summary.end_time) - quint32(expected.summary.duration),
                                                QStringLiteral("dd.MM.yyyy HH:mm:ss"))),
                 qPrintable(box));
        // The mean current line is absent from the SNMP box.
        QVERIFY(!box.contains(QStringLiteral("Средний ток")));
        QVERIFY(t->points_buttons[size_t(p)]->isVisibleTo(t));
    }

    // the points of each test, one read each; a second click shows them without a read
    for (int p = Tests_Window::places - 1; p >= 0; --p) {
        // Going from the oldest place down to place 0 leaves the newest test's points shown in the
        // table once the loop ends.
        QVERIFY(read(w, t->points_buttons[size_t(p)]));
        const Tests_Window::Place &place = t->place(p);
        QVERIFY(place.points_loaded);
        const Scenario_Test expected = scenario_test(scenario, false, p);
        QCOMPARE(place.points.source, Link_Kind::Snmp);
        QCOMPARE(place.points.shown_count(), expected.points.size());
        QCOMPARE(t->points_model->rowCount(), expected.points.size());
        QVERIFY(t->points_table->isVisibleTo(t));
        QVERIFY(t->save_buttons[size_t(p)]->isVisibleTo(t));
        for (int i = 0; i < expected.points.size(); ++i) {
            const Test_Info_Record &got = place.points.points[i];
            QCOMPARE(got.duration, expected.points[i].duration);
            // Each point's end time is the summary's start plus that point's own duration.
            QCOMPARE(quint32(got.end_time), quint32(place.summary.record.end_time)
                                                - quint32(place.summary.record.duration)
                                                + quint32(got.duration));
            QCOMPARE(got.end_voltage, expected.points[i].end_voltage);
            QCOMPARE(got.capacity, expected.points[i].capacity);
            QCOMPARE(got.end_temperature, expected.points[i].end_temperature);
            QCOMPARE(got.mean_current, expected.points[i].mean_current);
        }
    }
    // Counts the agent's log lines before the click, so that only lines added afterwards are
    // searched for a walk of place 2's points.
    const int reads = sim.snmp_log().size();
    t->points_buttons[2]->click();
    QVERIFY(polled(w));
    QVERIFY(t->points_table->isVisibleTo(t));
    QCOMPARE(t->points_model->rowCount(), t->place(2).points.shown_count());
    for (const QString &line : sim.snmp_log().mid(reads))
        QVERIFY2(!line.contains(QLatin1String("psTest3Point")), qPrintable(line));

    // the workbook of the newest test: the SNMP form
    QTemporaryDir dir;
    const QString path = dir.filePath("test.xml");
    // The file name the dialog offers is captured before the scripted path replaces it.
    QString proposed;
    boxes.expect(QString(), true, [&](QDialog *d) {
        auto *dialog = qobject_cast<QFileDialog *>(d);
        proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
        dialog->selectFile(path);
    });
    boxes.expect(QStringLiteral("Батарейный тест"));
    t->save_buttons[0]->click();
    // Checked straight after the click with no wait, so the dialog and the closing box have both
    // come and gone by the time click() returns.
    QCOMPARE(boxes.pending(), 0);
    QVERIFY2(proposed.contains(QStringLiteral("-БТ_snmp_")), qPrintable(proposed));
    const QList<Sheet> book = read_workbook(path);
    QVERIFY(!book.isEmpty());
    QCOMPARE(book[0].name, QStringLiteral("Общая информация"));
    QMap<QString, QString> general;
    // Only two-cell rows are read as a label and its value; head rows and others are skipped.
    for (const QStringList &row : book[0].rows)
        if (row.size() == 2)
            general.insert(row[0], row[1]);
    const Scenario_Test newest = scenario_test(scenario, false, 0);
    QCOMPARE(general.value(QStringLiteral("Считано по протоколу:")), QStringLiteral("SNMP"));
    QCOMPARE(general.value(QStringLiteral("Время начала батарейного теста:")),
             controller_time(scenario, quint32(newest.summary.end_time) - quint32(newest.summary.duration),
                             QStringLiteral("dd.MM.yyyy HH:mm:ss")));
    QCOMPARE(general.value(QStringLiteral("Установленная емкость:")),
             QString::number(newest.summary.rated_capacity) + QStringLiteral(" Ач"));
    // One general sheet, then one sheet per battery group.
    QCOMPARE(book.size(), 1 + int(t->battery_group_count));
    QVERIFY(t->battery_group_count > 0);
    const Sheet &group = book[1];
    QCOMPARE(group.name, QStringLiteral("Группа АБ 1"));
    // The group's rows are checked only when the newest test's group mask is above zero.
    if (t->place(0).summary.record.group_mask > 0) {
        QCOMPARE(group.expanded_rows, QString::number(newest.points.size() + 4));
        // Data rows begin at index 3; each has seven cells, numbered from 1.
        QCOMPARE(group.rows.size(), newest.points.size() + 3);
        for (int i = 0; i < newest.points.size(); ++i) {
            const QStringList &row = group.rows[3 + i];
            QCOMPARE(row.size(), 7);
            QCOMPARE(row[0], QString::number(i + 1));
            QCOMPARE(row[1], controller_time(scenario, quint32(newest.points[i].end_time),
                                             QStringLiteral("dd.MM.yyyy HH:mm:ss")));
            QCOMPARE(row[2], QString::number(quint32(newest.points[i].duration)));
            // The voltage is stored in hundredths: 1234 is shown as "12.34".
            QCOMPARE(row[3], QString::number(newest.points[i].end_voltage * 0.01, 'f', 2));
        }
    }
}

void Test_Snmp_Reads_Window::check_short_tests(MainWindow &w)
{
    // Called after a read of the short tests; the checks match those for the standard tests,
    // except that each place is also checked for its own rated capacity.
    Short_Tests_Window *t = w.battery_tests_page->short_tests_window;
    QVERIFY(t->snmp_mode);
    // In SNMP mode the window's own zone is 0 here too.
    QCOMPARE(t->time_zone, qint16(0));
    for (int p = 0; p < Short_Tests_Window::places; ++p) {
        const Scenario_Test expected = scenario_test(scenario, true, p);
        QVERIFY(t->shown(p));
        const Test_Info_Record &got = t->summary(p).record;
        QCOMPARE(got.duration, expected.summary.duration);
        QCOMPARE(got.capacity, expected.summary.capacity);
        // each test with its own rated capacity
        QCOMPARE(got.rated_capacity, expected.summary.rated_capacity);
        const QString box = t->result_boxes[size_t(p)]->toPlainText();
        QVERIFY2(box.contains(QStringLiteral("Установленная емкость: %1 Ач").arg(expected.summary.rated_capacity)),
                 qPrintable(box));
        QVERIFY2(box.contains(QStringLiteral("Время начала: ")
                              + controller_time(scenario, quint32(expected.summary.end_time) - quint32(expected.summary.duration),
                                                QStringLiteral("dd.MM.yyyy HH:mm:ss"))),
                 qPrintable(box));
    }
}

// Two access kinds with three reads each; rows of one kind follow each other, so they share one
// window.
void Test_Snmp_Reads_Window::reads_show_the_scenario_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("what");
    for (const char *kind : {"v2c", "SHA AES"}) {
        // Spaces become dashes in the group name: "SHA AES" gives "SHA-AES/".
        const QString group = QString::fromLatin1(kind).replace(' ', '-') + '/';
        QTest::newRow(qPrintable(group + "event log and its workbook")) << kind << "event log";
        QTest::newRow(qPrintable(group + "standard tests, points and the workbook")) << kind << "standard tests";
        QTest::newRow(qPrintable(group + "short tests")) << kind << "short tests";
    }
}

void Test_Snmp_Reads_Window::reads_show_the_scenario()
{
    QFETCH(QString, kind);
    QFETCH(QString, what);
    Box_Script boxes;
    MainWindow *w = session(kind);
    QVERIFY(w);
    if (what == "event log") {
        Eventlog_Block *page = w->eventlog_block;
        QVERIFY(page->read_button->isEnabled());
        QVERIFY(read(*w, page->read_button));
        check_event_log(*w, boxes);
    } else if (what == "standard tests") {
        QVERIFY(read(*w, w->battery_tests_page->tests_window->read_button));
        check_standard_tests(*w, boxes);
    } else {
        QVERIFY(read(*w, w->battery_tests_page->short_tests_window->read_button));
        check_short_tests(*w);
    }
    QVERIFY(w->snmp_connection->active());
    BOX_SCRIPT_CLEAN(boxes);
}

void Test_Snmp_Reads_Window::journal_length_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("rows");
    // The fault sets how many entries the agent's journal table holds.
    QTest::newRow("journal/empty") << "snmp psExtJournalTable rows:0" << 0;
    // 10050 entries are offered and only 10000 are shown.
    QTest::newRow("journal/longer than the log") << "snmp psExtJournalTable rows:10050" << 10000;
}

void Test_Snmp_Reads_Window::journal_length()
{
    QFETCH(QString, fault);
    QFETCH(int, rows);
    Box_Script boxes;
    MainWindow *w = session(QStringLiteral("v2c"));
    QVERIFY(w);
    // Set after the session is ready, so the connect and the first poll see the scenario's own
    // journal.
    QVERIFY(sim.fault(fault));
    QVERIFY(read(*w, w->eventlog_block->read_button));
    QCOMPARE(w->eventlog_block->model->rowCount(), rows);
    if (rows > 0) {
        // the shown entries first, then the ring's older part
        bool shown = false;
        QCOMPARE(w->eventlog_block->model->row_texts(0),
                 Snmp_Scenario::journal_row(scenario.newest_first[0], 0, scenario.zone, &shown));
        // The first column holds the row's number, so the last row reads the count itself, e.g.
        // "10000".
        QCOMPARE(w->eventlog_block->model->row_texts(rows - 1)[0], QString::number(rows));
    }
    // Neither length brings up any box.
    QVERIFY(boxes.seen.isEmpty());
    BOX_SCRIPT_CLEAN(boxes);
}

void Test_Snmp_Reads_Window::failed_read_leaves_the_page_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("fault");
    // one session for every page: each row leaves it usable for the next
    for (const char *page : {"event log", "standard tests", "short tests", "control points"}) {
        // Row names follow "failed/<page>, <fault>".
        const QString row = QStringLiteral("failed/") + QString::fromLatin1(page) + QStringLiteral(", ");
        QTest::newRow(qPrintable(row + "agent silent")) << page << "silent";
        QTest::newRow(qPrintable(row + "refused credentials")) << page << "refused";
    }
    // the agent's view ends inside the table: a table that is not whole is no read
    QTest::newRow("failed/event log, view ends inside the table") << "event log" << "snmp psExtJournalTime end_view";
    QTest::newRow("failed/standard tests, view ends inside the table")
        << "standard tests" << "snmp psTestResult end_view";
    QTest::newRow("failed/short tests, view ends inside the table")
        << "short tests" << "snmp psShortTestCapacity end_view";
    QTest::newRow("failed/control points, view ends inside the table")
        << "control points" << "snmp psTest1PointVoltage end_view";
}

void Test_Snmp_Reads_Window::failed_read_leaves_the_page()
{
    QFETCH(QString, page);
    QFETCH(QString, fault);
    Box_Script boxes;
    // Every page row uses v2c and so reuses the same window, which is why each step below only
    // reads when the page is still empty.
    MainWindow *w = session(QStringLiteral("v2c"));
    QVERIFY(w);
    Tests_Window *tests = w->battery_tests_page->tests_window;
    Short_Tests_Window *short_tests = w->battery_tests_page->short_tests_window;
    QPushButton *button = nullptr;
    std::function<QStringList()> view;
    // the page with something on it: a read of the scenario first, where none was
    if (page == "event log") {
        // a short journal: a page with rows on it is all the row needs
        QVERIFY(sim.fault(short_journal));
        button = w->eventlog_block->read_button;
        // Only read when the page is empty; a page filled by an earlier row is kept as it is.
        if (w->eventlog_block->model->rowCount() == 0)
            QVERIFY(read(*w, button));
        view = [w]() { return log_view(w->eventlog_block); };
    } else if (page == "short tests") {
        button = short_tests->read_button;
        if (!short_tests->shown(0))
            QVERIFY(read(*w, button));
        view = [short_tests]() { return short_tests_view(short_tests); };
    } else {
        // the tests read afresh for the points: no test's points loaded
        if (!tests->place(0).shown || page == "control points")
            QVERIFY(read(*w, tests->read_button));
        if (page == "control points") {
            // the points of another test loaded and shown; those of the newest not
            QVERIFY(read(*w, tests->points_buttons[1]));
            QVERIFY(!tests->place(0).points_loaded);
            button = tests->points_buttons[0];
        } else {
            button = tests->read_button;
        }
        view = [tests]() { return tests_view(tests); };
    }
    // No box may have appeared while preparing the page, so the one box counted later comes from
    // the failing read.
    QVERIFY(boxes.seen.isEmpty());
    const QStringList before = view();
    // More than one line proves the view really holds something to compare.
    QVERIFY(before.size() > 1);

    // a short wait for the walk: the read fails within seconds
    Snmp_Walk_Jobs *jobs = w->snmp_operations->walk_jobs;
    // One-second walks with no retries make the failing read end within seconds.
    jobs->timeout_seconds = 1;
    jobs->retries = 0;
    const Snmp_Connection_Settings good = Snmp_Scenario::access(QStringLiteral("v2c"), port);
    const QString mibs = Program_Path::beside_application(QStringLiteral("mibs"));
    // Owns the connections made below; destroying it disconnects them all at once.
    auto guard = std::make_unique<QObject>();
    const bool cut = fault.endsWith(QLatin1String(" end_view"));
    if (fault == "silent") {
        // the agent falls silent once the read has begun (no pass runs then), and answers again
        // as soon as the read has ended
        connect(w->snmp_connection, &Connection_Mode::operation_began, guard.get(),
                [this]() { QVERIFY(sim.fault(QStringLiteral("snmp * silent"))); });
    } else if (cut) {
        QVERIFY(sim.fault(fault));
    } else {
        // Refused credentials: the read community is replaced with a wrong one for reads only.
        Snmp_Connection_Settings bad = good;
        bad.read_community = QStringLiteral("not-the-community");
        w->snmp_operations->set_access(bad, mibs);
    }
    // The object named by the fault's second word, e.g. "snmp psTestResult end_view" gives
    // "psTestResult", cleared again once the read ends.
    const QString cut_object = cut ? fault.section(QLatin1Char(' '), 1, 1) : QString();
    // Run when the failing read ends, so the next poll finds a working agent and the good access
    // again.
    const auto ended = [this, w, good, mibs, cut_object]() {
        // the silent switch and the view's end only: the short journal stays
        sim.control(QStringLiteral("clear snmp *"));
        if (!cut_object.isEmpty())
            sim.control(QStringLiteral("clear snmp ") + cut_object);
        w->snmp_operations->set_access(good, mibs);
    };
    // Connected to all three end signals, since which one fires depends on the page being read.
    connect(w->snmp_connection, &Connection_Mode::event_log_ended, guard.get(), ended);
    connect(w->snmp_connection, &Connection_Mode::tests_ended, guard.get(), ended);
    connect(w->snmp_connection, &Connection_Mode::points_ended, guard.get(), ended);

    // The failing read has to bring up exactly one box with the error title.
    boxes.expect(QStringLiteral("Ошибка"));
    QVERIFY(read(*w, button));
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].text, no_answer_text);
    // The page after the failure must match its snapshot line for line.
    QCOMPARE(view(), before);
    if (page == "event log") {
        QCOMPARE(w->eventlog_block->read_button->text(), QStringLiteral("Считать журнал"));
        QVERIFY(w->eventlog_block->table->isEnabled());
    }
    if (page == "control points") {
        QVERIFY(!tests->place(0).points_loaded);
        QVERIFY(tests->points_buttons[0]->isEnabled());
    }

    // the session goes on: the poll, and the same read again as usual
    jobs->timeout_seconds = 5;
    jobs->retries = -1;
    QVERIFY(w->snmp_connection->active());
    QVERIFY(polled(*w));
    // Removed before the second read, so neither the silent switch nor the restore runs again.
    guard.reset();
    QVERIFY(read(*w, button));
    // A successful read adds no box; if one does appear, the message shows its title and text.
    QVERIFY2(boxes.seen.size() == 1, qPrintable(boxes.seen.last().title + ": " + boxes.seen.last().text));
    if (page == "control points")
        QVERIFY(tests->place(0).points_loaded);
    BOX_SCRIPT_CLEAN(boxes);
}

// Builds the application and runs every slot of the class, each data row in turn.
QTEST_MAIN(Test_Snmp_Reads_Window)
#include "test_snmp_reads_window.moc"
