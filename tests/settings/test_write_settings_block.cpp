// The USB settings write as the window runs it: the connected USB mode writes what
// Write_Settings_Block holds (the record, its register image, the write flags and the password)
// and the block tells how the write ended. The controller's whole settings image is compared
// before and after every write. End to end (real dravex runs against krd7-sim): a write with the
// right password, a step the library gives up on, a lost close reply, the password on dravex's
// standard input. Over the controller in the test process: refusals, failed steps, the secret
// chunks, a new monitoring password. The reply rules and the command lines are the reply judge's
// own tests.

#include "Sim_Settings.h"

#include "app/Connection_Widget.h"
#include "app/MainWindow.h"
#include "app/Monitoring_Pass_Input_Widget.h"
#include "app/USB_Connection_Widget.h"
#include "link/Connection_Mode.h"
#include "link/Register_Operations.h"
#include "link/Link_Status_Model.h"
#include "link/Register_Link.h"
#include "link/Settings_Field_Table.h"
#include "link/Settings_File_Image.h"
#include "link/Settings_Read_Image.h"
#include "link/Settings_Write_Plan.h"
#include "link/Settings_Write.h"
#include "app/Write_Settings_Block.h"
#include "settings/General_Settings_Widget.h"
#include "settings/Settings_Page.h"
#include "support/Box_Script.h"
#include "support/Engine_Link.h"
#include "support/Wait_Until.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

const QString sim_password = QStringLiteral("T3st01"); // the scenario's monitoring password
const QString no_connection = QStringLiteral("Нет соединения с контроллером");
const QString refused_text = QStringLiteral("Данные на записаны\nУбедитесь что пароль мониторинга введен верно");

using Writes = QList<QPair<int, int>>;

const Settings_Field &field(const char *name)
{
    return Settings_Field_Table::field(name);
}

QStringList debug_lines;

void keep_debug_line(QtMsgType, const QMessageLogContext &, const QString &message)
{
    debug_lines << message;
}

// the chunks of a write without any secret field, then the close
Writes plain_writes()
{
    return {{0x3000, 2},   {0x3004, 100}, {0x3068, 100}, {0x30CC, 100}, {0x3130, 100},
            {0x3194, 100}, {0x31F8, 100}, {0x325C, 63},  {0x329E, 61},  {0x32E5, 39},
            {0x3316, 5},   {0x3325, 5},   {0x3334, 61},  {0x4000, 6}};
}

}

class Test_Write_Settings_Block : public QObject
{
    Q_OBJECT

    // the road: krd7-sim and dravex; else the controller in the test process
    std::unique_ptr<Sim_Process> process;
    std::unique_ptr<Engine_Link> engine;
    std::unique_ptr<Engine_Sim> engine_sim;
    Sim_Control *sim = nullptr;
    MainWindow *window = nullptr;
    QByteArray before;          // the simulator's read image at the start of a test
    Settings_File_Image image;  // the same, decoded

    QByteArray kept_for;        // the test function whose rows share the window
    // the exchange counter as the last write ended
    int sent_at_end = -1, received_at_end = -1;
    QString counter_at_end;

    Write_Settings_Block *block() { return window->write_settings_block; }

    // what a settings read leaves behind: the image and the record
    bool take_controller_settings()
    {
        before = controller_image();
        if (before.size() != 1774)
            return false;
        Settings_Read_Image::decode(before, image);
        block()->device_settings.take_from_image(image);
        return Settings_Read_Image::encode(image) == before;
    }

    // the controller's settings, read apart from the program
    QByteArray controller_image() const
    {
        return engine ? engine->settings_image() : Sim_Settings::read_image();
    }

    // "Подключиться" of the USB page; true once the first pass has ended
    bool connect_usb()
    {
        QSignalSpy passes(window->usb_core, &Connection_Mode_Core::pass_finished);
        window->connection_widget->usb_page->connect_button->click();
        return wait_until([&]() { return !passes.isEmpty(); }, 120000);
    }

