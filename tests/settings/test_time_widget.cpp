// The date-and-time page: the controller clock shown in its own zone, the editors, and the USB
// clock write through the real dravex against krd7-sim (TZ is Europe/Moscow in the tests).

#include "Sim_Settings.h"

#include "app/MainWindow.h"
#include "app/Monitoring_Pass_Input_Widget.h"
#include "app/Password_Input_Dialog.h"
#include "settings/Time_Widget.h"
#include "support/Box_Script.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimeEdit>
#include <QtTest>

namespace {

const QString sim_password = QStringLiteral("T3st01");
const QString refused_text = QStringLiteral("Данные на записаны\nУбедитесь что пароль мониторинга введен верно");
const QString no_connection = QStringLiteral("Нет соединения с контроллером");

qint64 utc_seconds(const QString &text)
{
    QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    t.setTimeSpec(Qt::UTC);
    return t.toSecsSinceEpoch();
}

}

class Test_Time_Widget : public QObject
{
    Q_OBJECT

    Sim_Process *sim = nullptr;
    MainWindow *window = nullptr;

    Time_Widget *page() { return window->time_widget; }

    // runs one clock request; true when finish_set_new_date_time() came exactly once
    bool set_clock(int timeout_ms = 40000)
    {
        QSignalSpy finished(page(), &Time_Widget::finish_set_new_date_time);
        page()->set_time_slot();
        if (!finished.wait(timeout_ms))
            return false;
        QTest::qWait(200);
        return finished.count() == 1;
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(qgetenv("TZ"), QByteArray("Europe/Moscow"));
        qputenv("KRD7_READ_TIMEOUT_MS", "1500");
    }

    void init()
    {
        sim = new Sim_Process;
        QVERIFY2(sim->start(), qPrintable(sim->error()));
        qputenv("KRD7_DEVICE", sim->usb_path().toLocal8Bit());
        window = new MainWindow;
    }

    void cleanup()
    {
        delete window;
        window = nullptr;
        delete sim;
        sim = nullptr;
    }

    void page_layout()
    {
        Time_Widget w;
        QCOMPARE(w.title_label->text(), QStringLiteral("Текущее время на контроллере"));
        QCOMPARE(w.set_from_computer_button->text(), QStringLiteral("Задать время с компьютера"));
        QCOMPARE(w.set_button->text(), QStringLiteral("Установить"));
        QCOMPARE(w.controller_clock->displayFormat(), QStringLiteral("dd.MM.yyyy hh:mm:ss"));
        QVERIFY(w.controller_clock->isReadOnly());
        QCOMPARE(w.controller_clock->focusPolicy(), Qt::NoFocus);
        QCOMPARE(w.date_edit->displayFormat(), QStringLiteral("dd.MM.yyyy"));
        QCOMPARE(w.time_edit->displayFormat(), QStringLiteral("hh:mm:ss"));
        QCOMPARE(w.date_edit->date(), w.calendar->selectedDate());
        QVERIFY(w.calendar->isGridVisible());
        QCOMPARE(w.calendar->size(), QSize(400, 300));
    }

    void controller_clock_in_its_zone_data()
    {
        QTest::addColumn<int>("zone");
        QTest::addColumn<QString>("shown");
        // 2025-03-14 09:26:40 UTC
        QTest::newRow("UTC") << 0 << "14.03.2025 09:26:40";
        QTest::newRow("three hours behind") << -12 << "14.03.2025 06:26:40";
        QTest::newRow("Moscow") << 12 << "14.03.2025 12:26:40";
        QTest::newRow("Nepal") << 23 << "14.03.2025 15:11:40";
        QTest::newRow("day before") << -48 << "13.03.2025 21:26:40";
    }

    void controller_clock_in_its_zone()
    {
        QFETCH(int, zone);
        QFETCH(QString, shown);
        Time_Widget w;
        w.time_zone = qint16(zone);
        w.show_controller_time(quint32(utc_seconds(QStringLiteral("2025-03-14 09:26:40"))));
        QCOMPARE(w.controller_clock->text(), shown);
    }

    void clock_near_1970_wraps_as_unsigned()
    {
        Time_Widget w;
        w.time_zone = -4; // one hour back from 00:30 on 1 January 1970
        w.show_controller_time(1800);
        QCOMPARE(w.controller_clock->dateTime().toSecsSinceEpoch(), qint64(4294967296LL - 1800));
    }

    void editors_are_local_time()
    {
        Time_Widget w;
        w.date_edit->setDate(QDate(2024, 3, 5));
        w.time_edit->setTime(QTime(12, 0, 0));
        QCOMPARE(qint64(w.editor_seconds()), utc_seconds(QStringLiteral("2024-03-05 09:00:00")));
        QCOMPARE(Time_Widget::set_time_arguments(QStringLiteral("T3st01"), 0x65E6DF10u),
                 QStringList({"set_date_time", "84", "51", "115", "116", "48", "49", "101", "230", "223", "16"}));
    }

    void calendar_and_computer_clock()
    {
        Time_Widget w;
        w.time_edit->setTime(QTime(7, 8, 9));
        w.calendar->setSelectedDate(QDate(2023, 6, 1));
        emit w.calendar->clicked(QDate(2023, 6, 1));
        QCOMPARE(w.date_edit->date(), QDate(2023, 6, 1));
        QCOMPARE(w.time_edit->time(), QTime(7, 8, 9));

        w.set_from_computer_button->click();
        const QDateTime now = QDateTime::currentDateTime();
        QCOMPARE(w.date_edit->date(), now.date());
        QVERIFY(qAbs(w.time_edit->time().secsTo(now.time())) <= 2);
    }

