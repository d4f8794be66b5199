// The real dravex with the krd7 library against the real krd7-sim: what the simulated
// controller received (its request log), what dravex printed, and the settings session.
#include "bridge/Dravex_Runner.h"
#include "bridge/Dravex_Texts.h"
#include "sim/Link_Limits.h"
#include "sim/Request_Handler.h"
#include "sim/Scenario_Loader.h"
#include "support/Sim_Process.h"

#include <QThread>
#include <QtTest>

#include <memory>

namespace {

// Base of the settings read image: read_settings_image reads 887 words from here in runs of 100,
// so the last run starts at 0x5320 (21280) with 87 words, the same request as the "last chunk"
// row.
constexpr int settings_read_start = 0x5000;
constexpr int settings_read_words = 887;
// Base of the write image: read_register_of measures write registers from here, so 0x3004 (12292)
// is write word 4.
constexpr int settings_write_start = 0x3000;

// fromHex skips characters that are not hex digits, so tables here can be written with spaces such
// as "13 10 40".
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Fills the padded tail of a printed reply, and stands for the all-zero output dravex prints when
// no reply came.
QByteArray zeros(int n)
{
    return QByteArray(n, '\0');
}

// bytes as decimal command-line arguments: "84 51 115 ..."
QString decimal(const QByteArray &bytes)
{
    // Each byte goes through quint8 so bytes above 0x7F print as 128 to 255 rather than as
    // negative numbers, e.g. 0xFF gives "255".
    QStringList parts;
    for (char b : bytes)
        parts << QString::number(quint8(b));
    return parts.join(' ');
}

// one request log entry in the log's own form: "usb 4 0x0000 17 yes [note]"
QString log_text(const Sim_Process::Log_Entry &e)
{
    // A record number wins ("file/record" in decimal); otherwise the address as four lower-case
    // hex digits, so 9999 reads "0x270f"; "-" when the entry has neither.
    QString where = QStringLiteral("-");
    if (e.record >= 0)
        where = QStringLiteral("%1/%2").arg(e.address).arg(e.record);
    else if (e.address >= 0)
        where = QStringLiteral("0x%1").arg(e.address, 4, 16, QLatin1Char('0'));
    QString text = QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(e.link).arg(e.function).arg(where).arg(e.count)
                       .arg(e.answered ? "yes" : "no");
    // The note is added only when present, e.g. "exception:2" or "fault:silent".
    if (!e.note.isEmpty())
        text += ' ' + e.note;
    return text;
}

// The log size once every request answered so far has its line: the simulator writes a line
// just after its answer went out, and serves the control socket only after that.
int settled_log_size(const Sim_Process &sim)
{
    // The reply is thrown away: the round trip only serves as a barrier before the log is read.
    sim.control(QStringLiteral("ping"));
    return sim.log().size();
}

// The log entries after the first `mark`: waits for `want` of them, then for the simulator
// to have served what came before a control round trip, so that a request too many shows up
// as well.
QStringList log_since(const Sim_Process &sim, int mark, int want)
{
    // Capped at 3 s, so a request that never comes makes the later comparison fail on what did
    // arrive instead of hanging the test.
    QDeadlineTimer deadline(3000);
    while (sim.log().size() < mark + want && !deadline.hasExpired())
        QThread::msleep(20);
    // Settled even when enough entries are there, so a surplus request logged behind the wanted
    // ones is caught too.
    settled_log_size(sim);
    QStringList lines;
    const auto log = sim.log();
    // Everything from the mark to the end is taken, not just `want` entries, so extra requests
    // show as extra lines.
    for (int i = mark; i < log.size(); ++i)
        lines << log_text(log[i]);
    return lines;
}

// "ok clock=... session=... commits=..." as name -> value
QMap<QString, QString> status_of(const Sim_Process &sim)
{
    QMap<QString, QString> fields;
    // The first word is the reply's status word and is skipped; section('=', 1) keeps all text
    // after the first '='.
    const QStringList words = sim.control(QStringLiteral("status")).split(' ');
    for (const QString &w : words.mid(1))
        fields.insert(w.section('=', 0, 0), w.section('=', 1));
    return fields;
}

// Each env entry "NAME=VALUE" adds to or replaces the KRD7_DEVICE that points dravex at the
// simulator; SkipEmptyParts keeps double spaces from becoming empty arguments.
Dravex_Run dravex(const Sim_Process &sim, const QString &line, const QStringList &env = {})
{
    QMap<QString, QString> vars{{"KRD7_DEVICE", sim.usb_path()}};
    for (const QString &v : env)
        vars.insert(v.section('=', 0, 0), v.section('=', 1));
    return Dravex_Runner::run(line.split(' ', Qt::SkipEmptyParts), vars);
}

// the same with the password bytes on dravex's standard input
Dravex_Run dravex(const Sim_Process &sim, const QString &line, const QByteArray &input)
{
    // false: standard input is not held open after the bytes, so dravex sees its end once they are
    // read.
    return Dravex_Runner::run(line.split(' ', Qt::SkipEmptyParts), {{"KRD7_DEVICE", sim.usb_path()}},
                              Dravex_Input{input, false});
}

}