    bool writing() const { return window->usb_parts.operations->settings_write->running(); }

    // the mode writes the block's register image as built: the apply's second stage, without
    // its question and checks; true when it was taken
    bool start_write()
    {
        if (!wait_until([&]() { return window->usb_connection->polling_idle(); }, 60000))
            return false;
        sent_at_end = received_at_end = -1;
        counter_at_end.clear();
        auto at_end = std::make_shared<QMetaObject::Connection>();
        *at_end = connect(block(), &Write_Settings_Block::write_finish, this, [this, at_end]() {
            disconnect(*at_end);
            sent_at_end = window->link_status->requests_sent();
            received_at_end = window->link_status->responses_received();
            counter_at_end = window->exchange_counter_label->text();
        });
        return window->usb_connection->apply();
    }

    // runs one write; true when write_finish() came exactly once and the mode polls again
    bool run_job(int timeout_ms = 60000)
    {
        QSignalSpy finished(block(), &Write_Settings_Block::write_finish);
        if (!start_write() || !finished.wait(timeout_ms))
            return false;
        return wait_until([&]() { return window->usb_connection->polling_idle(); }, timeout_ms)
               && finished.count() == 1;
    }

    // the log entries of the last write, from its open to its close, both included
    QList<Sim_Process::Log_Entry> write_session(int from) const
    {
        const QList<Sim_Process::Log_Entry> log = sim->log();
        int open = -1;
        for (int i = from; i < log.size(); ++i) {
            if (open < 0 && log[i].function == 3 && log[i].address == 0x4000)
                open = i;
            if (open >= 0 && log[i].function == 16 && log[i].address == 0x4000)
                return log.mid(open, i - open + 1);
        }
        return {};
    }

    // the whole image the simulator should now hold
    static QByteArray expected_image(const Settings_File_Image &changed)
    {
        return Settings_Read_Image::encode(changed);
    }

    bool any_close(int from = 0) const
    {
        for (const auto &w : Sim_Settings::writes(*sim, from)) {
            if (w.first == 0x4000)
                return true;
        }
        return false;
    }

    void cleanup_window()
    {
        kept_for.clear();
        delete window;
        window = nullptr;
        sim = nullptr;
        engine_sim.reset();
        engine.reset();
        process.reset();
    }

private slots:
    void initTestCase()
    {
        // the library gives up a read after 1.5 s; dravex polls for the close's answer for 10 s
        qputenv("KRD7_READ_TIMEOUT_MS", "1500");
    }

    void init()
    {
        // the rows of a shared function go on with the window of the row before, over the
        // reset controller
        if (window && kept_for == QTest::currentTestFunction()) {
            QCOMPARE(sim->control(QStringLiteral("reset")), QStringLiteral("ok"));
            window->settings_panel->password_entered = false;
            QVERIFY(take_controller_settings());
            QCOMPARE(Sim_Settings::status_value(*sim, "commits"), 0);
            return;
        }
        cleanup_window();
        const QStringList road = {"right_password_writes_exactly_the_change",
                                  "lost_close_reply_is_no_wrong_password",
                                  "unanswered_step_ends_when_the_library_gives_up",
                                  "password_goes_to_dravex_on_standard_input"};
        if (road.contains(QString::fromLatin1(QTest::currentTestFunction()))) {
            process.reset(new Sim_Process);
            QVERIFY2(process->start(), qPrintable(process->error()));
            qputenv("KRD7_DEVICE", process->usb_path().toLocal8Bit());
            sim = process.get();
            window = new MainWindow;
        } else {
            engine.reset(new Engine_Link);
            engine->silent_ms = 300;
            engine_sim.reset(new Engine_Sim(*engine));
            sim = engine_sim.get();
            window = new MainWindow(engine.get());
            engine->setParent(nullptr);
        }
        // the 10 ms pauses between the steps shortened: the order stays the same
        window->usb_connection->set_step_gap(1);
        window->usb_core->timing.first_pass_ms = 0;
        QVERIFY(connect_usb());
        QVERIFY(take_controller_settings());
    }

