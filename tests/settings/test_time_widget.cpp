// The date-and-time page: the controller clock shown in its own zone, the editors, and the clock
// set from the page's "Установить" through the real main window, its USB mode over the simulated
// controller in the test process (TZ is Europe/Moscow in the tests).

#include "Sim_Settings.h"
#include "usb/Usb_Session.h"

#include "app/MainWindow.h"
#include "app/Monitoring_Pass_Input_Widget.h"
#include "link/Link_Status_Model.h"
#include "app/Read_Settings_Block.h"
#include "settings/Time_Widget.h"
#include "support/Box_Script.h"
#include "support/Wait_Until.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimeEdit>
#include <QtTest>

namespace {

// The monitoring password of the simulated controller; connect_session puts it into the settings
// panel.
const QString sim_password = QStringLiteral("T3st01");
const QString refused_text = QStringLiteral("Данные на записаны\nУбедитесь что пароль мониторинга введен верно");
const QString no_connection = QStringLiteral("Нет соединения с контроллером");

// Reads text as a UTC wall time. setTimeSpec relabels the parsed fields without shifting them, so
// the result does not depend on TZ.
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

    // connected over USB, the monitoring password confirmed
    static bool connect_session(Usb_Session &s)
    {
        // On a failed start the session's error is printed and the test stops early.
        if (!s.start()) {
            qWarning("%s", qPrintable(s.error()));
            return false;
        }
        s.press_connect();
        // The test waits for at least one polling pass, so the link is live before any write is
        // tried.
        if (!s.wait_polling(1))
            return false;
        s.window->settings_panel->password_edit->setText(sim_password);
        // Marking the password as entered lets writes go out without the password dialog, which is
        // why the clock tests expect no boxes.
        s.window->settings_panel->password_entered = true;
        return true;
    }

    // what one press of "Установить" gave
    struct Set_Result
    {
        bool ok = false;   // the page was locked, finish_set_new_date_time() came once, and the
                           // settings were read again, which makes the page usable again
        QString counter;   // the exchange counter at the finish
        qint64 clock = -1; // the controller's clock at the finish
        // Milliseconds from the click until the finish signal arrived, or until the 30 s wait ran
        // out.
        qint64 took_ms = 0;
    };

    Set_Result set_clock(Usb_Session &s)
    {
        MainWindow &w = *s.window;
        Set_Result result;
        QSignalSpy finished(w.time_widget, &Time_Widget::finish_set_new_date_time);
        QSignalSpy reads(w.read_settings_block, &Read_Settings_Block::read_finish);
        // The lambda records the counter label and the simulated clock at the very moment of the
        // finish signal, before the settings re-read can change the page.
        const auto keep = connect(w.time_widget, &Time_Widget::finish_set_new_date_time, this, [&]() {
            result.counter = w.exchange_counter_label->text();
            result.clock = Sim_Settings::status_value(s.sim, "clock");
        });
        QElapsedTimer clock;
        clock.start();
        w.time_widget->set_button->click();
        // The page has to be disabled synchronously by the click itself, so this is sampled
        // straight after it.
        const bool locked = !w.time_widget->isEnabled();
        const bool done = finished.wait(30000);
        result.took_ms = clock.elapsed();
        // The connection is dropped before returning, because the lambda holds result and w by
        // reference.
        disconnect(keep);
        // Success needs four things: a finish within 30 s, a settings read after it, the page
        // enabled again, and exactly one finish signal.
        result.ok = locked && done && wait_until([&]() { return reads.count() > 0; }, 30000)
                    && w.time_widget->isEnabled() && finished.count() == 1;
        return result;
    }

private slots:
    void initTestCase()
    {
        // Every expected instant in these tests assumes Moscow, three hours ahead of UTC.
        QCOMPARE(qgetenv("TZ"), QByteArray("Europe/Moscow"));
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
        // The zone is counted in 15-minute steps: 12 gives +3 h (09:26:40 becomes 12:26:40), 23
        // gives +5 h 45 min (15:11:40), and -48 gives -12 h, which crosses back into the previous
        // day.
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
        // 1800 - 4 × 900 = -1800. It is taken as unsigned 32-bit, so the clock shows 2^32 - 1800
        // seconds instead of clamping to zero.
        w.time_zone = -4; // one hour back from 00:30 on 1 January 1970
        w.show_controller_time(1800);
        QCOMPARE(w.controller_clock->dateTime().toSecsSinceEpoch(), qint64(4294967296LL - 1800));
    }