// One simulator process serves every row of commands and password_on_standard_input; the
// device-gone and session tests start their own so stopping it or counting commits does not depend
// on earlier rows.
class Test_Dravex_Sim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void commands_data();
    void commands();
    void password_on_standard_input_data();
    void password_on_standard_input();
    void device_gone_when_the_sim_stops();
    void settings_session_commits_the_written_registers();
    void settings_session_with_a_wrong_password_commits_nothing();

private:
    // what the scenario's controller answers to a read PDU, as dravex prints it
    QByteArray scenario_reply(const char *pdu, int print_size);
    // The scenario's monitoring password, taken from the loaded model, as six decimal arguments.
    QString password_arguments() const { return decimal(model.settings.monitoring_password()); }

    // Started once in initTestCase and stopped in cleanupTestCase; rows leave session and counter
    // state behind, which is why commands compares status before and after each run.
    Sim_Process sim;
    // Expected replies and passwords are computed from this model, so it has to hold the scenario
    // that krd7-sim answers with.
    Controller_Data model;
};

void Test_Dravex_Sim::initTestCase()
{
    QString error;
    // The loader's error text becomes the failure message when KRD7_SCENARIO cannot be loaded.
    QVERIFY2(Scenario_Loader::load_file(qEnvironmentVariable("KRD7_SCENARIO"), &model, &error),
             qPrintable(error));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
}

void Test_Dravex_Sim::cleanup()
{
    // Runs after every row so a fault switch set by one row cannot hit the next.
    QVERIFY(sim.clear_faults());
    // a row may have set the clock: both clocks run on from the same time again
    QCOMPARE(sim.control(QStringLiteral("clock %1").arg(model.clock.now())), QStringLiteral("ok"));
}

void Test_Dravex_Sim::cleanupTestCase()
{
    QVERIFY2(sim.stop(), qPrintable(sim.error()));
}

// Runs the PDU through a local Request_Handler with the USB link limits, then frames it the way
// dravex prints it; e.g. reading 17 input registers gives a 36-byte reply (04, 0x22 and 34 data
// bytes), a length byte of 37, and print size 37 needs no padding.
QByteArray Test_Dravex_Sim::scenario_reply(const char *pdu, int print_size)
{
    Request_Handler handler(model);
    const QByteArray reply = handler.process(hex(pdu), Link_Limits::usb());
    // The length byte counts itself, hence reply size plus one.
    QByteArray frame = QByteArray(1, char(reply.size() + 1)) + reply;
    frame = frame.left(print_size);
    // Cut to print_size first, then zero-padded up to it, so the result has exactly print_size
    // bytes.
    return frame + zeros(print_size - frame.size());
}

