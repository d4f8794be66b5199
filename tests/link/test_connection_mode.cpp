// One connection mode without a window, over the simulated controller inside the test process:
// the connect and the poll, every operation once (what it sends, what the controller then holds,
// what it tells), one operation at a time, the failures, and the teardown with its reason.

#include "journal/Control_Points_Read.h"
#include "journal/Event_Log_Read.h"
#include "journal/Test_Summary_Read.h"
#include "link/Connection_Mode.h"
#include "link/Register_Mode.h"
#include "link/Register_Operations.h"
#include "link/Link_Status_Model.h"
#include "link/Settings_Field_Table.h"
#include "link/Settings_Model.h"
#include "link/Settings_Read_Image.h"
#include "parameters/Input_Register_Map.h"
#include "parameters/Live_Values_Model.h"
#include "parameters/Read_Parameters_Block.h"
#include "support/Engine_Link.h"
#include "support/Mode_Asks.h"
#include "support/Mode_Results.h"
#include "support/Wait_Until.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using Mode_Asks::clock_at;

// Gathers every message the handler below receives; it has to be a global because a Qt message
// handler is a plain function with no context of its own, and the diagnostics test clears it just
// before installing that handler.
QStringList debug_lines;

// Ignores the message type and context, so messages of every level are kept, not only debug ones;
// it collects only while installed, between the two qInstallMessageHandler calls.
void keep_debug_line(QtMsgType, const QMessageLogContext &, const QString &message)
{
    debug_lines << message;
}

// The password the simulated controller accepts: with it an apply ends "written accepted", with
// any other it ends "written refused".
const QString password = Mode_Asks::password;
using Operation = Connection_Mode::Operation;
using State = Connection_Mode_Core::State;

// a mode over the in-process controller, its models, and what it told
struct Rig
{
    // requests() lists each request sent as "function:0xstart/count", and control() drives the
    // simulated controller with text commands such as "status", "fault" and "input".
    Engine_Link link;
    Settings_Model settings;
    Live_Values_Model values;
    Link_Status_Model status;
    // Owns the objects Register_Mode::build creates, and serves as the context object for
    // connections made in the tests.
    QObject owner;
    // Members are initialised in declaration order, so link, settings, values, status and owner
    // already exist when build takes their addresses; mode must come after parts because it refers
    // into it.
    Register_Mode parts;
    // A reference into parts, valid only as long as the rig lives.
    Connection_Mode &mode;
    QStringList told;  // result signals in order

    explicit Rig(Mode_Policy policy = Mode_Policy::usb())
        : parts(Register_Mode::build(&link, &settings, &values, &status, policy, &owner)),
          mode(*parts.mode)
    {
        // A 1 ms step gap and a zero first-pass delay shorten the mode's waits, so each test
        // finishes well inside its wait_until timeouts.
        mode.set_step_gap(1);
        mode.core->timing.first_pass_ms = 0;
        // From here on every result signal the mode emits is appended to told, so a test can
        // compare the whole sequence.
        Mode_Results::record(mode, told);
    }
    // connected and a first pass done
    bool polling()
    {
        // The spy is created before start so that a pass finishing at once is still caught.
        QSignalSpy passes(mode.core, &Connection_Mode_Core::pass_finished);
        // False if start refuses, or if no pass finishes within 10 s.
        return mode.start() && wait_until([&]() { return !passes.isEmpty(); }, 10000);
    }
    // Waits until the mode is back to plain polling, with any operation over; 30 s by default, and
    // the control-points read is given 60 s.
    bool idle_polling(int timeout_ms = 30000)
    {
        return wait_until([this]() { return mode.polling_idle(); }, timeout_ms);
    }
    // The status line is space-separated key=value pairs; matching on key plus '=' stops "clock"
    // from matching "clock_sets=0". For example, "commits=1 clock_sets=0" with key "commits" gives
    // "1".
    QString sim_status(const QString &key)
    {
        const QString line = link.control(QStringLiteral("status"));
        for (const QString &part : line.split(QLatin1Char(' ')))
            if (part.startsWith(key + QLatin1Char('=')))
                return part.mid(key.size() + 1);
        // An empty string when the key is absent from the status line.
        return QString();
    }
};

} // namespace

