// The USB mode under faults, one row per exchange and fault, through the real main window. Every
// row tells what the engineer is shown, how long it took, and what the controller committed; no
// row may commit a value that was not read from the controller or typed by the engineer.
// Every exchange and fault runs over the controller in the test process with a short reply wait
// (test_usb_link shows that link ends each exchange under each fault as the road does); the rows
// named "road: ..." run over the road itself (real dravex runs, krd7-sim behind the device
// socket): a lost reply at connect and in the poll, a refused write, and a lost write and a lost
// clock set with the library's real reply wait of 10 s.

#include "usb/Usb_Session.h"

#include "app/MainWindow.h"
#include "app/Monitoring_Pass_Input_Widget.h"
#include "app/Password_Input_Dialog.h"
#include "app/Read_Settings_Block.h"
#include "link/Register_Link.h"
#include "link/Settings_Field_Table.h"
#include "link/Settings_File_Image.h"
#include "link/Settings_Read_Image.h"
#include "app/Write_Settings_Block.h"
#include "settings/General_Settings_Widget.h"
#include "settings/Settings_Page.h"
#include "settings/Sim_Settings.h"
#include "settings/Time_Widget.h"
#include "support/Box_Script.h"
#include "support/Wait_Until.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

const QString no_answer = "Нет ответа от контроллера\nПроверьте подключение";
const QString no_connection = "Нет соединения с контроллером";
const QString refused = "Данные на записаны\nУбедитесь что пароль мониторинга введен верно";
const QString password = "T3st01";
const QString typed_serial = "555";

// what a row exercises
enum class Stage { Connect, Poll, Write, Clock };

struct Target
{
    const char *name;
    Stage stage;
    const char *where;  // "<function> <address>" of the fault rule
};

const Target targets[] = {
    {"version", Stage::Connect, "4 1"},
    {"settings chunk", Stage::Connect, "3 0x5190"},
    {"heartbeat", Stage::Poll, "4 0"},
    {"live block", Stage::Poll, "4 0x0300"},
    {"write open", Stage::Write, "3 0x4000"},
    {"write chunk", Stage::Write, "16 0x3194"},
    {"write close", Stage::Write, "16 0x4000"},
    {"clock", Stage::Clock, "16 0x4100"},
};

const char *const actions[] = {"silent", "slow:200", "exception:4", "wrong_echo", "short:3",
                               "close"};

// the rows that also run over the road: a lost reply at connect, in the poll, in a write and in
// a clock set, and a refused write
bool on_the_road(const Target &target, const QString &action)
{
    const QString name = QString::fromLatin1(target.name);
    if (action == "silent")
        return name == "settings chunk" || name == "live block" || name == "write chunk"
               || name == "clock";
    return name == "write close" && action == "exception:4";
}

// the library's real reply wait, where a row proves that bound
bool real_reply_wait(const Target &target, const QString &action)
{
    return (target.stage == Stage::Write || target.stage == Stage::Clock) && action == "silent";
}

std::function<void(QDialog *)> type_password(const QString &text)
{
    return [text](QDialog *d) {
        auto *dialog = qobject_cast<Password_Input_Dialog *>(d);
        QVERIFY(dialog);
        dialog->password_input->setText(text);
        dialog->ok_button->click();
    };
}

} // namespace

class Test_Usb_Fault_Matrix : public QObject
{
    Q_OBJECT

    // the session that the rows of a target after the connect share: each row reconnects to the
    // reset controller; dropped when a row fails
    std::unique_ptr<Usb_Session> kept;

private slots:
    void cleanup()
    {
        if (QTest::currentTestFailed())
            kept.reset();
    }
    void faults_data();
    void faults();
};

void Test_Usb_Fault_Matrix::faults_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("road");
    for (int t = 0; t < int(sizeof targets / sizeof *targets); ++t)
        for (const char *action : actions)
            QTest::addRow("%s/%s", targets[t].name, action) << t << QString(action) << false;
    for (int t = 0; t < int(sizeof targets / sizeof *targets); ++t)
        for (const char *action : actions)
            if (on_the_road(targets[t], action))
                QTest::addRow("road: %s %s", targets[t].name, action) << t << QString(action) << true;
}