    void cleanup()
    {
        // rows whose faults end the job, not the block, share a window; a failed row drops it
        const QStringList shared = {"failed_step_ends_without_the_close"};
        if (shared.contains(QString::fromLatin1(QTest::currentTestFunction()))
            && !QTest::currentTestFailed()) {
            kept_for = QTest::currentTestFunction();
            return;
        }
        cleanup_window();
    }

    void cleanupTestCase() { cleanup_window(); }

    void steps_cover_the_register_image()
    {
        int next = 0;
        for (const Settings_Write_Plan::Step &s : Settings_Write_Plan::steps()) {
            QCOMPARE(s.word_index, next);
            next += s.words;
            QVERIFY(s.words <= 100);
            if (s.flag >= 0) {
                // a flagged step is exactly the registers of its secret field
                const Settings_Field &secret = Settings_Write_Flags::field(s.flag);
                QCOMPARE(0x3000 + s.word_index, secret.write_register());
                QCOMPARE(s.words, secret.register_count());
            }
        }
        QCOMPARE(next, 881);
    }

    void right_password_writes_exactly_the_change()
    {
        Box_Script boxes;
        General_Settings_Widget *tab = window->settings_page->general_widget;
        tab->fill(image);
        tab->serial_edit->setText(QStringLiteral("123456"));
        tab->write_to_settings(block()->device_settings);
        block()->accept_checked_write(Settings_Write_Flags(), sim_password);
        block()->build_register_image();

        QVERIFY(run_job());
        BOX_SCRIPT_CLEAN(boxes);
        QVERIFY(boxes.seen.isEmpty());

        Settings_File_Image changed = image;
        changed.set_value(field("serial_number"), 123456);
        const QByteArray after = controller_image();
        QCOMPARE(after, expected_image(changed));
        QCOMPARE(Sim_Settings::status_value(*sim, "commits"), 1);
        QCOMPARE(block()->last_outcome, Guarded_Write_Outcome::Accepted);
        // the exchange counter counts every request and reply of the write: open, 13 chunks, close
        QCOMPARE(sent_at_end, 15);
        QCOMPARE(received_at_end, 15);
        QCOMPARE(counter_at_end, QStringLiteral("015/015"));

        // read back, the tab shows the new value
        Settings_File_Image read_back;
        Settings_Read_Image::decode(after, read_back);
        tab->fill(read_back);
        QCOMPARE(tab->serial_edit->text(), QStringLiteral("123456"));
    }

    void wrong_password_is_refused_and_nothing_changes()
    {
        Box_Script boxes;
        boxes.expect(QStringLiteral("Ошибка"));
        boxes.expect(QString(), false); // the password asked again at once: "Отмена"
        window->settings_panel->password_entered = true;
        block()->device_settings.set_value(field("serial_number"), 555);
        block()->accept_checked_write(Settings_Write_Flags(), QStringLiteral("Wrong1"));
        block()->build_register_image();
        QSignalSpy refused(block(), &Write_Settings_Block::password_refused);

        QVERIFY(run_job());
        QVERIFY(wait_until([&]() { return boxes.seen.size() == 2; }, 10000));
        BOX_SCRIPT_CLEAN(boxes);
        QCOMPARE(refused.count(), 1);
        QCOMPARE(block()->last_outcome, Guarded_Write_Outcome::Refused);
        QCOMPARE(boxes.seen[0].kind, QStringLiteral("critical"));
        QCOMPARE(boxes.seen[0].text, refused_text);
        QVERIFY(!window->settings_panel->password_entered);
        QCOMPARE(controller_image(), before);
        QCOMPARE(Sim_Settings::status_value(*sim, "commits"), 0);
        QCOMPARE(Sim_Settings::writes(*sim).last(), qMakePair(0x4000, 6));
    }