class Test_Connection_Mode : public QObject
{
    Q_OBJECT

private slots:
    // QSignalSpy can only store, and value<>() can only read back, signal arguments of registered
    // metatypes, so these three must be registered before any test spies on them.
    void initTestCase()
    {
        qRegisterMetaType<Connection_Mode_Core::Teardown>();
        qRegisterMetaType<Connection_Mode::Operation>();
        qRegisterMetaType<Pass_End>();
    }

    void connect_reads_the_settings_then_polls()
    {
        Rig rig;
        QSignalSpy established(&rig.mode, &Connection_Mode::established);
        QVERIFY(rig.polling());
        QCOMPARE(established.count(), 1);
        // The connect sends one input read (function 4) of register 0x0001 first, then eight
        // holding reads (function 3) of 100 registers from 0x5000 in steps of 100, e.g. 0x5064, up
        // to 0x52bc, then the last 87 at 0x5320, which is 887 registers in all; after that come
        // the poll's blocks. arg(...,4,16,'0') gives four lowercase hex digits.
        QStringList expected{"4:0x0001/1"};
        for (int k = 0; k < 8; ++k)
            expected << QStringLiteral("3:0x%1/100").arg(0x5000 + 100 * k, 4, 16, QLatin1Char('0'));
        expected << "3:0x5320/87";
        for (const Register_Block &b : Input_Register_Map::pass_requests())
            expected << QStringLiteral("4:0x%1/%2").arg(b.start, 4, 16, QLatin1Char('0')).arg(b.count);
        // Only the prefix is compared, so poll requests sent later do not matter.
        QCOMPARE(rig.link.requests().mid(0, expected.size()), expected);
        // the image as the controller holds it, the link as answering
        QByteArray held;
        // Each word the controller holds contributes its high byte first, then its low byte; e.g.
        // 0x1234 gives 0x12, 0x34. The encoded settings image must match those bytes exactly.
        for (int r = 0; r < Settings_Store::read_words; ++r)
            held += char(rig.link.data.settings.read_word(r) >> 8) + QByteArray(1, char(rig.link.data.settings.read_word(r)));
        QCOMPARE(Settings_Read_Image::encode(rig.settings.image), held);
        QCOMPARE(rig.settings.source, Link_Kind::Usb);
        QCOMPARE(rig.status.link(), Link_Status_Model::Link::Connected);
        // Shows that the first pass's values reached the live-values model.
        QCOMPARE(rig.values.general_information().serial_number, 70412u);
    }