void Test_Dravex_Sim::commands_data()
{
    QTest::addColumn<QString>("line");       // "{key}": the session key of an open_write run first
    QTest::addColumn<QString>("fault");      // fault switch set before the run
    QTest::addColumn<QStringList>("env");    // further variables for dravex
    QTest::addColumn<QStringList>("log");    // what the simulator received
    QTest::addColumn<QByteArray>("out");     // dravex's standard output (open_write: empty for 07 03 04 key)
    QTest::addColumn<QStringList>("changes");   // status fields that change ("+1": one more)
    QTest::addColumn<int>("wait_ms");        // the run takes this long (0: not checked)
    QTest::addColumn<bool>("clock");         // registers 5 and 6 of the output hold the running clock

    using L = QStringList;
    // A shorter read timeout, so rows that expect no answer end sooner.
    const L quick{"KRD7_READ_TIMEOUT_MS=300"};
    const QString pass = password_arguments();
    // The same password with its last byte raised by one.
    QByteArray wrong_password = model.settings.monitoring_password();
    wrong_password[5] = char(wrong_password[5] + 1);
    const QString wrong = decimal(wrong_password);
    QString events_15;
    // Fifteen record numbers, 3127 to 3141; the next loop gives eighteen, 3124 to 3141.
    for (int i = 3127; i <= 3141; ++i)
        events_15 += ' ' + QString::number(i);
    QString events_18;
    for (int i = 3124; i <= 3141; ++i)
        events_18 += ' ' + QString::number(i);
    // Byte count 0x69 = 105 = 15 × 7: each record asks with seven bytes, 06, file 0002, the record
    // number big-endian and length 0006; for 18 records 0x7E = 126 = 18 × 7.
    QByteArray events_15_pdu = hex("14 69");
    for (int i = 3127; i <= 3141; ++i)
        events_15_pdu += hex("060002") + char(i >> 8) + char(i & 0xFF) + hex("0006");
    QByteArray events_18_pdu = hex("14 7E");
    for (int i = 3124; i <= 3141; ++i)
        events_18_pdu += hex("060002") + char(i >> 8) + char(i & 0xFF) + hex("0006");
    // the plant description, "ЭПУ-48 АТС" in Windows-1251, registers 0x5009 to 0x500D
    const QByteArray description = hex("DDCFD3") + "-48 " + hex("C0D2D1");

    // reads: the scenario's bytes
    QTest::newRow("read/read input, general information") << "read 6 4 0 17" << "" << L{}
        << L{"usb 4 0x0000 17 yes"} << scenario_reply("04 0000 0011", 37) << L{} << 0 << true;
    // 0x0264 is 612; the length byte 05 covers the four bytes 04 02 02 64 and itself.
    QTest::newRow("read/read protocol version 612") << "read 6 4 1 1" << "" << L{}
        << L{"usb 4 0x0001 1 yes"} << hex("05 04 02 0264") << L{} << 0 << false;
    // 20480 is 0x5000 and 100 registers give 2 + 200 + 1 = 203 printed bytes.
    QTest::newRow("read/read settings image chunk") << "read 6 3 20480 100" << "" << L{}
        << L{"usb 3 0x5000 100 yes"} << scenario_reply("03 5000 0064", 203) << L{} << 0 << false;
    // 21280 is 0x5320; 87 registers give 2 + 174 + 1 = 177 printed bytes.
    QTest::newRow("read/read settings image, last chunk") << "read 6 3 21280 87" << "" << L{}
        << L{"usb 3 0x5320 87 yes"} << scenario_reply("03 5320 0057", 177) << L{} << 0 << false;
    // 20489 is 0x5009; five registers are the ten bytes of the description.
    QTest::newRow("read/read plant description") << "read 6 3 20489 5" << "" << L{}
        << L{"usb 3 0x5009 5 yes"} << hex("0D 03 0A") + description << L{} << 0 << false;
    // 126 registers give 2 + 252 = 254 reply bytes, and with the length byte 255.
    QTest::newRow("read/read 126 registers, 255 bytes") << "read 6 3 20480 126" << "" << L{}
        << L{"usb 3 0x5000 126 yes"} << scenario_reply("03 5000 007E", 255) << L{} << 0 << false;
    // The three-byte exception is padded with zeros to the seven bytes an answer of two registers
    // would print.
    QTest::newRow("read/read unmapped, exception padded") << "read 6 4 9999 2" << "" << L{}
        << L{"usb 4 0x270f 2 yes exception:2"} << hex("03 84 02 00000000") << L{} << 0 << false;
    // The expected bytes come from the same file-record PDU dravex sends, printed at 213 bytes.
    QTest::newRow("read/eventlog 15") << "eventlog 15" + events_15 << "" << L{}
        << L{"usb 20 2/3127 15 yes"} << scenario_reply(events_15_pdu.toHex().constData(), 213) << L{} << 0 << false;
    QTest::newRow("read/eventlog 18, 255 bytes") << "eventlog 18" + events_18 << "" << L{}
        << L{"usb 20 2/3124 18 yes"} << scenario_reply(events_18_pdu.toHex().constData(), 255) << L{} << 0 << false;
    // Records 12285 to 12287 are 0x2FFD to 0x2FFF in the PDU.
    QTest::newRow("read/eventlog, last batch of the ring") << "eventlog 3 12285 12286 12287" << "" << L{}
        << L{"usb 20 2/12285 3 yes"}
        << scenario_reply("14 15 0600022FFD0006 0600022FFE0006 0600022FFF0006", 45) << L{} << 0 << false;
    // With no records the exception prints as its three bytes only, without padding.
    QTest::newRow("read/eventlog 0") << "eventlog 0" << "" << L{}
        << L{"usb 20 - 0 yes exception:3"} << hex("03 94 03") << L{} << 0 << false;
    // File 35 is 0x0023 and record 32 is 0x0020 in the PDU.
    QTest::newRow("read/point_one") << "point_one 35 1 32" << "" << L{}
        << L{"usb 20 35/32 1 yes"} << scenario_reply("14 07 06 0023 0020 000E", 33) << L{} << 0 << false;
    // 3 exception bytes plus 30 zeros give the 33 bytes the answered point_one row prints.
    QTest::newRow("read/point_one, no such file") << "point_one 5 1 0" << "" << L{}
        << L{"usb 20 5/0 1 yes exception:2"} << hex("03 94 02") + zeros(30) << L{} << 0 << false;
    // File 20 is 0x0014 and record 17 is 0x0011.
    QTest::newRow("read/tests") << "tests 20 1 17" << "" << L{}
        << L{"usb 20 20/17 1 yes"} << scenario_reply("14 07 06 0014 0011 003F", 131) << L{} << 0 << false;

    // the settings session and the guarded groups
    QTest::newRow("session/open_write") << "open_write" << "" << L{}
        << L{"usb 3 0x4000 2 yes"} << QByteArray() << L{"session=open"} << 0 << false;
    // 12292 is 0x3004; dravex prints the echo of start and count.
    QTest::newRow("session/write prints the echo") << "write 12292 2 12 0" << "" << L{}
        << L{"usb 16 0x3004 2 yes"} << hex("06 10 3004 0002") << L{} << 0 << false;
    // The exception is padded to the six bytes of a write echo.
    QTest::newRow("session/write 0 registers, exception") << "write 12292 0" << "" << L{}
        << L{"usb 16 0x3004 0 yes exception:3"} << hex("03 90 03 000000") << L{} << 0 << false;
    // The key comes from an open_write run that commands does first; a right password closes the
    // session and adds one commit.
    QTest::newRow("session/close_write, right password") << "close_write {key} " + pass << "" << L{}
        << L{"usb 16 0x4000 6 yes"} << hex("06 10 4000 0006") << L{"session=closed", "commits=+1"} << 0 << false;
    // A wrong password is refused with exception 4, yet the session ends up closed and commits
    // stay as they were.
    QTest::newRow("session/close_write, wrong password") << "close_write {key} " + wrong << "" << L{}
        << L{"usb 16 0x4000 6 yes exception:4"} << hex("03 90 04 000000") << L{"session=closed"} << 0 << false;
    // The four arguments are the bytes 65 43 A1 00, i.e. 0x6543A100 = 1698930944, the clock value
    // the simulator should then report.
    QTest::newRow("session/set_date_time") << "set_date_time " + pass + " 101 67 161 0" << "" << L{}
        << L{"usb 16 0x4100 5 yes"} << hex("06 10 4100 0005")
        << L{"clock=1698930944", "clock_sets=+1"} << 0 << false;
    // The last argument shows up as the simulator's battery_command.
    QTest::newRow("session/ab_work") << "ab_work " + pass + " 3" << "" << L{}
        << L{"usb 16 0x4200 4 yes"} << hex("06 10 4200 0004") << L{"battery_command=3"} << 0 << false;
    // Refused with exception 4: battery_command is left as it was.
    QTest::newRow("session/ab_work, wrong password") << "ab_work " + wrong + " 4" << "" << L{}
        << L{"usb 16 0x4200 4 yes exception:4"} << hex("03 90 04 000000") << L{} << 0 << false;
    // The last argument shows up as contactor_mask.
    QTest::newRow("session/contactors_hand_change") << "contactors_hand_change " + pass + " 5" << "" << L{}
        << L{"usb 16 0x4700 4 yes"} << hex("06 10 4700 0004") << L{"contactor_mask=5"} << 0 << false;
    // Two guarded commands on one line go out as two requests, and both echoes are printed back to
    // back.
    QTest::newRow("session/two poll commands on one line")
        << "ab_work " + pass + " 1 contactors_hand_change " + pass + " 2" << "" << L{}
        << L{"usb 16 0x4200 4 yes", "usb 16 0x4700 4 yes"} << hex("06 10 4200 0004 06 10 4700 0004")
        << L{"battery_command=1", "contactor_mask=2"} << 0 << false;

    // no request reaches the controller
    QTest::newRow("fault/library write fails: ERROR") << "read 0 4 0 17" << "" << quick
        << L{} << Dravex_Texts::error << L{} << 0 << false;
    // No request is logged: dravex prints the not-found text instead.
    QTest::newRow("fault/find fails: USB NOT FOUND") << "read 6 4 0 17" << "" << L{"KRD7_TEST_FIND_FAIL=1"}
        << L{} << Dravex_Texts::usb_not_found << L{} << 0 << false;
    // With the count changing, the guarded command is not sent either.
    QTest::newRow("fault/count changes: КРД-7 NOT FOUND") << "ab_work " + pass + " 1" << ""
        << L{"KRD7_TEST_COUNT_CHANGES=1"} << L{} << Dravex_Texts::krd7_not_found << L{} << 0 << false;

    // a controller that does not answer as it should
    QTest::newRow("fault/silent: read zeros") << "read 6 4 0 17" << "usb 4 0x0000 silent" << quick
        << L{"usb 4 0x0000 17 no fault:silent"} << zeros(37) << L{} << 0 << false;
    // A silent eventlog prints zeros of its full 213-byte print size.
    QTest::newRow("fault/silent: eventlog zeros") << "eventlog 15" + events_15 << "usb 20 2 silent" << quick
        << L{"usb 20 2/3127 15 no fault:silent"} << zeros(213) << L{} << 0 << false;
    // open_write with no reply prints seven zero bytes, the size of an answered open.
    QTest::newRow("fault/silent: open_write zeros") << "open_write" << "usb 3 0x4000 silent" << quick
        << L{"usb 3 0x4000 2 no fault:silent"} << zeros(7) << L{} << 0 << false;
    // The fault covers the whole write range 0x3000 to 0x3370 and the write prints six zeros, the
    // size of its echo.
    QTest::newRow("fault/silent: write zeros") << "write 12292 1 12" << "usb 16 0x3000-0x3370 silent" << quick
        << L{"usb 16 0x3004 1 no fault:silent"} << zeros(6) << L{} << 0 << false;
    // A closed link prints zeros like a silent one, and the request is logged as unanswered.
    QTest::newRow("fault/link closed: read zeros") << "read 6 4 0 17" << "usb 4 0x0000 close" << L{}
        << L{"usb 4 0x0000 17 no fault:close"} << zeros(37) << L{} << 0 << false;
    // A reply cut short prints the error text instead of being padded with zeros.
    QTest::newRow("fault/short reply: ERROR, not padding") << "read 6 4 1 2" << "usb 4 0x0001 short" << L{}
        << L{"usb 4 0x0001 2 yes fault:short"} << Dravex_Texts::error << L{} << 0 << false;
    // The wrong echo (4201 for 4200) is printed as received, and the command still took effect.
    QTest::newRow("fault/wrong echo printed as it came") << "ab_work " + pass + " 2" << "usb 16 0x4200 wrong_echo"
        << L{} << L{"usb 16 0x4200 4 yes fault:wrong_echo"} << hex("06 10 4201 0004")
        << L{"battery_command=2"} << 0 << false;
    // wait_ms 1200: the run must take at least the simulator's delay, as dravex waits for the
    // echo.
    QTest::newRow("fault/slow: the poll waits for the echo") << "set_date_time " + pass + " 101 67 161 0"
        << "usb 16 0x4100 slow:1200" << L{} << L{"usb 16 0x4100 5 yes fault:slow:1200"}
        << hex("06 10 4100 0005") << L{"clock=1698930944", "clock_sets=+1"} << 1200 << false;
    // a reply cut short right away, every exchange kind: the request is processed, the frame
    // keeps its full length byte, and dravex prints "ERROR" at once (a poll after one pause)
    struct Cut {
        // Row name part and dravex line for one exchange kind.
        const char *name;
        QString line;
        // Joined with "short:N" to form the fault switch.
        const char *target;   // function and address of the fault switch
        QString logged;       // the request log line up to "yes"
        // Cuts keep 1 and pdu - 1 bytes, e.g. 1 and 35 of the 36-byte read reply.
        int pdu;              // size of the whole reply PDU
        L changes;
        // The guarded commands take one 500 ms pause before the error, the others none.
        int wait_ms;
    };
    const Cut cuts[] = {
        {"read", "read 6 4 0 17", "usb 4 0x0000", "usb 4 0x0000 17", 36, {}, 0},
        {"eventlog", "eventlog 15" + events_15, "usb 20 2", "usb 20 2/3127 15", 212, {}, 0},
        {"point_one", "point_one 35 1 32", "usb 20 35", "usb 20 35/32 1", 32, {}, 0},
        {"tests", "tests 20 1 17", "usb 20 20", "usb 20 20/17 1", 130, {}, 0},
        {"open_write", "open_write", "usb 3 0x4000", "usb 3 0x4000 2", 6, {"session=open"}, 0},
        {"write", "write 12292 2 12 0", "usb 16 0x3004", "usb 16 0x3004 2", 5, {}, 0},
        {"close_write", "close_write {key} " + pass, "usb 16 0x4000", "usb 16 0x4000 6", 5,
         {"session=closed", "commits=+1"}, 500},
        {"set_date_time", "set_date_time " + pass + " 101 67 161 0", "usb 16 0x4100", "usb 16 0x4100 5", 5,
         {"clock=1698930944", "clock_sets=+1"}, 500},
        {"ab_work", "ab_work " + pass + " 4", "usb 16 0x4200", "usb 16 0x4200 4", 5, {"battery_command=4"}, 500},
        {"contactors_hand_change", "contactors_hand_change " + pass + " 6", "usb 16 0x4700", "usb 16 0x4700 4", 5,
         {"contactor_mask=6"}, 500},
    };
    // Each kind is cut twice, to its first byte and to all but its last.
    for (const Cut &c : cuts) {
        for (int kept : {1, c.pdu - 1}) {
            const QString action = QStringLiteral("short:%1").arg(kept);
            QTest::addRow("cut/cut to %d of %d PDU bytes: %s ERROR", kept, c.pdu, c.name)
                << c.line << QStringLiteral("%1 %2").arg(c.target, action) << L{}
                << L{c.logged + " yes fault:" + action} << Dravex_Texts::error << c.changes << c.wait_ms << false;
        }
    }
    // The poll gives up after 10 s and prints the six zero bytes of an echo.
    QTest::newRow("silent: the poll ends after 10 s") << "ab_work " + pass + " 1" << "usb 16 0x4200 silent"
        << L{} << L{"usb 16 0x4200 4 no fault:silent"} << zeros(6) << L{} << 10000 << false;
}