    void failed_step_ends_without_the_close_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("last_register"); // the last register written, -1: none
        QTest::newRow("fault/chunk lost") << "usb 16 0x3130 silent 1" << 0x3130;
        QTest::newRow("fault/chunk wrong echo") << "usb 16 0x3068 wrong_echo 1" << 0x3068;
        QTest::newRow("fault/chunk cut short") << "usb 16 0x3194 short:1 1" << 0x3194;
        QTest::newRow("fault/chunk refused") << "usb 16 0x3004 exception:4 1" << 0x3004;
        QTest::newRow("fault/open lost") << "usb 3 0x4000 silent 1" << -1;
        QTest::newRow("fault/open refused") << "usb 3 0x4000 exception:4 1" << -1;
        QTest::newRow("fault/open wrong answer") << "usb 3 0x4000 wrong_echo 1" << -1;
    }

    void failed_step_ends_without_the_close()
    {
        QFETCH(QString, fault);
        QFETCH(int, last_register);
        Box_Script boxes;
        boxes.expect(QStringLiteral("Ошибка"));
        window->settings_panel->password_entered = true;
        block()->device_settings.set_value(field("serial_number"), 555);
        block()->accept_checked_write(Settings_Write_Flags(), sim_password);
        block()->build_register_image();
        const int from = sim->log().size();
        QVERIFY(sim->fault(fault));

        QSignalSpy refused(block(), &Write_Settings_Block::password_refused);
        QVERIFY(run_job());
        BOX_SCRIPT_CLEAN(boxes);
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].text, no_connection);
        // a lost exchange is no wrong password
        QVERIFY(window->settings_panel->password_entered);
        QCOMPARE(refused.count(), 0);
        QCOMPARE(block()->last_outcome, Guarded_Write_Outcome::Lost);

        const Writes writes = Sim_Settings::writes(*sim, from);
        QVERIFY(!any_close(from));
        if (last_register < 0)
            QVERIFY(writes.isEmpty());
        else
            QCOMPARE(writes.last().first, last_register);
        QVERIFY(sim->clear_faults());
        QCOMPARE(controller_image(), before);
        QCOMPARE(Sim_Settings::status_value(*sim, "commits"), 0);

        // the mode is ready for the next write, which now goes through
        boxes.seen.clear();
        block()->accept_checked_write(Settings_Write_Flags(), sim_password);
        block()->build_register_image();
        QVERIFY(run_job());
        QVERIFY(boxes.seen.isEmpty());
        QCOMPARE(Sim_Settings::status_value(*sim, "commits"), 1);
    }

    void lost_close_reply_is_no_wrong_password()
    {
        Box_Script boxes;
        boxes.expect(QStringLiteral("Ошибка"));
        window->settings_panel->password_entered = true;
        block()->device_settings.set_value(field("serial_number"), 555);
        block()->accept_checked_write(Settings_Write_Flags(), sim_password);
        block()->build_register_image();
        QVERIFY(sim->fault(QStringLiteral("usb 16 0x4000 silent 1")));

        QVERIFY(run_job());
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].text, no_connection);
        QVERIFY(window->settings_panel->password_entered);
        QCOMPARE(controller_image(), before);
    }

    void unanswered_step_ends_when_the_library_gives_up()
    {
        // the library waits 1.5 s for a reply (initTestCase); the controller would take 8 s
        Box_Script boxes;
        boxes.expect(QStringLiteral("Ошибка"));
        window->settings_panel->password_entered = true;
        block()->accept_checked_write(Settings_Write_Flags(), sim_password);
        block()->build_register_image();
        QVERIFY(sim->fault(QStringLiteral("usb 16 0x30CC slow:8000 1")));
        const int from = sim->log().size();

        QSignalSpy finished(block(), &Write_Settings_Block::write_finish);
        QElapsedTimer clock;
        clock.start();
        // measured from the last request of the write sent, the slow one
        qint64 last_sent_ms = 0;
        qint64 ended_ms = -1;
        const QMetaObject::Connection sent = connect(
            window->usb_link, &Register_Link::request_sent, this, [&]() {
                if (ended_ms < 0)
                    last_sent_ms = clock.elapsed();
            });
        const QMetaObject::Connection ended_at = connect(
            block(), &Write_Settings_Block::write_finish, this, [&]() { ended_ms = clock.elapsed(); });
        QVERIFY(start_write());
        const bool ended = finished.wait(30000);
        disconnect(sent);
        disconnect(ended_at);
        QVERIFY(ended);
        const qint64 took = ended_ms - last_sent_ms;
        QVERIFY2(took >= 1500 && took < 7000, qPrintable(QString::number(took)));
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].text, no_connection);
        QVERIFY(window->settings_panel->password_entered);

        // the slow request went unanswered; the write stopped at it: no further chunk, no close
        WAIT_VERIFY(!Sim_Settings::writes(*sim, from).isEmpty()
                                     && Sim_Settings::writes(*sim, from).last().first == 0x30CC,
                                 5000);
        QVERIFY(wait_until([&]() { return window->usb_connection->polling_idle(); }, 60000));
        const QList<Sim_Process::Log_Entry> log = sim->log();
        for (int i = from; i < log.size(); ++i)
            if (log[i].function == 16 && log[i].address == 0x30CC)
                QVERIFY(!log[i].answered);
        QCOMPARE(Sim_Settings::writes(*sim, from),
                 (Writes{{0x3000, 2}, {0x3004, 100}, {0x3068, 100}, {0x30CC, 100}}));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(Sim_Settings::status_value(*sim, "commits"), 0);
        QVERIFY(!writing());
    }

    void password_goes_to_dravex_on_standard_input()
    {
        // the close waits for a slow controller, so its command line can be read meanwhile
        Box_Script boxes;
        block()->accept_checked_write(Settings_Write_Flags(), sim_password);
        block()->build_register_image();
        QVERIFY(sim->fault(QStringLiteral("usb 16 0x4000 slow:800 1")));
        QSignalSpy finished(block(), &Write_Settings_Block::write_finish);
        QVERIFY(start_write());
        QStringList lines;
        WAIT_VERIFY(
            !(lines = Sim_Settings::dravex_command_lines()).isEmpty()
                && lines.first().startsWith(QLatin1String("close_write ")),
            20000);
        QVERIFY(finished.wait(10000));
        QVERIFY(boxes.seen.isEmpty());
        QCOMPARE(Sim_Settings::status_value(*sim, "commits"), 1);

        // the four key bytes, then "-" in place of the six password bytes
        const QStringList words = lines.first().split(QLatin1Char(' '));
        QCOMPARE(words.size(), 6);
        QCOMPARE(words.last(), QStringLiteral("-"));
        QVERIFY2(!lines.first().contains(sim_password), qPrintable(lines.first()));
        QVERIFY2(!lines.first().contains(QLatin1String("84 51 115 116 48 49")),
                 qPrintable(lines.first()));
    }

    void write_flags_decide_the_secret_chunks_data()
    {
        QTest::addColumn<QList<int>>("flags");
        QTest::addColumn<Writes>("writes");
        Writes none = plain_writes();
        Writes monitoring = none;
        monitoring.insert(8, {0x329B, 3});
        const Writes all = {{0x3000, 2},   {0x3002, 2},   {0x3004, 100}, {0x3068, 100}, {0x30CC, 100},
                            {0x3130, 100}, {0x3194, 100}, {0x31F8, 100}, {0x325C, 63},  {0x329B, 3},
                            {0x329E, 61},  {0x32DB, 5},   {0x32E0, 5},   {0x32E5, 39},  {0x330C, 5},
                            {0x3311, 5},   {0x3316, 5},   {0x331B, 5},   {0x3320, 5},   {0x3325, 5},
                            {0x332A, 5},   {0x332F, 5},   {0x3334, 61},  {0x4000, 6}};
        QTest::newRow("flags/no flag") << QList<int>() << none;
        QTest::newRow("flags/monitoring password") << QList<int>{1} << monitoring;
        QTest::newRow("flags/all flags") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << all;
    }

    void write_flags_decide_the_secret_chunks()
    {
        QFETCH(QList<int>, flags);
        QFETCH(Writes, writes);
        Box_Script boxes;
        debug_lines.clear();
        const QtMessageHandler previous = qInstallMessageHandler(keep_debug_line);

        // every secret field of the record holds a new value; only the flagged ones may go out
        Settings_Write_Flags write_flags;
        Settings_File_Image changed = image;
        QStringList secrets;
        for (int flag = 0; flag < Settings_Write_Flags::Count; ++flag) {
            const Settings_Field &secret = Settings_Write_Flags::field(flag);
            const QByteArray value = QByteArray("Sx9k") + QByteArray::number(flag) + "Qm7pZ";
            block()->device_settings.set_field_bytes(secret, value.left(secret.size()));
            secrets << QString::fromLatin1(value.left(secret.size()));
            if (flags.contains(flag)) {
                write_flags.set(flag);
                changed.set_field_bytes(secret, value.left(secret.size()));
            }
        }
        block()->accept_checked_write(write_flags, sim_password);
        block()->build_register_image();
        const int from = sim->log().size();

        const bool done = run_job();
        qInstallMessageHandler(previous);
        QVERIFY(done);
        BOX_SCRIPT_CLEAN(boxes);
        QVERIFY(boxes.seen.isEmpty());
        QCOMPARE(Sim_Settings::writes(*sim, from), writes);
        // one open, and nothing else is read or written by the write
        QCOMPARE(write_session(from).size(), writes.size() + 1);
        QCOMPARE(controller_image(), expected_image(changed));

        // neither the password nor a secret nor a command line reaches the debug stream
        for (const QString &line : qAsConst(debug_lines)) {
            QVERIFY2(!line.contains(sim_password), qPrintable(line));
            QVERIFY2(!line.contains(QLatin1String("close_write")), qPrintable(line));
            QVERIFY2(!line.contains(QLatin1String("dravex")), qPrintable(line));
            for (const QString &s : qAsConst(secrets))
                QVERIFY2(!line.contains(s), qPrintable(line));
        }
    }

    void new_monitoring_password_takes_effect()
    {
        Box_Script boxes;
        Settings_Write_Flags flags;
        flags.set(Settings_Write_Flags::Monitoring_Password);
        block()->device_settings.set_field_bytes(field("monitoring_password"), "Nw9pwd");
        block()->accept_checked_write(flags, sim_password);
        block()->build_register_image();
        QVERIFY(run_job());
        QVERIFY(boxes.seen.isEmpty());

        // the old password is refused now, the new one accepted
        boxes.expect(QStringLiteral("Ошибка"));
        boxes.expect(QString(), false); // the password asked again at once: "Отмена"
        block()->accept_checked_write(Settings_Write_Flags(), sim_password);
        block()->build_register_image();
        QVERIFY(run_job());
        QVERIFY(wait_until([&]() { return boxes.seen.size() == 2; }, 10000));
        QCOMPARE(boxes.seen[0].text, refused_text);
        block()->accept_checked_write(Settings_Write_Flags(), QStringLiteral("Nw9pwd"));
        block()->build_register_image();
        QVERIFY(run_job());
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(Sim_Settings::status_value(*sim, "commits"), 2);
    }

    void begin_apply_drops_flags_and_password()
    {
        Settings_Write_Flags all;
        for (int f = 0; f < Settings_Write_Flags::Count; ++f)
            all.set(f);
        block()->accept_checked_write(all, sim_password);
        block()->build_register_image();
        block()->begin_apply();
        QVERIFY(!block()->write_flags.any());
        QVERIFY(block()->password.isEmpty());
    }
};

QTEST_MAIN(Test_Write_Settings_Block)
#include "test_write_settings_block.moc"