    void editors_are_local_time()
    {
        Time_Widget w;
        w.date_edit->setDate(QDate(2024, 3, 5));
        w.time_edit->setTime(QTime(12, 0, 0));
        // The editors read as Moscow local time, so 12:00 becomes 09:00 UTC; the next line checks
        // the same instant as the raw 32-bit value.
        QCOMPARE(qint64(w.editor_seconds()), utc_seconds(QStringLiteral("2024-03-05 09:00:00")));
        QCOMPARE(w.editor_seconds(), 0x65E6DF10u);
    }

    // the editors offer only the days of the controller's 32-bit clock; on the first and the last
    // day a time outside it is told apart (TZ is Moscow, three hours ahead of UTC)
    void editors_hold_the_clock_span_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QDate>("shown");
        QTest::addColumn<bool>("fits");
        // 03:00 Moscow on 1 January 1970 is second 0, and 02:59:59 would be -1.
        QTest::newRow("first second") << QDate(1970, 1, 1) << QTime(3, 0) << QDate(1970, 1, 1) << true;
        QTest::newRow("second before") << QDate(1970, 1, 1) << QTime(2, 59, 59) << QDate(1970, 1, 1) << false;
        // The date below the minimum is clamped to 1 January 1970; with 23:00, that is 20:00 UTC,
        // which fits.
        QTest::newRow("1969") << QDate(1969, 12, 31) << QTime(23, 0) << QDate(1970, 1, 1) << true;
        // 09:28:15 Moscow on 7 February 2106 is 06:28:15 UTC, the clock's last second, 2^32 - 1.
        QTest::newRow("last second") << QDate(2106, 2, 7) << QTime(9, 28, 15) << QDate(2106, 2, 7) << true;
        QTest::newRow("second after") << QDate(2106, 2, 7) << QTime(9, 28, 16) << QDate(2106, 2, 7) << false;
        // The 2200 date is clamped to the maximum day, but 12:00 on that day is still past the
        // last second.
        QTest::newRow("2200") << QDate(2200, 1, 1) << QTime(12, 0) << QDate(2106, 2, 7) << false;
    }

    void editors_hold_the_clock_span()
    {
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(QDate, shown);
        QFETCH(bool, fits);
        Time_Widget w;
        QCOMPARE(w.date_edit->minimumDate(), QDate(1970, 1, 1));
        QCOMPARE(w.date_edit->maximumDate(), QDate(2106, 2, 7));
        QCOMPARE(w.calendar->maximumDate(), QDate(2106, 2, 7));
        w.date_edit->setDate(date);
        w.time_edit->setTime(time);
        QCOMPARE(w.date_edit->date(), shown);
        // editor_time_fits only answers the question, while editor_time_accepted also shows the
        // error box when the time does not fit.
        QCOMPARE(w.editor_time_fits(), fits);
        Box_Script boxes;
        if (!fits)
            boxes.expect(QStringLiteral("Ошибка"));
        QCOMPARE(w.editor_time_accepted(), fits);
        BOX_SCRIPT_CLEAN(boxes);
        QCOMPARE(boxes.seen.size(), fits ? 0 : 1);
        if (!fits)
            QCOMPARE(boxes.seen[0].text, QStringLiteral("Часы контроллера не вмещают это время\n"
                                                        "Допустимо от 01.01.1970 03:00:00 до 07.02.2106 09:28:15"));
    }

    void calendar_and_computer_clock()
    {
        Time_Widget w;
        w.time_edit->setTime(QTime(7, 8, 9));
        w.calendar->setSelectedDate(QDate(2023, 6, 1));
        // Clicking the calendar copies only the date into the date editor; the time editor keeps
        // its value.
        emit w.calendar->clicked(QDate(2023, 6, 1));
        QCOMPARE(w.date_edit->date(), QDate(2023, 6, 1));
        QCOMPARE(w.time_edit->time(), QTime(7, 8, 9));

        w.set_from_computer_button->click();
        const QDateTime now = QDateTime::currentDateTime();
        QCOMPARE(w.date_edit->date(), now.date());
        // A 2 s tolerance allows for the clock moving on between the click and the reading of now.
        QVERIFY(qAbs(w.time_edit->time().secsTo(now.time())) <= 2);
    }

    void sets_the_controller_clock()
    {
        Usb_Session s;
        QVERIFY(connect_session(s));
        Box_Script boxes;
        MainWindow &w = *s.window;
        Time_Widget *page = w.time_widget;
        // Only log entries after this point are counted as writes from the set.
        const int from = s.sim.log().size();

        // 12:00 in Moscow is 09:00 UTC
        page->date_edit->setDate(QDate(2024, 3, 5));
        page->time_edit->setTime(QTime(12, 0, 0));
        const Set_Result set = set_clock(s);
        QVERIFY(set.ok);
        BOX_SCRIPT_CLEAN(boxes);
        QVERIFY(boxes.seen.isEmpty());
        const qint64 expected = utc_seconds(QStringLiteral("2024-03-05 09:00:00"));
        // The simulated clock keeps running after the set, so up to 2 s of drift is allowed.
        QVERIFY2(set.clock >= expected && set.clock <= expected + 2,
                 qPrintable(QString::number(set.clock - expected)));
        QCOMPARE(Sim_Settings::status_value(s.sim, "clock_sets"), 1);
        // one guarded write of the five clock registers, nothing else written
        QCOMPARE(Sim_Settings::writes(s.sim, from), (QList<QPair<int, int>>{{0x4100, 5}}));
        // The counter label is sampled at the finish, after this one exchange.
        QCOMPARE(set.counter, QStringLiteral("001/001"));
        // A successful set keeps the password marked as entered.
        QVERIFY(w.settings_panel->password_entered);

        // from the computer's clock, without asking for the password again
        page->set_from_computer_button->click();
        // now is taken after the editors were filled from the computer clock, hence the window of
        // -1 to +3 s.
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        const Set_Result from_computer = set_clock(s);
        QVERIFY(from_computer.ok);
        QVERIFY(boxes.seen.isEmpty());
        QVERIFY2(from_computer.clock >= now - 1 && from_computer.clock <= now + 3,
                 qPrintable(QString::number(from_computer.clock - now)));
        QCOMPARE(Sim_Settings::status_value(s.sim, "clock_sets"), 2);
    }

    // "Установить" with a time the controller's clock cannot hold: refused with a box, nothing
    // sent; before, its low 32 bits were sent (01.01.2200 12:00 set 25.11.2063 02:31 UTC)
    void clock_outside_the_span_refused_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<qint64>("sent");  // -1: refused
        QTest::newRow("2200") << QDate(2200, 1, 1) << QTime(12, 0) << qint64(-1);
        // 01:00 Moscow on 1 January 1970 is 22:00 UTC the day before, so the date editor accepts
        // the day but the instant is before second 0.
        QTest::newRow("before 1970 UTC") << QDate(1970, 1, 1) << QTime(1, 0) << qint64(-1);
        QTest::newRow("second after") << QDate(2106, 2, 7) << QTime(9, 28, 16) << qint64(-1);
        QTest::newRow("first second") << QDate(1970, 1, 1) << QTime(3, 0) << qint64(0);
        // 09:00 Moscow on the last day is 06:00 UTC, 28 min 15 s (1695 s) before the last second
        // 0xFFFFFFFF.
        QTest::newRow("last day") << QDate(2106, 2, 7) << QTime(9, 0) << qint64(0xFFFFFFFFLL - 1695);
    }

    void clock_outside_the_span_refused()
    {
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(qint64, sent);
        Usb_Session s;
        QVERIFY(connect_session(s));
        Box_Script boxes;
        MainWindow &w = *s.window;
        const qint64 before = Sim_Settings::status_value(s.sim, "clock");
        const int from = s.sim.log().size();
        w.time_widget->date_edit->setDate(date);
        w.time_widget->time_edit->setTime(time);
        if (sent < 0) {
            boxes.expect(QStringLiteral("Ошибка"));
            // The refusal box appears synchronously during the click.
            w.time_widget->set_button->click();
            BOX_SCRIPT_CLEAN(boxes);
            QCOMPARE(boxes.seen.size(), 1);
            QCOMPARE(boxes.seen[0].kind, QStringLiteral("critical"));
            QVERIFY(boxes.seen[0].text.startsWith(QStringLiteral("Часы контроллера не вмещают это время")));
            // nothing locked, nothing queued: the next passes run and write nothing
            QVERIFY(w.time_widget->isEnabled());
            // A fresh polling pass shows that nothing was queued for sending: anything pending
            // would have gone out by now.
            QVERIFY(s.wait_fresh_pass());
            QCOMPARE(Sim_Settings::writes(s.sim, from), (QList<QPair<int, int>>{}));
            QCOMPARE(Sim_Settings::status_value(s.sim, "clock_sets"), 0);
            const qint64 clock = Sim_Settings::status_value(s.sim, "clock");
            // The clock only advanced by less than a minute, so it was not set.
            QVERIFY2(clock >= before && clock < before + 60, qPrintable(QString::number(clock - before)));
            return;
        }
        const Set_Result set = set_clock(s);
        QVERIFY(set.ok);
        BOX_SCRIPT_CLEAN(boxes);
        QVERIFY(boxes.seen.isEmpty());
        QCOMPARE(Sim_Settings::status_value(s.sim, "clock_sets"), 1);
        QVERIFY2(set.clock >= sent && set.clock <= sent + 2, qPrintable(QString::number(set.clock - sent)));
    }

    void failed_set_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("asked_again");  // the next "Установить" asks for the password
        QTest::addColumn<int>("clock_sets");    // what the controller did
        QTest::newRow("wrong password") << "Wrong1" << "" << refused_text << true << 0;
        // the controller sets its clock, but its answer is cut short: no proper answer
        QTest::newRow("answer cut short") << sim_password << "usb 16 0x4100 short:3 1"
                                          << no_connection << false << 1;
    }

    void failed_set()
    {
        QFETCH(QString, password);
        QFETCH(QString, fault);
        QFETCH(QString, box);
        QFETCH(bool, asked_again);
        QFETCH(int, clock_sets);

        Usb_Session s;
        QVERIFY(connect_session(s));
        Box_Script boxes;
        boxes.expect(QStringLiteral("Ошибка"));
        MainWindow &w = *s.window;
        // password_entered is still true from connect_session, so no dialog opens and the write
        // goes out with this password.
        w.settings_panel->password_edit->setText(password);
        const qint64 before = Sim_Settings::status_value(s.sim, "clock");
        const int from = s.sim.log().size();
        if (!fault.isEmpty())
            QVERIFY(s.sim.fault(fault));
        // A date in 2030 lies inside the clock span, so no span box mixes into the single expected
        // box.
        w.time_widget->date_edit->setDate(QDate(2030, 1, 1));
        const Set_Result set = set_clock(s);
        // Even a failed set must finish once, re-read the settings and unlock the page.
        QVERIFY(set.ok);
        BOX_SCRIPT_CLEAN(boxes);
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].kind, QStringLiteral("critical"));
        QCOMPARE(boxes.seen[0].text, box);
        // a lost exchange is no wrong password
        QCOMPARE(w.settings_panel->password_entered, !asked_again);
        // an answer, right or wrong, is taken as it comes
        QVERIFY2(set.took_ms < 5000, qPrintable(QString::number(set.took_ms)));
        // In both rows the guarded write was sent to the controller.
        QCOMPARE(Sim_Settings::writes(s.sim, from), (QList<QPair<int, int>>{{0x4100, 5}}));
        QCOMPARE(Sim_Settings::status_value(s.sim, "clock_sets"), clock_sets);
        // With a wrong password the controller clock was left unset and only advanced on its own.
        if (clock_sets == 0)
            QVERIFY2(set.clock >= before && set.clock < before + 60,
                     qPrintable(QString::number(set.clock - before)));

        if (asked_again) {
            // "Отмена" in the dialog: nothing is sent, nothing locked
            boxes.expect(QString(), false);
            w.time_widget->set_button->click();
            // The last request seen is the cancelled password dialog, with no error box after it.
            QCOMPARE(boxes.seen.last().kind, QStringLiteral("dialog"));
            QVERIFY(w.time_widget->isEnabled());
            BOX_SCRIPT_CLEAN(boxes);
        } else {
            // the next set goes through without the dialog
            QVERIFY(set_clock(s).ok);
            // No dialog opens for this retry, so the count of seen boxes stays at 1.
            QCOMPARE(boxes.seen.size(), 1);
            QCOMPARE(Sim_Settings::status_value(s.sim, "clock_sets"), clock_sets + 1);
        }
    }
};

QTEST_MAIN(Test_Time_Widget)
#include "test_time_widget.moc"