void Test_Dravex_Sim::commands()
{
    QFETCH(QString, line);
    QFETCH(QString, fault);
    QFETCH(QStringList, env);
    QFETCH(QStringList, log);
    QFETCH(QByteArray, out);
    QFETCH(QStringList, changes);
    QFETCH(int, wait_ms);
    QFETCH(bool, clock);

    // A separate open_write run comes first; its output bytes 3 to 6 are the session key, written
    // into the line in decimal.
    if (line.contains("{key}")) {
        const int open_mark = settled_log_size(sim);
        const Dravex_Run open = dravex(sim, "open_write");
        QCOMPARE(open.out.size(), 7);
        QCOMPARE(open.out.left(3).toHex(' '), QByteArray("07 03 04"));
        line.replace("{key}", decimal(open.out.mid(3, 4)));
        // The open is confirmed as logged before the mark, so it is not counted with the row's own
        // requests.
        QCOMPARE(log_since(sim, open_mark, 1), QStringList{"usb 3 0x4000 2 yes"});
    }
    // The fault is set after the open, so the open itself is not hit by it.
    if (!fault.isEmpty())
        QVERIFY(sim.fault(fault));
    const auto before = status_of(sim);
    QVERIFY(before.contains("commits"));
    // The mark is taken after a settle, so only requests of this run are compared.
    const int mark = settled_log_size(sim);

    const Dravex_Run run = dravex(sim, line, env);

    QVERIFY(run.exited_normally);
    QCOMPARE(run.exit_code, 0);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(log_since(sim, mark, log.size()), log);

    QByteArray printed = run.out;
    // An empty expected output for open_write marks an answered open; its key cannot be known in
    // advance.
    if (line == "open_write" && out.isEmpty()) {
        // an answered open: the session key changes with every open
        QCOMPARE(printed.size(), 7);
        QCOMPARE(printed.left(3).toHex(' '), QByteArray("07 03 04"));
        printed = QByteArray();
    }
    // Registers 5 and 6 start at byte 3 + 2 × 5 = 13, so bytes 13 to 16 hold the running clock;
    // they must agree within 5 s and are then zeroed in both before the byte comparison.
    if (clock) {
        QCOMPARE(printed.size(), out.size());
        const auto seconds = [](const QByteArray &b) {
            // The four bytes are read big-endian as one number of seconds.
            return qint64(quint8(b[13])) << 24 | quint8(b[14]) << 16 | quint8(b[15]) << 8 | quint8(b[16]);
        };
        QVERIFY2(qAbs(seconds(printed) - seconds(out)) < 5, qPrintable(QString::number(seconds(printed))));
        printed.replace(13, 4, zeros(4));
        out.replace(13, 4, zeros(4));
    }
    QCOMPARE(printed.toHex(' '), out.toHex(' '));
    if (wait_ms > 0)
        QVERIFY2(run.elapsed_ms >= wait_ms && run.elapsed_ms < wait_ms + 1500, QByteArray::number(run.elapsed_ms));

    // the controller's state: only the named fields changed; the clock runs on unless set
    auto expected = before;
    // -1: the row sets no clock, so the simulator's clock must run on with the model's.
    qint64 clock_set = -1;
    for (const QString &c : changes) {
        const QString name = c.section('=', 0, 0);
        const QString value = c.section('=', 1);
        if (name == "clock")
            clock_set = value.toLongLong();
        else
            expected[name] = value == "+1" ? QString::number(before.value(name).toInt() + 1) : value;
    }
    auto after = status_of(sim);
    // The clock is taken out of both maps because it moves on; it is checked on its own below.
    const qint64 now = after.take("clock").toLongLong();
    expected.remove("clock");
    // A set clock must read at least the set value and less than 5 s past it.
    if (clock_set >= 0)
        QVERIFY2(now >= clock_set && now - clock_set < 5, qPrintable(QString::number(now)));
    else
        QVERIFY2(qAbs(now - qint64(model.clock.now())) < 5, qPrintable(QString::number(now)));
    // Every other status field must be as before, apart from the named changes.
    QCOMPARE(after, expected);
}

