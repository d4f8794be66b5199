// The Modbus TCP road under faults, one row per exchange and fault: the real main window, the
// Modbus TCP link and krd7-sim. Every row tells what the engineer is shown, how long it took
// from the exchange's start, what the controller committed (nothing that was not read from it
// or typed by the engineer; a guarded write at most once) and, when the session ended, that no
// request followed. Requests go out 1 ms after their connection is up, and the settling time
// after a guarded write is short. A row whose reply never comes runs with a short reply
// time-out, from the moment its fault is set or while its operation runs, the others with a
// long one that a healthy exchange never reaches; two rows prove the program's own 15 s, with
// the program's own timing throughout.
//
// The rows of one exchange ("<target>/<action>") share the simulator and the window: each row
// starts from the window disconnected with no connection open, the controller reset to the
// scenario and nothing of the row before left in the window (settings as last read, password,
// reply time-out), then connects afresh. A row that fails leaves its session to nobody: the next
// row starts a new one.

#include "Modbus_Requests.h"
#include "Modbus_Session.h"
#include "Usb_Settings_Image.h"

#include "app/MainWindow.h"
#include "app/Monitoring_Pass_Input_Widget.h"
#include "journal/Battery_Tests_Page.h"
#include "journal/Battery_Tests_Settings.h"
#include "journal/Eventlog_Block.h"
#include "journal/Short_Tests_Window.h"
#include "journal/Tests_Window.h"
#include "link/Controller_Text.h"
#include "link/Mode_Policy.h"
#include "app/Read_Settings_Block.h"
#include "link/Settings_Field_Table.h"
#include "link/Settings_File_Image.h"
#include "link/Settings_Read_Image.h"
#include "modbus/Modbus_Link.h"
#include "parameters/Custom_Check_Box.h"
#include "parameters/General_Parameters_Tab.h"
#include "parameters/Live_Values_Model.h"
#include "parameters/Parameters_Page.h"
#include "settings/General_Settings_Widget.h"
#include "settings/Settings_Page.h"
#include "settings/Sim_Settings.h"
#include "settings/Time_Widget.h"
#include "support/Box_Script.h"
#include "support/Wait_Until.h"
#include "usb/Usb_Session.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

const QString no_answer = "Нет ответа от контроллера\nПроверьте подключение";
const QString no_connection = "Нет соединения с контроллером";
const QString refused = "Данные на записаны\nУбедитесь что пароль мониторинга введен верно";
const QString clock_refused = "Данные не записаны\nУбедитесь, что пароль мониторинга введен верно";
const QString contactor_lost = "Данные на записаны\nНет ответа от устройства";
const QString command_accepted = "Короткий батарейный тест запущен";
const QString password = "T3st01";
const QString typed = "Щит 7";

enum class Stage { Connect, Heartbeat, Block, Write, Close, Clock, Command, Contactor, Journal, Points,
                   Refresh };

struct Target
{
    const char *name;
    Stage stage;
    const char *where;  // "<function> <address>" of the fault rule
};

const Target targets[] = {
    {"version", Stage::Connect, "4 1"},
    {"settings chunk", Stage::Connect, "3 0x5190"},
    {"settings re-read", Stage::Refresh, "3 0x5190"},
    {"heartbeat", Stage::Heartbeat, "4 0"},
    {"live block", Stage::Block, "4 0x0300"},
    {"long block chunk", Stage::Block, "4 0x1364"},
    {"write open", Stage::Write, "3 0x4000"},
    {"write chunk", Stage::Write, "16 0x3194"},
    {"write close", Stage::Close, "16 0x4000"},
    {"clock", Stage::Clock, "16 0x4100"},
    {"battery command", Stage::Command, "16 0x4200"},
    {"contactor", Stage::Contactor, "16 0x4700"},
    {"event log", Stage::Journal, "20 2"},
    {"test records", Stage::Journal, "20 16-21"},
    {"short test records", Stage::Journal, "20 32-37"},
    {"control points", Stage::Points, "20 17"},
};

const char *const actions[] = {"silent", "slow:200", "exception:4", "wrong_echo", "short",
                               "header_only", "close"};