void Test_Usb_Fault_Matrix::faults()
{
    QFETCH(int, target);
    QFETCH(QString, action);
    QFETCH(bool, road);
    const Target &row = targets[target];
    const bool answers_in_time = action.startsWith("slow");
    const QString rule = QStringLiteral("usb %1 %2").arg(row.where, action);

    const int reply_wait_ms = road && real_reply_wait(row, action) ? 10000 : 400;
    // the rows over the engine that fault a running connection share one window: a row that
    // proves something of the connect gets a window of its own
    const bool shared = !road && row.stage != Stage::Connect;
    std::unique_ptr<Usb_Session> own;
    if (shared && kept) {
        QVERIFY(kept->reset());
    } else {
        own.reset(new Usb_Session(road ? Usb_Session::Road::Dravex : Usb_Session::Road::Engine));
        QVERIFY2(own->start(row.stage == Stage::Connect ? QStringList{rule} : QStringList{},
                            reply_wait_ms),
                 qPrintable(own->error()));
        if (shared)
            kept = std::move(own);
    }
    Usb_Session &s = shared ? *kept : *own;
    Box_Script boxes;
    boxes.allow_any("critical");
    MainWindow &w = *s.window;
    const QByteArray scenario = Usb_Session::scenario_read_image();
    QElapsedTimer clock;
    clock.start();
    // when the last request went out: a bound on the time to the end is measured from it
    qint64 last_sent_ms = -1;
    qint64 write_ms = -1;
    qint64 set_ms = -1;
    // the row's own connections end with the row, the window may stay
    QObject row_context;
    connect(w.usb_link, &Register_Link::request_sent, &row_context,
            [&]() { last_sent_ms = clock.elapsed(); });

    if (row.stage == Stage::Connect) {
        clock.start();
        s.press_connect();
        if (answers_in_time) {
            QVERIFY(s.wait_polling(1, 60000));
        } else {
            QVERIFY(s.wait_torn_down(60000));
            // a refusal or a lost reply ends the connect within one reply wait of its request
            const qint64 took = clock.elapsed() - last_sent_ms;
            QVERIFY2(took < reply_wait_ms + 6000, qPrintable(QString::number(took)));
            QCOMPARE(boxes.seen.size(), 1);
            QCOMPARE(boxes.seen[0].text, no_answer);
            // nothing of a failed read reached the image
            QCOMPARE(w.read_settings_block->settings_image.bytes(), Settings_File_Image().bytes());
        }
    } else {
        s.press_connect();
        QVERIFY(s.wait_polling(1, 60000));
        // connected with the controller's settings as the scenario has them
        Settings_File_Image fresh;
        Settings_Read_Image::decode(scenario, fresh);
        QCOMPARE(w.read_settings_block->settings_image.bytes(), fresh.bytes());
        QVERIFY(s.sim.fault(rule));
        clock.start();
    }

    if (row.stage == Stage::Poll) {
        const bool lost = !answers_in_time
                          && (QString(row.where) == "4 0" || action == "silent"
                              || action == "close" || action.startsWith("short"));
        if (lost) {
            // the loss shows within one reply wait, the teardown after eleven missed passes, each
            // as long as an answered pass at least
            WAIT_VERIFY(w.connection_type_label->text() == "Нет соединения", reply_wait_ms + 6000);
            if (road) {
                // over the road: the connection comes back once the controller answers again
                QVERIFY(s.sim.clear_faults());
                QVERIFY(s.wait_polling(1, 60000));
                WAIT_COMPARE(w.usb_core->missed_polls(), 0, 60000);
                QVERIFY(w.usb_core->active());
                QCOMPARE(w.connection_type_label->text(), QString("USB"));
            } else {
                const qint64 pass_ms = qMax<qint64>(0, w.usb_core->last_answered_pass_ms());
                QVERIFY(s.wait_torn_down(
                    int(11 * (qMax<qint64>(reply_wait_ms, 2 * pass_ms) + 4000))));
            }
        } else {
            QVERIFY(s.wait_fresh_pass(60000));
            QVERIFY(w.usb_core->active());
            QCOMPARE(w.connection_type_label->text(), QString("USB"));
            QCOMPARE(w.usb_core->missed_polls(), 0);
        }
        QVERIFY(boxes.seen.isEmpty());
    }

    if (row.stage == Stage::Write) {
        General_Settings_Widget *tab = w.settings_page->general_widget;
        tab->serial_edit->setText(typed_serial);
        boxes.expect("Сохранение настроек");
        boxes.expect(QString(), true, type_password(password));
        const bool refusal = QString(row.where) == "16 0x4000" && action == "exception:4";
        if (refusal) {
            boxes.expect("Ошибка");
            boxes.expect(QString(), false);  // asked again at once: "Отмена"
        }
        connect(w.write_settings_block, &Write_Settings_Block::write_finish, &row_context,
                [&]() { write_ms = clock.elapsed() - last_sent_ms; });
        clock.restart();
        w.settings_panel->apply_button->click();
        // the write ends within one reply wait of the step that was not answered
        WAIT_VERIFY(write_ms >= 0, reply_wait_ms + 60000);
        QVERIFY2(write_ms < reply_wait_ms + 6000, qPrintable(QString::number(write_ms)));
        WAIT_VERIFY(w.settings_panel->isEnabled(), 60000);
        QVERIFY(s.wait_polling(1, 60000));
        QStringList texts;
        for (const Modal_Request &r : qAsConst(boxes.seen))
            if (r.kind == "critical")
                texts << r.text;
        const bool ok = answers_in_time;
        QCOMPARE(texts, ok ? QStringList() : QStringList{refusal ? refused : no_connection});
        if (refusal)
            QCOMPARE(tab->serial_edit->text(), typed_serial);  // the edits stay
        QCOMPARE(boxes.pending(), 0);
    }

    if (row.stage == Stage::Clock) {
        w.time_widget->set_local_time_slot();
        boxes.expect(QString(), true, type_password(password));
        connect(w.time_widget, &Time_Widget::finish_set_new_date_time, &row_context,
                [&]() { set_ms = clock.elapsed() - last_sent_ms; });
        clock.restart();
        w.time_widget->set_button->click();
        // the set ends within one reply wait of its request
        WAIT_VERIFY(set_ms >= 0, reply_wait_ms + 60000);
        QVERIFY2(set_ms < reply_wait_ms + 6000, qPrintable(QString::number(set_ms)));
        WAIT_VERIFY(w.time_widget->isEnabled(), 60000);
        QStringList texts;
        for (const Modal_Request &r : qAsConst(boxes.seen))
            if (r.kind == "critical")
                texts << r.text;
        const QString expected = answers_in_time ? QString()
                                 : action == "exception:4" ? refused : no_connection;
        QCOMPARE(texts, expected.isEmpty() ? QStringList() : QStringList{expected});
    }
    BOX_SCRIPT_CLEAN(boxes);

    // what the controller holds: the scenario, or the scenario with the engineer's serial number
    QVERIFY(s.sim.clear_faults());
    const qint64 commits = Sim_Settings::status_value(s.sim, "commits");
    const QByteArray held = s.controller_image();
    QCOMPARE(held.size(), scenario.size());
    if (commits == 0) {
        QCOMPARE(held, scenario);
    } else {
        Settings_File_Image image;
        Settings_Read_Image::decode(scenario, image);
        image.set_value("serial_number", typed_serial.toLongLong());
        QCOMPARE(held, Settings_Read_Image::encode(image));
    }
    if (answers_in_time && row.stage == Stage::Write)
        QCOMPARE(commits, 1);
    if (row.stage != Stage::Write)
        QCOMPARE(commits, 0);
    qInfo().noquote() << QStringLiteral("%1: %2 ms, %3 commit(s)")
                             .arg(QTest::currentDataTag()).arg(clock.elapsed()).arg(commits);
}

QTEST_MAIN(Test_Usb_Fault_Matrix)
#include "test_usb_fault_matrix.moc"