void Test_Dravex_Sim::password_on_standard_input_data()
{
    QTest::addColumn<QString>("line");      // "{key}": the session key of an open_write run first
    QTest::addColumn<bool>("right");        // the scenario's password, or one byte off
    QTest::addColumn<QString>("log");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QStringList>("changes");  // status fields after the run

    using L = QStringList;
    QTest::newRow("stdin/close_write, right password") << "close_write {key} -" << true << "usb 16 0x4000 6 yes"
        << hex("06 10 4000 0006") << L{"session=closed", "commits=+1"};
    QTest::newRow("stdin/close_write, wrong password") << "close_write {key} -" << false
        << "usb 16 0x4000 6 yes exception:4" << hex("03 90 04 000000") << L{"session=closed", "commits=+0"};
    QTest::newRow("stdin/set_date_time, right password") << "set_date_time - 101 67 161 0" << true
        << "usb 16 0x4100 5 yes" << hex("06 10 4100 0005") << L{"clock_sets=+1"};
    QTest::newRow("stdin/set_date_time, wrong password") << "set_date_time - 101 67 161 0" << false
        << "usb 16 0x4100 5 yes exception:4" << hex("03 90 04 000000") << L{"clock_sets=+0"};
}

void Test_Dravex_Sim::password_on_standard_input()
{
    QFETCH(QString, line);
    QFETCH(bool, right);
    QFETCH(QString, log);
    QFETCH(QByteArray, out);
    QFETCH(QStringList, changes);

    QByteArray password = model.settings.monitoring_password();
    QCOMPARE(password.size(), 6);
    // The same one-byte change as the wrong-password rows of commands.
    if (!right)
        password[5] = char(password[5] + 1);
    if (line.contains("{key}")) {
        const Dravex_Run open = dravex(sim, "open_write");
        QCOMPARE(open.out.left(3).toHex(' '), QByteArray("07 03 04"));
        QCOMPARE(open.out.size(), 7);
        line.replace("{key}", decimal(open.out.mid(3, 4)));
    }
    const auto before = status_of(sim);
    const int mark = settled_log_size(sim);

    // The six password bytes go on dravex's standard input, where the line has "-".
    const Dravex_Run run = dravex(sim, line, password);

    QCOMPARE(run.exit_code, 0);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out.toHex(' '), out.toHex(' '));
    QCOMPARE(log_since(sim, mark, 1), QStringList{log});
    const auto after = status_of(sim);
    // "+N" checks a difference of N from before, so "+0" means unchanged; other values are
    // compared literally.
    for (const QString &c : changes) {
        const QString name = c.section('=', 0, 0);
        const QString value = c.section('=', 1);
        if (value.startsWith('+'))
            QCOMPARE(after.value(name).toInt(), before.value(name).toInt() + value.mid(1).toInt());
        else
            QCOMPARE(after.value(name), value);
    }
}