bool is_lost(const QString &action)
{
    return action == "silent" || action == "header_only" || action == "close";
}

// only the reply time-out ends the exchange
bool times_out(const QString &action)
{
    return action == "silent" || action == "header_only";
}

// the reply time-out of a row whose reply never comes, and of the others: no healthy exchange
// waits the long one out, however loaded the machine
constexpr int short_reply_timeout_ms = 400;
constexpr int long_reply_timeout_ms = 5000;
// the settling time after a guarded write, where the program's own is not what a row proves
constexpr int short_settle_ms = 10;

int target_named(const char *name)
{
    for (int t = 0; t < int(sizeof targets / sizeof *targets); ++t)
        if (qstrcmp(targets[t].name, name) == 0)
            return t;
    qFatal("no target %s", name);
}

// what the engineer is shown: the critical and information boxes' texts, in order
QStringList expected_texts(Stage stage, const QString &action)
{
    const bool ok = action.startsWith("slow");
    const bool exception = action.startsWith("exception");
    switch (stage) {
    case Stage::Connect:
    case Stage::Refresh:
    case Stage::Heartbeat:
    case Stage::Journal:
    case Stage::Points:
        return ok ? QStringList() : QStringList{no_answer};
    case Stage::Block:
        return is_lost(action) ? QStringList{no_answer} : QStringList();
    case Stage::Write:
        return ok ? QStringList() : QStringList{no_connection};
    case Stage::Close:
        return ok ? QStringList() : QStringList{exception ? refused : no_connection};
    case Stage::Clock:
        return ok ? QStringList() : QStringList{exception ? clock_refused : no_connection};
    case Stage::Command:
        return QStringList{ok ? command_accepted : exception ? refused : no_connection};
    case Stage::Contactor:
        return ok ? QStringList() : QStringList{exception ? refused : contactor_lost};
    }
    return {};
}

// the session ends: a failed opening read, or a pass without an answer
bool ends_session(Stage stage, const QString &action)
{
    if (action.startsWith("slow"))
        return false;
    return stage == Stage::Connect || stage == Stage::Refresh || stage == Stage::Heartbeat
           || (stage == Stage::Block && is_lost(action));
}

QStringList shown(const Box_Script &boxes)
{
    QStringList out;
    for (const Modal_Request &r : boxes.seen)
        if (r.kind == "critical" || r.kind == "information")
            out << r.text;
    return out;
}

int count(const QStringList &log, const QString &request)
{
    return int(std::count(log.begin(), log.end(), request));
}

} // namespace

class Test_Modbus_Fault_Matrix : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void faults_data();
    void faults();
    void cleanupTestCase();

private:
    // the session of this row's group, disconnected, the controller as the scenario has it;
    // empty, or what went wrong
    QString open_session(const QString &group, bool program_timing);

    std::unique_ptr<Modbus_Session> session;
    QString session_group;
    // the row before passed: its session is in a state the next row can start from
    bool session_reusable = false;
    const int program_settle_ms = Mode_Policy::modbus_tcp_settle_ms;
    QByteArray scenario;
};

void Test_Modbus_Fault_Matrix::initTestCase()
{
    scenario = Usb_Session::scenario_read_image();
}

void Test_Modbus_Fault_Matrix::cleanupTestCase()
{
    session.reset();
    Mode_Policy::modbus_tcp_settle_ms = program_settle_ms;
}