    void sets_the_controller_clock_from_the_editors()
    {
        Box_Script boxes;
        page()->date_edit->setDate(QDate(2024, 3, 5));
        page()->time_edit->setTime(QTime(12, 0, 0));
        page()->monitoring_password = sim_password;
        QVERIFY(set_clock());
        BOX_SCRIPT_CLEAN(boxes);
        QVERIFY(boxes.seen.isEmpty());
        const qint64 expected = utc_seconds(QStringLiteral("2024-03-05 09:00:00"));
        const qint64 clock = Sim_Settings::status_value(*sim, "clock");
        QVERIFY2(clock >= expected && clock <= expected + 3, qPrintable(QString::number(clock - expected)));
        QCOMPARE(Sim_Settings::status_value(*sim, "clock_sets"), 1);
        QCOMPARE(Sim_Settings::writes(*sim), (QList<QPair<int, int>>{{0x4100, 5}}));
        QCOMPARE(window->requests_sent, 0);
        QCOMPARE(window->responses_received, 0);
        // the arguments are kept, the password with them; the command word is not
        QCOMPARE(page()->arguments, QStringLiteral("84 51 115 116 48 49 101 230 223 16 "));
    }

    void sets_the_controller_clock_from_the_computer()
    {
        Box_Script boxes;
        page()->set_from_computer_button->click();
        page()->monitoring_password = sim_password;
        QVERIFY(set_clock());
        QVERIFY(boxes.seen.isEmpty());
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        const qint64 clock = Sim_Settings::status_value(*sim, "clock");
        QVERIFY2(qAbs(clock - now) <= 3, qPrintable(QString::number(clock - now)));
    }

    void wrong_password_is_refused()
    {
        Box_Script boxes;
        boxes.expect(QStringLiteral("Ошибка"));
        window->settings_panel->password_entered = true;
        const qint64 before = Sim_Settings::status_value(*sim, "clock");
        page()->date_edit->setDate(QDate(2030, 1, 1));
        page()->monitoring_password = QStringLiteral("Wrong1");
        QVERIFY(set_clock());
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].kind, QStringLiteral("critical"));
        QCOMPARE(boxes.seen[0].text, refused_text);
        QVERIFY(!window->settings_panel->password_entered);
        QCOMPARE(Sim_Settings::status_value(*sim, "clock_sets"), 0);
        QVERIFY(qAbs(Sim_Settings::status_value(*sim, "clock") - before) <= 3);
    }

    void no_request_without_a_password()
    {
        // the guarded operation's gate: a cancelled dialog or a short password sends nothing
        Box_Script boxes;
        Monitoring_Pass_Input_Widget *panel = window->settings_panel;
        boxes.expect(QString(), false);
        QVERIFY(!panel->password_gate());
        boxes.expect(QString(), true, [](QDialog *d) {
            auto *dialog = qobject_cast<Password_Input_Dialog *>(d);
            dialog->password_input->setText(QStringLiteral("T3st"));
            dialog->ok_button->click();
        });
        boxes.expect(QStringLiteral("Ошибка"));
        QVERIFY(!panel->password_gate());
        QCOMPARE(boxes.seen.last().text, QStringLiteral("Неверно указан пароль мониторинга для записи настроек"));
        BOX_SCRIPT_CLEAN(boxes);
        QVERIFY(Sim_Settings::writes(*sim).isEmpty());

        // with the password confirmed, the page sends it
        boxes.expect(QString(), true, [](QDialog *d) {
            auto *dialog = qobject_cast<Password_Input_Dialog *>(d);
            dialog->password_input->setText(sim_password);
            dialog->ok_button->click();
        });
        QVERIFY(panel->password_gate());
        page()->monitoring_password = panel->password_edit->text();
        QVERIFY(set_clock());
        QCOMPARE(Sim_Settings::status_value(*sim, "clock_sets"), 1);
    }

    void lost_reply_is_no_wrong_password()
    {
        Box_Script boxes;
        boxes.expect(QStringLiteral("Ошибка"));
        window->settings_panel->password_entered = true;
        page()->monitoring_password = sim_password;
        QVERIFY(sim->fault(QStringLiteral("usb 16 0x4100 silent 1")));
        QVERIFY(set_clock());
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].text, no_connection);
        QVERIFY(window->settings_panel->password_entered);
        QCOMPARE(Sim_Settings::status_value(*sim, "clock_sets"), 0);
    }

    void gives_up_after_the_eleventh_tick()
    {
        Box_Script boxes;
        boxes.expect(QStringLiteral("Ошибка"));
        page()->tick_limit = 2;
        page()->monitoring_password = sim_password;
        QVERIFY(sim->fault(QStringLiteral("usb 16 0x4100 slow:6000 1")));
        QSignalSpy finished(page(), &Time_Widget::finish_set_new_date_time);
        QElapsedTimer timer;
        timer.start();
        page()->set_time_slot();
        QVERIFY(finished.wait(20000));
        QVERIFY2(timer.elapsed() >= 2500, qPrintable(QString::number(timer.elapsed()) + " " + (boxes.seen.isEmpty() ? QString() : boxes.seen[0].text)));
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].text, no_connection);
        // the late reply reaches nobody
        QTest::qWait(5000);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(boxes.seen.size(), 1);
    }
};

QTEST_MAIN(Test_Time_Widget)
#include "test_time_widget.moc"