void Test_Dravex_Sim::device_gone_when_the_sim_stops()
{
    // Its own simulator, so stopping it leaves the shared one running for later tests.
    Sim_Process gone;
    QVERIFY2(gone.start(), qPrintable(gone.error()));
    // The device must answer first, so the later result is down to the stop.
    QCOMPARE(dravex(gone, "read 6 4 1 1").out.toHex(' '), hex("05 04 02 0264").toHex(' '));
    QVERIFY2(gone.stop(), qPrintable(gone.error()));

    // After the stop dravex prints the not-found text, still with exit code 0 and nothing on
    // standard error.
    const Dravex_Run run = dravex(gone, "read 6 4 1 1");
    QCOMPARE(run.exit_code, 0);
    QCOMPARE(run.out, Dravex_Texts::usb_not_found);
    QCOMPARE(run.err, QByteArray());
}

namespace {

// The whole settings read image through dravex, in the chunks the program reads it in.
QVector<quint16> read_settings_image(const Sim_Process &sim)
{
    QVector<quint16> words;
    // Runs of 100 from 0x5000: nine runs, the last one 87 words long.
    for (int start = settings_read_start; start < settings_read_start + settings_read_words; start += 100) {
        const int count = qMin(100, settings_read_start + settings_read_words - start);
        const Dravex_Run run = dravex(sim, QStringLiteral("read 6 3 %1 %2").arg(start).arg(count));
        // The expected start: length byte 2 × count + 3, function 3 and byte count 2 × count, e.g.
        // 203, 3, 200 for a run of 100.
        const QByteArray head = QByteArray(1, char(2 * count + 3)) + char(3) + char(2 * count);
        // Any wrong run returns an empty vector, which the callers' size checks turn into a
        // failure.
        if (run.out.size() != 2 * count + 3 || !run.out.startsWith(head))
            return {};
        for (int i = 0; i < count; ++i)
            words.append(quint16(quint8(run.out[3 + 2 * i]) << 8 | quint8(run.out[4 + 2 * i])));
    }
    return words;
}

// The read register that shows write register `reg`: three read-only registers stand before
// the write image and three more behind its word 821.
int read_register_of(int reg)
{
    const int w = reg - settings_write_start;
    // E.g. 0x3000 maps to 0x5003; word 821 to 0x5338; word 822 to 0x533C, past the skipped 0x5339
    // to 0x533B.
    return settings_read_start + (w < 822 ? w + 3 : w + 6);
}

struct Chunk {
    int start;
    int count;
};

// first register; a chunk as the program sends; the largest chunk dravex takes; a chunk
// across the read-only registers 0x5339 to 0x533B; the last register
const QVector<Chunk> session_chunks{{0x3000, 2}, {0x3004, 100}, {0x3100, 124}, {0x3334, 3}, {0x3370, 1}};

// Writes the chunks through dravex, every value the inverse of what the image holds now;
// returns the image as it should read after a commit (empty when a chunk went wrong).
QVector<quint16> write_session_chunks(const Sim_Process &sim, const QVector<quint16> &before)
{
    // Starts as the current image; only the written registers are changed.
    QVector<quint16> expected = before;
    for (const Chunk &c : session_chunks) {
        QString line = QStringLiteral("write %1 %2").arg(c.start).arg(c.count);
        for (int reg = c.start; reg < c.start + c.count; ++reg) {
            const int r = read_register_of(reg) - settings_read_start;
            // Bit inversion makes each written value differ from the one held before.
            expected[r] = quint16(~before[r]);
            line += ' ' + QString::number(expected[r]);
        }
        const Dravex_Run run = dravex(sim, line);
        // The echo: 06 10, the start big-endian, then the count in two bytes, whose high byte is
        // zero for chunks of at most 124.
        const QByteArray echo = hex("0610") + char(c.start >> 8) + char(c.start & 0xFF) + char(0) + char(c.count);
        // A wrong echo stops the writing and returns empty, after logging what was printed.
        if (run.out != echo) {
            qWarning() << "write" << c.start << c.count << "printed" << run.out.toHex(' ');
            return {};
        }
    }
    return expected;
}

}