QString Test_Modbus_Fault_Matrix::open_session(const QString &group, bool program_timing)
{
    const bool reuse = session && session_reusable && !program_timing && group == session_group;
    session_reusable = false;
    if (!reuse) {
        session.reset();
        // read as the window builds its modes
        Mode_Policy::modbus_tcp_settle_ms = program_timing ? program_settle_ms : short_settle_ms;
        session.reset(new Modbus_Session);
        session_group = group;
        const bool started =
            program_timing ? session->start(QStringList{}, Modbus_Session::program_timing,
                                            Modbus_Session::program_timing)
                           : session->start(QStringList{}, long_reply_timeout_ms);
        return started ? QString() : session->error();
    }
    Modbus_Session &s = *session;
    MainWindow &w = *s.window;
    // the row before left the session polling or torn down, its faults cleared; a box now
    // would be the row before's, told late
    Box_Script quiet;
    if (w.modbus_connection->active()) {
        s.press_disconnect();
        if (!s.wait_torn_down(60000))
            return "the session of the row before does not end";
    }
    if (!wait_until([&]() { return s.sim.control("connections").contains("tcp_open=0"); },
                    60000))
        return "a connection of the row before stays open";
    if (!quiet.seen.isEmpty())
        return "a box after the row before: " + quiet.seen.first().text;
    if (s.sim.control("reset") != "ok")
        return "the simulator does not reset";
    // as a new window: no settings, no password, no stored tests
    w.read_settings_block->settings_image = Settings_File_Image();
    w.settings_panel->forget_entered_password();
    w.settings_panel->password_edit->clear();
    w.battery_tests_page->tests_window->clear_places();
    w.battery_tests_page->short_tests_window->clear_places();
    s.set_reply_timeout(long_reply_timeout_ms);
    if (w.connection_type_label->text() != QString("Не подключен"))
        return "the window still shows a connection";
    return {};
}

void Test_Modbus_Fault_Matrix::faults_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("program_timing");
    for (int t = 0; t < int(sizeof targets / sizeof *targets); ++t)
        for (const char *action : actions)
            QTest::addRow("%s/%s", targets[t].name, action) << t << QString(action) << false;
    // the program's own reply time-out bounds a silent controller and a reply cut after its
    // header: a session each
    QTest::addRow("heartbeat silent, 15 s") << target_named("heartbeat") << QString("silent") << true;
    QTest::addRow("clock header_only, 15 s") << target_named("clock") << QString("header_only")
                                             << true;
}

