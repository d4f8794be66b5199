// The USB road under faults, one row per exchange and fault: the real main window, real dravex
// runs and krd7-sim. Every row tells what the engineer is shown, how long it took, and what the
// controller committed; no row may commit a value that was not read from the controller or typed
// by the engineer.

#include "usb/Usb_Session.h"

#include "app/MainWindow.h"
#include "app/Monitoring_Pass_Input_Widget.h"
#include "app/Password_Input_Dialog.h"
#include "link/Read_Settings_Block.h"
#include "link/Settings_Field_Table.h"
#include "link/Settings_File_Image.h"
#include "link/Settings_Read_Image.h"
#include "link/Write_Settings_Block.h"
#include "settings/General_Settings_Widget.h"
#include "settings/Settings_Page.h"
#include "settings/Sim_Settings.h"
#include "settings/Time_Widget.h"
#include "support/Box_Script.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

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

private slots:
    void faults_data();
    void faults();
};

void Test_Usb_Fault_Matrix::faults_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("action");
    for (int t = 0; t < int(sizeof targets / sizeof *targets); ++t)
        for (const char *action : actions)
            QTest::addRow("%s %s", targets[t].name, action) << t << QString(action);
}

void Test_Usb_Fault_Matrix::faults()
{
    QFETCH(int, target);
    QFETCH(QString, action);
    const Target &row = targets[target];
    const bool answers_in_time = action.startsWith("slow");
    const QString rule = QStringLiteral("usb %1 %2").arg(row.where, action);

    // the real reply wait where a lost reply costs it once; short waits where the poll would
    // pay it eleven times over
    const int reply_wait_ms = row.stage == Stage::Write || row.stage == Stage::Clock ? 10000 : 400;
    Usb_Session s;
    QVERIFY2(s.start(row.stage == Stage::Connect ? QStringList{rule} : QStringList{}, reply_wait_ms),
             qPrintable(s.error()));
    Box_Script boxes;
    boxes.allow_any("critical");
    MainWindow &w = *s.window;
    const QByteArray scenario = Usb_Session::scenario_read_image();
    QElapsedTimer clock;

    if (row.stage == Stage::Connect) {
        clock.start();
        s.press_connect();
        if (answers_in_time) {
            QVERIFY(s.wait_polling(1, 60000));
        } else {
            QVERIFY(s.wait_torn_down(60000));
            // a refusal or a lost reply ends the connect within one reply wait
            QVERIFY2(clock.elapsed() < reply_wait_ms + 6000,
                     qPrintable(QString::number(clock.elapsed())));
            QCOMPARE(boxes.seen.size(), 1);
            QCOMPARE(boxes.seen[0].text, no_answer);
            // nothing of a failed read reached the image
            QCOMPARE(w.read_settings_block->settings_image.bytes(), Settings_File_Image().bytes());
        }
    } else {
        s.press_connect();
        QVERIFY(s.wait_polling(1, 60000));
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
            QTRY_VERIFY_WITH_TIMEOUT(w.connection_type_label->text() == "Нет соединения",
                                     reply_wait_ms + 6000);
            const qint64 pass_ms = qMax<qint64>(0, w.usb_core->last_answered_pass_ms());
            QVERIFY(s.wait_torn_down(int(11 * (qMax<qint64>(reply_wait_ms, 2 * pass_ms) + 4000))));
        } else {
            QVERIFY(s.wait_polling(2, 60000));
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
        qint64 write_ms = -1;
        connect(w.write_settings_block, &Write_Settings_Block::write_finish,
                [&]() { write_ms = clock.elapsed(); });
        clock.restart();
        w.settings_panel->apply_button->click();
        // the write ends within one reply wait of the step that was not answered
        QTRY_VERIFY_WITH_TIMEOUT(write_ms >= 0, reply_wait_ms + 30000);
        QVERIFY2(write_ms < reply_wait_ms + 8000, qPrintable(QString::number(write_ms)));
        QTRY_VERIFY_WITH_TIMEOUT(w.settings_panel->isEnabled(), 60000);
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
        qint64 set_ms = -1;
        connect(w.time_widget, &Time_Widget::finish_set_new_date_time,
                [&]() { set_ms = clock.elapsed(); });
        clock.restart();
        w.time_widget->set_button->click();
        QTRY_VERIFY_WITH_TIMEOUT(set_ms >= 0, reply_wait_ms + 30000);
        QVERIFY2(set_ms < reply_wait_ms + 8000, qPrintable(QString::number(set_ms)));
        QTRY_VERIFY_WITH_TIMEOUT(w.time_widget->isEnabled(), 60000);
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
    const QByteArray held = Sim_Settings::read_image();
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