void Test_Dravex_Sim::settings_session_commits_the_written_registers()
{
    // A fresh simulator, so the commit count and image start from the scenario and not from
    // earlier rows.
    Sim_Process session;
    QVERIFY2(session.start(), qPrintable(session.error()));
    const QVector<quint16> before = read_settings_image(session);
    QCOMPARE(before.size(), settings_read_words);
    // Marked before the open, so the log check sees the open, every chunk write and the close,
    // among the image reads.
    const int mark = settled_log_size(session);

    const Dravex_Run open = dravex(session, "open_write");
    QCOMPARE(open.out.left(3).toHex(' '), QByteArray("07 03 04"));
    QCOMPARE(open.out.size(), 7);
    const QVector<quint16> expected = write_session_chunks(session, before);
    QCOMPARE(expected.size(), settings_read_words);
    // the chunks did not touch the monitoring password
    QCOMPARE(expected.mid(0x529E - settings_read_start, 3), before.mid(0x529E - settings_read_start, 3));
    // staged only
    QCOMPARE(read_settings_image(session), before);

    // The key from the open and the scenario's password commit the staged chunks.
    const Dravex_Run close = dravex(session, "close_write " + decimal(open.out.mid(3, 4)) + ' ' + password_arguments());
    QCOMPARE(close.out.toHex(' '), hex("06 10 4000 0006").toHex(' '));

    const QVector<quint16> after = read_settings_image(session);
    QCOMPARE(after.size(), settings_read_words);
    // Register by register, so a failure names the first address that differs, with its old and
    // expected values.
    for (int r = 0; r < settings_read_words; ++r) {
        if (after[r] != expected[r])
            QFAIL(qPrintable(QStringLiteral("register 0x%1: 0x%2, expected 0x%3 (before 0x%4)")
                                 .arg(settings_read_start + r, 4, 16)
                                 .arg(after[r], 4, 16, QLatin1Char('0'))
                                 .arg(expected[r], 4, 16, QLatin1Char('0'))
                                 .arg(before[r], 4, 16, QLatin1Char('0'))));
    }
    QCOMPARE(status_of(session).value("commits"), QString("1"));
    QCOMPARE(status_of(session).value("session"), QString("closed"));

    // what the controller received for the session, between the image reads
    QStringList writes;
    // All lines from the mark are taken; the image reads are filtered out by their "usb 3 0x5"
    // start.
    for (const QString &l : log_since(session, mark, 1)) {
        if (!l.startsWith("usb 3 0x5"))   // the image reads
            writes << l;
    }
    QCOMPARE(writes, (QStringList{"usb 3 0x4000 2 yes", "usb 16 0x3000 2 yes", "usb 16 0x3004 100 yes",
                                  "usb 16 0x3100 124 yes", "usb 16 0x3334 3 yes", "usb 16 0x3370 1 yes",
                                  "usb 16 0x4000 6 yes"}));
}