    // Each row names an ask understood by Mode_Asks::ask, the single result line expected (none
    // for refresh), and a status key=value whose value must be a prefix of what the controller
    // reports.
    void operations_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("status");   // a field of the controller's status afterwards
        QTest::addColumn<bool>("reread");      // the settings are read again before the poll
        QTest::newRow("apply") << "apply" << "written accepted" << "commits=1" << true;
        // The only row without a settings reread: a refused write skips it, while a refused clock
        // set still rereads.
        QTest::newRow("apply, wrong password") << "apply wrong" << "written refused" << "commits=0" << false;
        QTest::newRow("clock") << "clock" << "clock accepted" << "clock_sets=1" << true;
        QTest::newRow("clock, wrong password") << "clock wrong" << "clock refused" << "clock_sets=0" << true;
        QTest::newRow("battery command") << "command" << "command 5 accepted" << "battery_command=5" << true;
        QTest::newRow("contactor") << "contactor" << "contactor accepted" << "contactor_mask=" << true;
        QTest::newRow("refresh") << "refresh" << "" << "commits=0" << true;
        QTest::newRow("event log") << "event log" << "event log done" << "commits=0" << true;
        QTest::newRow("standard tests") << "standard" << "tests done" << "commits=0" << true;
        QTest::newRow("short tests") << "short" << "tests done" << "commits=0" << true;
        QTest::newRow("points of an empty place") << "no points" << "points 2 done" << "commits=0" << true;
    }

    void operations()
    {
        QFETCH(QString, name);
        QFETCH(QString, told);
        QFETCH(QString, status);
        QFETCH(bool, reread);
        Rig rig;
        QVERIFY(rig.polling());
        // Both spies are created after the connect, so the connect's own settings read is not
        // counted.
        QSignalSpy reads(rig.mode.core, &Connection_Mode_Core::settings_read_started);
        QSignalSpy ended(rig.mode.core, &Connection_Mode_Core::operation_finished);
        QVERIFY(Mode_Asks::ask(rig.mode, name));
        QVERIFY(rig.mode.operation() != Operation::None);
        QVERIFY(!rig.mode.idle_for_operation());
        // one at a time
        QVERIFY(!rig.mode.refresh());
        QVERIFY(wait_until([&]() { return ended.count() == 1; }, 60000));
        QCOMPARE(rig.told, told.isEmpty() ? QStringList() : QStringList{told});
        QVERIFY(rig.idle_polling());
        QCOMPARE(reads.count(), reread ? 1 : 0);
        // The status is split at its first '='; e.g. "commits=1" checks that key "commits" starts
        // with "1". On failure the whole status line is printed.
        QVERIFY2(rig.sim_status(status.section('=', 0, 0)).startsWith(status.section('=', 1)),
                 qPrintable(rig.link.control("status")));
        // After an accepted apply and the reread, the settings image holds 321 in the
        // group_capacity field.
        if (name == "apply")
            QCOMPARE(int(rig.settings.image.uint16_at(
                     rig.settings.image.position_of(Settings_Field_Table::field("group_capacity").offset))),
                 321);
    }

    void event_log_and_tests_carry_what_was_read()
    {
        Rig rig;
        QVERIFY(rig.polling());
        QVERIFY(rig.mode.read_event_log());
        QVERIFY(rig.idle_polling());
        // The read fills the whole ring, and its newest index matches the one the poll put into
        // the general information.
        QCOMPARE(rig.parts.operations->eventlog_read->records().size(), Event_Log_Read::ring_size);
        QCOMPARE(rig.parts.operations->eventlog_read->newest_index(),
                 int(rig.values.general_information().newest_event_index));

        QVERIFY(rig.mode.read_tests(Test_Files::Kind::Standard));
        QVERIFY(rig.idle_polling());
        const Test_Summary_List found = rig.parts.operations->tests_read->result();
        QVERIFY(!found.summaries.isEmpty());
        QCOMPARE(found.source, Link_Kind::Usb);
        const Test_Summary first = found.summaries.first();
        // The place of the first standard-test summary picks which control points are read.
        QVERIFY(rig.mode.read_control_points(first.place, first));
        QVERIFY(rig.idle_polling(60000));
        QCOMPARE(rig.told.last(), QStringLiteral("points %1 done").arg(first.place));
        QCOMPARE(rig.parts.operations->points_read->result().source, Link_Kind::Usb);
        // 22 points with 8 blocks each.
        QCOMPARE(rig.parts.operations->points_read->result().points.size(), 22);
        QCOMPARE(rig.parts.operations->points_read->result().blocks.size(), 22 * 8);
    }

    void a_failed_chunk_ends_the_write_without_its_close()
    {
        Rig rig;
        QVERIFY(rig.polling());
        // This fault leaves the function-16 write at 0x3068 unanswered; the write then ends
        // "written lost", the closing write of 6 registers at 0x4000 is never sent, and no commit
        // is counted.
        rig.link.control("fault usb 16 0x3068 silent");
        // The register image is built and the password set before apply, just as a real write
        // needs them.
        rig.settings.build_register_image();
        rig.settings.password = password;
        QVERIFY(rig.mode.apply());
        QVERIFY(rig.idle_polling());
        QCOMPARE(rig.told, QStringList{"written lost"});
        QVERIFY(!rig.link.requests().contains("16:0x4000/6"));
        QCOMPARE(rig.sim_status("commits"), QString("0"));
    }

    void a_refused_write_changes_nothing_and_can_run_again()
    {
        Rig rig;
        QVERIFY(rig.polling());
        rig.settings.build_register_image();
        rig.settings.password = QStringLiteral("Zz9999");
        QVERIFY(rig.mode.apply());
        QVERIFY(rig.idle_polling());
        rig.settings.password = password;
        QVERIFY(rig.mode.apply());
        QVERIFY(rig.idle_polling());
        // The refused attempt leaves the count of commits at 0, and the retry alone raises it to
        // 1.
        QCOMPARE(rig.told, (QStringList{"written refused", "written accepted"}));
        QCOMPARE(rig.sim_status("commits"), QString("1"));
    }

    void outdated_protocol_in_the_poll_is_refused_by_the_next_settings_read()
    {
        Rig rig;
        QVERIFY(rig.polling());
        QSignalSpy outdated(&rig.mode, &Connection_Mode::outdated);
        QSignalSpy down(&rig.mode, &Connection_Mode::torn_down);
        // the controller now reports protocol 5.00 (the general information's second register)
        rig.link.control("input 1 500");
        // The poll takes in the new value and the next settings read refuses it, so the session
        // ends with the Outdated reason after exactly one outdated signal.
        QVERIFY(wait_until([&]() { return down.count() == 1; }, 10000));
        QCOMPARE(outdated.count(), 1);
        QCOMPARE(down.first().first().value<Connection_Mode_Core::Teardown>(),
                 Connection_Mode_Core::Teardown::Outdated);
    }

    // a disconnect asked while the forms are filled from the settings just read ends the session
    // there, with no opening and no pass
    void disconnect_asked_during_the_settings_fill()
    {
        Rig rig;
        QSignalSpy established(&rig.mode, &Connection_Mode::established);
        QSignalSpy passes(rig.mode.core, &Connection_Mode_Core::pass_started);
        QSignalSpy down(&rig.mode, &Connection_Mode::torn_down);
        int filled = 0;
        // Runs while the forms are filled from the settings image; established must not have been
        // emitted yet, and the disconnect is asked from inside the fill.
        connect(&rig.settings, &Settings_Model::image_read, &rig.owner, [&]() {
            ++filled;
            QCOMPARE(established.count(), 0);
            rig.mode.request_disconnect();
        });
        QVERIFY(rig.mode.start());
        QVERIFY(wait_until([&]() { return down.count() == 1; }, 10000));
        QCOMPARE(filled, 1);
        QCOMPARE(down.first().first().value<Connection_Mode_Core::Teardown>(),
                 Connection_Mode_Core::Teardown::Asked);
        // The number of requests at teardown; after a 50 ms wait it must be unchanged, with no
        // established signal and no pass started.
        const int asked = rig.link.requests().size();
        QTest::qWait(50);
        QCOMPARE(established.count(), 0);
        QCOMPARE(passes.count(), 0);
        QCOMPARE(rig.link.requests().size(), asked);
        QVERIFY(!rig.mode.active());
    }

    void silent_controller_ends_the_session_after_the_missed_polls()
    {
        Mode_Policy policy = Mode_Policy::usb();
        // Two missed polls are enough to end the session, which keeps the wait short.
        policy.missed_poll_limit = 2;
        Rig rig(policy);
        QVERIFY(rig.polling());
        QSignalSpy down(&rig.mode, &Connection_Mode::torn_down);
        // Silences function-4 reads at 0, so the polls go unanswered until the limit tears the
        // session down as Link_Lost.
        rig.link.control("fault usb 4 0 silent");
        QVERIFY(wait_until([&]() { return down.count() == 1; }, 10000));
        QCOMPARE(down.first().first().value<Connection_Mode_Core::Teardown>(),
                 Connection_Mode_Core::Teardown::Link_Lost);
        QCOMPARE(rig.status.link(), Link_Status_Model::Link::Not_Connected);
        const int asked = rig.link.requests().size();
        QTest::qWait(50);
        // Nothing more is sent once the link is lost.
        QCOMPARE(rig.link.requests().size(), asked);
    }

    void disconnect_during_an_event_log_read_cancels_it()
    {
        Rig rig;
        QVERIFY(rig.polling());
        QSignalSpy down(&rig.mode, &Connection_Mode::torn_down);
        QVERIFY(rig.mode.read_event_log());
        // Waiting past index 100 ensures the disconnect lands in the middle of the read.
        QVERIFY(wait_until([&]() { return rig.parts.operations->eventlog_read->next_index() > 100; }, 10000));
        rig.mode.request_disconnect();
        QVERIFY(wait_until([&]() { return down.count() == 1; }, 10000));
        QCOMPARE(down.first().first().value<Connection_Mode_Core::Teardown>(),
                 Connection_Mode_Core::Teardown::Asked);
        QCOMPARE(rig.told, QStringList{"event log cancelled"});
        // A cancelled read keeps no records, and the mode reports no operation.
        QVERIFY(rig.parts.operations->eventlog_read->records().isEmpty());
        QVERIFY(!rig.mode.active());
        QCOMPARE(rig.mode.operation(), Operation::None);
    }

    // what the debug stream tells of a write and the reads: the lines the engineer's notes know,
    // never the password or a command line
    void diagnostics_of_the_write_and_the_reads()
    {
        Rig rig;
        QVERIFY(rig.polling());
        debug_lines.clear();
        // The previous handler is kept and restored before any QVERIFY, because a failing QVERIFY
        // returns from the function and would leave keep_debug_line installed; that is why the
        // results are held in bools until then.
        const QtMessageHandler previous = qInstallMessageHandler(keep_debug_line);
        rig.settings.build_register_image();
        rig.settings.password = password;
        // With this flag set, the write's messages must include the line for the monitoring
        // password, which is among those checked below.
        rig.settings.write_flags.set(Settings_Write_Flags::Monitoring_Password);
        rig.mode.apply();
        const bool written = rig.idle_polling();
        rig.mode.read_event_log();
        const bool read = rig.idle_polling();
        rig.mode.read_tests(Test_Files::Kind::Standard);
        const bool tests = rig.idle_polling();
        qInstallMessageHandler(previous);
        QVERIFY(written && read && tests);
        // QStringList::contains matches whole lines, so each listed message must have been emitted
        // exactly as written.
        for (const char *line : {"Первый регистр", "Пароль меню", "Не пишем", "Пароль мониторинга",
                                 "Пишем", "Каунтер: 881", "Write complete", "15", "12288",
                                 "Структуры: 12288", "Байты: 147456", "ЧИТАЕМ ФАЙЛ: 17",
                                 "Считано из файла: 17"})
            QVERIFY2(debug_lines.contains(QString::fromUtf8(line)), line);
        // No message may carry the password, and none may name close_write.
        for (const QString &line : qAsConst(debug_lines)) {
            QVERIFY2(!line.contains(password), qPrintable(line));
            QVERIFY2(!line.contains(QStringLiteral("close_write")), qPrintable(line));
        }
    }

    // the reads send their own requests only: the newest event and test slots are those the poll
    // read; "Обновить" reads the settings, with the version check where the link asks for it
    void operations_send_their_own_requests_data()
    {
        // count is the number of requests from the operation's start to the end of its window,
        // with -1 meaning the size is not checked; first must be a prefix of the first request
        // sent.
        QTest::addColumn<Link_Kind>("link");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("count");     // requests from the operation's start to the poll
        QTest::addColumn<QString>("first"); // its first request
        for (Link_Kind link : {Link_Kind::Usb, Link_Kind::Modbus_Tcp}) {
            const char *kind = link == Link_Kind::Usb ? "usb" : "modbus";
            QTest::addRow("%s, event log", kind) << link << "event log" << 820 << "20:2/0/15";
            QTest::addRow("%s, standard tests", kind) << link << "standard" << -1 << "20:";
            QTest::addRow("%s, short tests", kind) << link << "short" << -1 << "20:";
        }
        // Over USB the refresh first makes the single version read, then the nine settings reads,
        // 10 requests in all; over Modbus TCP it makes only the nine settings reads.
        QTest::addRow("usb, refresh") << Link_Kind::Usb << "refresh" << 10 << "4:0x0001/1";
        QTest::addRow("modbus, refresh") << Link_Kind::Modbus_Tcp << "refresh" << 9
                                         << "3:0x5000/100";
    }

    void operations_send_their_own_requests()
    {
        QFETCH(Link_Kind, link);
        QFETCH(QString, name);
        QFETCH(int, count);
        QFETCH(QString, first);
        Rig rig(link == Link_Kind::Usb ? Mode_Policy::usb() : Mode_Policy::modbus_tcp());
        QVERIFY(rig.polling());
        QVERIFY(rig.idle_polling());
        // Both stay -1 until the signals below set them; to >= 0 marks the end of the window.
        int from = -1, to = -1;
        const bool refresh = name == "refresh";
        // the read's requests end with the operation; the refresh's with the settings read
        QObject::connect(rig.mode.core, &Connection_Mode_Core::operation_started, &rig.link,
                         [&]() { from = rig.link.requests().size(); });
        // For the reads, the window ends when the operation finishes.
        QObject::connect(rig.mode.core, &Connection_Mode_Core::operation_finished, &rig.link,
                         [&]() {
                             if (!refresh)
                                 to = rig.link.requests().size();
                         });
        QObject::connect(rig.mode.core, &Connection_Mode_Core::settings_read_finished, &rig.link,
                         [&]() {
                             // For the refresh, the window ends at the first settings read to
                             // finish; the to < 0 guard keeps any later read from moving it.
                             if (refresh && to < 0)
                                 to = rig.link.requests().size();
                         });
        QVERIFY(Mode_Asks::ask(rig.mode, name));
        QVERIFY(wait_until([&]() { return to >= 0; }, 60000));
        QVERIFY(rig.idle_polling());
        const QStringList sent = rig.link.requests().mid(from, to - from);
        QVERIFY(!sent.isEmpty());
        QVERIFY2(sent.first().startsWith(first), qPrintable(sent.first()));
        // The window never holds a read of 17 input registers from 0, so the operation uses the
        // slots the poll read rather than reading them again.
        QVERIFY(!sent.contains("4:0x0000/17"));
        if (count >= 0)
            QCOMPARE(sent.size(), count);
        // Each read reports exactly one result.
        if (!refresh)
            QCOMPARE(rig.told.size(), 1);
    }

    void a_queued_operation_never_starts_after_the_teardown()
    {
        Rig rig;
        QVERIFY(rig.polling());
        QSignalSpy down(&rig.mode, &Connection_Mode::torn_down);
        QSignalSpy began(&rig.mode, &Connection_Mode::operation_began);
        // A 200 ms step gap keeps the poll running long enough for the clock set to be queued
        // behind it.
        rig.mode.core->timing.step_gap_ms = 200;
        QVERIFY(wait_until([&]() { return rig.parts.poll->running(); }, 20000));
        QVERIFY(rig.mode.set_clock(password, clock_at(1700000000u)));
        rig.mode.request_disconnect();
        QVERIFY(wait_until([&]() { return down.count() == 1; }, 10000));
        // The torn_down signal's second argument names the operation that was still queued.
        QCOMPARE(down.first().at(1).value<Connection_Mode::Operation>(), Operation::Clock);
        // 250 ms is longer than one step gap, so a queued start would have happened by now;
        // neither began nor clock_sets shows one.
        QTest::qWait(250);
        QCOMPARE(began.count(), 0);
        QCOMPARE(rig.sim_status("clock_sets"), QString("0"));
    }
};

// Builds a QCoreApplication, giving the timers and queued signals an event loop without any
// window.
QTEST_GUILESS_MAIN(Test_Connection_Mode)
#include "test_connection_mode.moc"