void Test_Modbus_Fault_Matrix::faults()
{
    QFETCH(int, target);
    QFETCH(QString, action);
    QFETCH(bool, program_timing);
    const Target &row = targets[target];
    // a slow controller: its first three replies of the kind come late, within the time-out
    const bool fails = !action.startsWith("slow");
    const QString rule =
        QStringLiteral("tcp %1 %2").arg(row.where, fails ? action : action + QStringLiteral(" 3"));
    const int reply_timeout_ms = program_timing       ? Modbus_Link::default_reply_timeout_ms
                                 : times_out(action) ? short_reply_timeout_ms
                                                     : long_reply_timeout_ms;
    // from the failed exchange's start: its reply time-out, and room for a loaded machine
    const bool write_row = row.stage == Stage::Write || row.stage == Stage::Close;
    const int bound_ms = (write_row ? 3 : 1) * reply_timeout_ms + 6000;

    const QString tag = QTest::currentDataTag();
    const QString opened = open_session(tag.section('/', 0, 0), program_timing);
    QVERIFY2(opened.isEmpty(), qPrintable(opened));
    Modbus_Session &s = *session;
    if (row.stage == Stage::Connect) {
        QVERIFY(s.sim.fault(rule));
        s.set_reply_timeout(reply_timeout_ms);
    }
    MainWindow &w = *s.window;
    Box_Script boxes;
    boxes.allow_any("critical");
    boxes.allow_any("information");
    boxes.allow_any("dialog");  // the password asked again after a refusal: "Отмена"
    QElapsedTimer clock;
    qint64 took = -1;
    QSignalSpy operations(w.modbus_connection->core, &Connection_Mode_Core::operation_finished);

    if (row.stage == Stage::Connect) {
        clock.start();
        s.press_connect();
        if (ends_session(row.stage, action)) {
            QVERIFY(s.wait_torn_down(60000));
            took = clock.elapsed();
            // nothing of a failed read reached the image
            QCOMPARE(Settings_Read_Image::encode(w.read_settings_block->settings_image),
                     Settings_Read_Image::encode(Settings_File_Image()));
        } else {
            QVERIFY(s.wait_polling(1, 60000));
        }
    } else {
        s.press_connect();
        QVERIFY(s.wait_polling(1, 60000));
        QVERIFY(s.wait_idle_polling());
        // the password is known: no dialog before the guarded writes
        w.settings_panel->password_edit->setText(password);
        w.settings_panel->password_entered = true;
        // an operation's row sets its time-out as the operation begins
        const bool pass_row = row.stage == Stage::Refresh || row.stage == Stage::Heartbeat
                              || row.stage == Stage::Block;
        if (pass_row) {
            if (!program_timing)
                s.set_reply_timeout(reply_timeout_ms);
            // the poll's exchange under way began before: the fault comes after it, so that the
            // exchange it fails has the row's time-out and starts after the row's clock
            QSignalSpy ended(w.modbus_link, &Register_Link::reply_received);
            QVERIFY(w.modbus_link->idle()
                    || wait_until([&]() { return ended.count() >= 1; }, 60000));
        }
    }

    switch (row.stage) {
    case Stage::Connect:
        break;
    case Stage::Refresh: {
        QVERIFY(s.sim.fault(rule));
        boxes.expect("Обновить настройки");
        const QByteArray before = Settings_Read_Image::encode(w.read_settings_block->settings_image);
        clock.start();
        w.settings_panel->refresh_button->click();
        if (ends_session(row.stage, action)) {
            QVERIFY(s.wait_torn_down(bound_ms + 30000));
            took = clock.elapsed();
        } else {
            QVERIFY(wait_until([&]() { return operations.count() >= 1; }, 120000));
            QVERIFY(s.wait_polling(1, 60000));
        }
        // a failed read leaves the settings as they were read before
        QCOMPARE(Settings_Read_Image::encode(w.read_settings_block->settings_image), before);
        break;
    }
    case Stage::Heartbeat:
    case Stage::Block: {
        QVERIFY(s.sim.fault(rule));
        clock.start();
        if (ends_session(row.stage, action)) {
            QVERIFY(s.wait_torn_down(bound_ms + 30000));
            took = clock.elapsed();
        } else {
            // three whole passes with the fault in place
            QVERIFY(s.wait_polling(3, 60000));
            QVERIFY(w.modbus_connection->active());
            QCOMPARE(w.connection_type_label->text(), QString("Modbus TCP"));
        }
        break;
    }
    default: {
        int earlier = 0;
        if (row.stage == Stage::Points) {
            // the stored tests first: control points are read for a test shown
            w.battery_tests_page->tests_window->read_button->click();
            QVERIFY(wait_until([&]() { return operations.count() >= 1; }, 120000));
            QVERIFY(s.wait_idle_polling());
            earlier = operations.count();
        }
        QVERIFY(s.sim.fault(rule));
        QAbstractButton *button = nullptr;
        if (row.stage == Stage::Write || row.stage == Stage::Close) {
            w.settings_page->general_widget->description_edit->setText(typed);
            boxes.expect("Сохранение настроек");
            button = w.settings_panel->apply_button;
        } else if (row.stage == Stage::Clock) {
            w.time_widget->set_local_time_slot();
            button = w.time_widget->set_button;
        } else if (row.stage == Stage::Command) {
            button = w.battery_tests_page->settings_widget->start_short_button;
            QVERIFY(wait_until([&]() { return button->isEnabled(); }, 10000));
        } else if (row.stage == Stage::Contactor) {
            boxes.expect("Ручное управление контакторами");
        } else if (row.stage == Stage::Points) {
            button = w.battery_tests_page->tests_window->points_buttons[0];
            QVERIFY(button->isEnabled());
        } else if (QString(row.where) == "20 2") {
            button = w.eventlog_block->read_button;
        } else if (QString(row.where) == "20 32-37") {
            button = w.battery_tests_page->short_tests_window->read_button;
        } else {
            button = w.battery_tests_page->tests_window->read_button;
        }
        // the row's time-out holds while the operation runs; the poll before and after it keeps
        // the long one
        QObject operation_scope;
        if (!program_timing) {
            QObject::connect(w.modbus_connection, &Connection_Mode::operation_began,
                             &operation_scope, [&]() { s.set_reply_timeout(reply_timeout_ms); });
            QObject::connect(w.modbus_connection->core, &Connection_Mode_Core::operation_finished,
                             &operation_scope,
                             [&]() { s.set_reply_timeout(long_reply_timeout_ms); });
        }
        clock.start();
        if (button) {
            button->click();
        } else {
            Custom_Check_Box *box = w.parameters_page->general_tab->hand_control_boxes[1];
            QTest::mousePress(box, Qt::LeftButton);
            QTest::mouseRelease(box, Qt::LeftButton);
        }
        QVERIFY(wait_until([&]() { return operations.count() >= earlier + 1; },
                           bound_ms + 120000));
        if (fails)
            took = clock.elapsed();
        QVERIFY(s.wait_idle_polling());
        QVERIFY(s.wait_polling(1, 60000));
        QVERIFY(w.modbus_connection->active());
        // a failed read leaves the test without control points
        if (row.stage == Stage::Points)
            QCOMPARE(w.battery_tests_page->tests_window->place(0).points_loaded, !fails);
        break;
    }
    }

    // what was shown, and how long it took
    QCOMPARE(shown(boxes), expected_texts(row.stage, action));
    BOX_SCRIPT_CLEAN(boxes);
    QCOMPARE(boxes.pending(), 0);
    // a failure is told within one reply time-out of the exchange that failed (a block that
    // fails its check is only left out of the pass: nothing to tell)
    const bool poll_row = row.stage == Stage::Heartbeat || row.stage == Stage::Block;
    if (fails && (!poll_row || ends_session(row.stage, action)))
        QVERIFY2(took >= 0 && took < bound_ms, qPrintable(QString::number(took)));
    if (program_timing) {
        QCOMPARE(w.modbus_link->reply_timeout_ms, 15000);
        QVERIFY2(took >= 15000, qPrintable(QString::number(took)));
    }

    // a session that ended asks for nothing more, and leaves no connection open
    if (ends_session(row.stage, action)) {
        QVERIFY(!w.modbus_connection->active());
        QCOMPARE(w.connection_type_label->text(), QString("Не подключен"));
        QVERIFY(wait_until([&]() { return s.sim.control("connections").contains("tcp_open=0"); },
                            30000));
        const int asked = s.sim.log().size();
        QTest::qWait(300);
        QCOMPARE(s.sim.log().size(), asked);
    }

    // what the controller holds: the scenario, or the scenario with the engineer's description
    QVERIFY(s.sim.clear_faults());
    const QStringList log = Modbus_Requests::logged(s.sim);
    for (const char *guarded : {"16:0x4000/6", "16:0x4100/5", "16:0x4200/4", "16:0x4700/4"})
        QVERIFY2(count(log, guarded) <= 1, guarded);
    const qint64 commits = Sim_Settings::status_value(s.sim, "commits");
    QVERIFY(commits <= 1);
    const QByteArray held = Usb_Settings_Image::read();
    QVERIFY(!held.isEmpty());
    if (commits == 0) {
        QCOMPARE(held, scenario);
    } else {
        Settings_File_Image image;
        Settings_Read_Image::decode(scenario, image);
        image.set_field_bytes(Settings_Field_Table::field("description"),
                              Controller_Text::encode(typed, 10));
        QCOMPARE(held, Settings_Read_Image::encode(image));
    }
    if (!write_row)
        QCOMPARE(commits, 0);
    // a failed step before the close sends no close
    if (row.stage == Stage::Write && !action.startsWith("slow"))
        QCOMPARE(count(log, "16:0x4000/6"), 0);
    if (write_row && action.startsWith("slow"))
        QCOMPARE(commits, 1);
    if (row.stage != Stage::Clock)
        QCOMPARE(Sim_Settings::status_value(s.sim, "clock_sets"), 0);
    qInfo().noquote() << QStringLiteral("%1: %2 ms, %3 commit(s)")
                             .arg(QTest::currentDataTag()).arg(took).arg(commits);
    session_reusable = true;
}

QTEST_MAIN(Test_Modbus_Fault_Matrix)
#include "test_modbus_fault_matrix.moc"