void Test_Dravex_Sim::settings_session_with_a_wrong_password_commits_nothing()
{
    Sim_Process session;
    QVERIFY2(session.start(), qPrintable(session.error()));
    const QVector<quint16> before = read_settings_image(session);
    QCOMPARE(before.size(), settings_read_words);

    const Dravex_Run open = dravex(session, "open_write");
    QCOMPARE(open.out.size(), 7);
    QCOMPARE(write_session_chunks(session, before).size(), settings_read_words);
    QByteArray wrong = model.settings.monitoring_password();
    wrong[0] = char(wrong[0] ^ 0x20);   // the same letter in the other case
    // Marked after the writes, so only the close is checked.
    const int mark = settled_log_size(session);
    const Dravex_Run close = dravex(session, "close_write " + decimal(open.out.mid(3, 4)) + ' ' + decimal(wrong));
    // The refusal is exception 4, padded to the six bytes of an echo.
    QCOMPARE(close.out.toHex(' '), hex("03 90 04 000000").toHex(' '));
    QCOMPARE(log_since(session, mark, 1), QStringList{"usb 16 0x4000 6 yes exception:4"});
    // Nothing staged was applied: the image reads as before.
    QCOMPARE(read_settings_image(session), before);
    QCOMPARE(status_of(session).value("commits"), QString("0"));
    QCOMPARE(status_of(session).value("session"), QString("closed"));

    // the refused session's chunks are gone: a new session closed right away changes nothing
    const Dravex_Run reopen = dravex(session, "open_write");
    QCOMPARE(reopen.out.size(), 7);
    // Committing an empty session counts as a commit but changes no register.
    const Dravex_Run commit = dravex(session, "close_write " + decimal(reopen.out.mid(3, 4)) + ' ' + password_arguments());
    QCOMPARE(commit.out.toHex(' '), hex("06 10 4000 0006").toHex(' '));
    QCOMPARE(status_of(session).value("commits"), QString("1"));
    QCOMPARE(read_settings_image(session), before);
}

QTEST_GUILESS_MAIN(Test_Dravex_Sim)
#include "test_dravex_sim.moc"
