// krd7-sim over its USB socket: raw frames, as dravex sends them, against the real program.

#include "sim/Request_Handler.h"
#include "sim/Scenario_Loader.h"
#include "support/Sim_Process.h"
#include "tests/sim/Usb_Frame_Client.h"

#include <QTest>

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Reads a big-endian 16-bit value at offset at: bytes 02 64 give 612. In a read reply, register n
// of the read sits at offset 3 + 2n, past the 3 header bytes.
int get16(const QByteArray &b, int at)
{
    return (quint8(b[at]) << 8) | quint8(b[at + 1]);
}

// Appends v high byte first, the order get16 reads back; only the low 16 bits of v go out.
void put16(QByteArray &b, int v)
{
    b.append(char((v >> 8) & 0xFF));
    b.append(char(v & 0xFF));
}

// The log size once every request answered so far has its line: the simulator writes a line
// just after its answer went out, and serves the control socket only after that.
int settled_log_size(const Sim_Process &sim)
{
    sim.control(QStringLiteral("ping"));
    return sim.log().size();
}

// Lays out function, start register and register count, both counts big-endian, for
// Usb_Frame_Client::frame to wrap. read_frame(4, 1, 1) and the raw 060400010001 used elsewhere get
// the same reply, 0504020264.
QByteArray read_frame(int function, int start, int count)
{
    QByteArray p(1, char(function));
    put16(p, start);
    put16(p, count);
    return Usb_Frame_Client::frame(p);
}

// The register count is half the byte count, and the byte count follows it: "Test plant" (10
// bytes) goes out as 5 registers, and the answer echoes 0x3006 and 5.
QByteArray write_frame(int start, const QByteArray &data)
{
    QByteArray p(1, char(16));
    put16(p, start);
    put16(p, data.size() / 2);
    p.append(char(data.size()));
    return Usb_Frame_Client::frame(p + data);
}

} // namespace

class Test_Sim_Usb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void probes_are_not_requests();
    void reads_give_the_scenario_bytes_data();
    void reads_give_the_scenario_bytes();
    void broken_frames_get_no_reply();
    void settings_session_commits_with_the_right_password();
    void settings_session_refused_with_a_wrong_password();
    void guarded_groups_data();
    void guarded_groups();
    void clients_side_by_side();
    void cleanupTestCase();

private:
    // what the scenario's controller answers, computed in this process
    QByteArray expected(const QByteArray &frame);

    // One simulator process serves every test here, from initTestCase to cleanupTestCase, so a
    // test that changes the controller has to put it back for the tests after it.
    Sim_Process sim;
    // The scenario named by $KRD7_SCENARIO, loaded in this process so expected() can compute the
    // replies the simulator must give.
    Controller_Data model;
};

void Test_Sim_Usb::initTestCase()
{
    QString error;
    QVERIFY2(Scenario_Loader::load_file(qEnvironmentVariable("KRD7_SCENARIO"), &model, &error),
             qPrintable(error));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
}

void Test_Sim_Usb::cleanupTestCase()
{
    QVERIFY2(sim.stop(), qPrintable(sim.error()));
}

QByteArray Test_Sim_Usb::expected(const QByteArray &frame)
{
    Request_Handler handler(model);
    // frame.mid(1) drops the frame's leading length byte, so the handler sees only the request
    // body, held to the USB link's limits.
    const QByteArray pdu = handler.process(frame.mid(1), Link_Limits::usb());
    // The reply gets its length byte back, counting itself: a 4-byte body 04 02 02 64 becomes 05
    // 04 02 02 64.
    return QByteArray(1, char(pdu.size() + 1)) + pdu;
}

void Test_Sim_Usb::probes_are_not_requests()
{
    const int before = settled_log_size(sim);
    // Three clients connect and drop at the end of each pass without sending; only the read that
    // follows may add a log line.
    for (int i = 0; i < 3; ++i) {
        Usb_Frame_Client probe;
        QVERIFY(probe.connect_to(sim.usb_path()));
    }
    Usb_Frame_Client client;
    QVERIFY(client.connect_to(sim.usb_path()));
    QCOMPARE(client.exchange(read_frame(4, 1, 1)), hex("0504020264"));
    // QTRY_COMPARE polls, since the log line is written only after the answer has left.
    QTRY_COMPARE(sim.log().size(), before + 1);
    const auto log = sim.log();
    QCOMPARE(log.last().link, QStringLiteral("usb"));
    QCOMPARE(log.last().function, 4);
    QCOMPARE(log.last().address, 1);
    QCOMPARE(log.last().count, 1);
    QVERIFY(log.last().answered);
}

void Test_Sim_Usb::reads_give_the_scenario_bytes_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("reply_size");
    // frames exactly as dravex builds them
    QTest::newRow("read 6 4 0 17") << hex("060400000011") << 37;
    // Two zero bytes past the count, covered by length byte 8; the reply is still the 37 bytes of
    // a 17-register read.
    QTest::newRow("read 8 4 0 17 (padded)") << hex("0804000000110000") << 37;
    QTest::newRow("read 6 4 256 34") << hex("060401000022") << 71;
    QTest::newRow("read 6 4 2304 100") << hex("060409000064") << 203;
    QTest::newRow("read 6 4 5764 77") << hex("06041684004D") << 157;
    QTest::newRow("read 6 3 20480 100") << hex("060350000064") << 203;
    QTest::newRow("read 6 3 21280 87") << hex("060353200057") << 177;
    // Length byte 3 + 7·15 = 108 and byte count 105: fifteen 7-byte sub-requests, one per record
    // number 3127 to 3141, each number high byte first.
    QByteArray eventlog = QByteArray(1, char(7 * 15 + 3)) + QByteArray(1, char(20)) + QByteArray(1, char(7 * 15));
    for (int i = 3127; i < 3142; ++i)
        eventlog += hex("060002") + QByteArray(1, char(i >> 8)) + QByteArray(1, char(i & 0xFF)) + hex("0006");
    // The reply must hold 14 bytes per record plus the 3 header bytes: 213.
    QTest::newRow("eventlog 15 3127 ... 3141") << eventlog << 14 * 15 + 3;
    QTest::newRow("eventlog 2 100 101") << hex("11140E0600020064000606000200650006") << 31;
    QTest::newRow("point_one 17 1 112") << hex("0A14070600110070000E") << 33;
    QTest::newRow("tests 17 1 113") << hex("0A14070600110071003F") << 131;
    // An empty request of this function: length 3, byte count 0, and a bare 3-byte reply.
    QTest::newRow("eventlog 0") << hex("031400") << 3;
}

void Test_Sim_Usb::reads_give_the_scenario_bytes()
{
    QFETCH(QByteArray, frame);
    QFETCH(int, reply_size);
    Usb_Frame_Client client;
    QVERIFY(client.connect_to(sim.usb_path()));
    QByteArray reply = client.exchange(frame);
    QCOMPARE(reply.size(), reply_size);
    QByteArray want = expected(frame);
    // Bytes 1 to 3 are the function and start register, so only reads of function 4 from register
    // 0 take in the clock; the padded row matches too.
    if (frame.mid(1, 3) == hex("040000")) {
        // the clock runs: compare it apart (the model's started before the simulator's, on a
        // busy machine seconds before)
        const qint64 clock = qint64(quint32(get16(reply, 13) << 16) | quint32(get16(reply, 15)));
        const qint64 model_clock = qint64(quint32(get16(want, 13) << 16) | quint32(get16(want, 15)));
        QVERIFY2(qAbs(clock - model_clock) < 60,
                 qPrintable(QStringLiteral("%1 against %2").arg(clock).arg(model_clock)));
        // After the drift check both clocks are zeroed, so the byte-for-byte comparison covers
        // everything else.
        reply.replace(13, 4, QByteArray(4, '\0'));
        want.replace(13, 4, QByteArray(4, '\0'));
    }
    QCOMPARE(reply.toHex(), want.toHex());
}

void Test_Sim_Usb::broken_frames_get_no_reply()
{
    Usb_Frame_Client client;
    QVERIFY(client.connect_to(sim.usb_path()));
    const int before = settled_log_size(sim);
    QVERIFY(client.send(hex("070400000011")));   // length byte 7, six bytes
    QVERIFY(client.send(hex("01")));
    // Neither the short frame nor the lone byte may draw any reply.
    QCOMPARE(client.receive(300), QByteArray());
    // the connection still serves the next good frame
    QCOMPARE(client.exchange(hex("060400010001")), hex("0504020264"));
    // Three new lines: two bad_frame notes, one per broken piece, then the answered good read.
    QTRY_COMPARE(sim.log().size(), before + 3);
    const auto log = sim.log();
    QCOMPARE(log[before].note, QStringLiteral("bad_frame"));
    QVERIFY(!log[before].answered);
    QCOMPARE(log[before + 1].note, QStringLiteral("bad_frame"));
}

void Test_Sim_Usb::settings_session_commits_with_the_right_password()
{
    Usb_Frame_Client client;
    QVERIFY(client.connect_to(sim.usb_path()));
    // 100 registers from 0x5000, kept as the reference that staged writes must leave unchanged
    // until the close.
    const QByteArray before = client.exchange(hex("060350000064"));
    QCOMPARE(before.size(), 203);

    const QByteArray open = client.exchange(hex("060340000002"));   // open_write
    // Past its 3-byte header the answer carries four bytes, open.mid(3, 4), that the closing write
    // must send back.
    QCOMPARE(open.size(), 7);
    QCOMPARE(open.left(3), hex("070304"));

    // two chunks: time zone 8 (register 0x3004), and the description (0x3006 to 0x300A)
    QCOMPARE(client.exchange(write_frame(0x3004, hex("0008"))), hex("061030040001"));
    QCOMPARE(client.exchange(write_frame(0x3006, QByteArray("Test plant"))), hex("061030060005"));
    QCOMPARE(client.exchange(hex("060350000064")), before);   // staged, not committed

    // Six registers at 0x4000 with byte count 12: those four bytes, the 6-byte password and 0001;
    // with the 7 leading bytes that is the 19 checked next.
    const QByteArray close = QByteArray::fromHex("1310400000060C") + open.mid(3, 4)
        + QByteArray("T3st01") + hex("0001");
    QCOMPARE(close.size(), 19);
    QCOMPARE(client.exchange(close), hex("061040000006"));

    QByteArray after = client.exchange(hex("060350000064"));
    // Register n of the 0x5000 read sits at offset 3 + 2n, so the time zone written at 0x3004
    // shows at 0x5007 and the description written at 0x3006 starts at 0x5009.
    QCOMPARE(get16(after, 3 + 2 * 7), 8);                     // 0x5007: time zone
    QCOMPARE(after.mid(3 + 2 * 9, 10), QByteArray("Test plant"));   // 0x5009: description
    // nothing else moved
    after.replace(3 + 2 * 7, 2, before.mid(3 + 2 * 7, 2));
    after.replace(3 + 2 * 9, 10, before.mid(3 + 2 * 9, 10));
    QCOMPARE(after, before);
    // The fourth space-separated field of the status line counts commits.
    QCOMPARE(sim.control(QStringLiteral("status")).section(QLatin1Char(' '), 3, 3),
             QStringLiteral("commits=1"));

    // put the scenario back for the other tests
    const QByteArray reopen = client.exchange(hex("060340000002"));
    QCOMPARE(client.exchange(write_frame(0x3004, before.mid(3 + 2 * 7, 2))), hex("061030040001"));
    QCOMPARE(client.exchange(write_frame(0x3006, before.mid(3 + 2 * 9, 10))), hex("061030060005"));
    QCOMPARE(client.exchange(hex("1310400000060C") + reopen.mid(3, 4) + QByteArray("T3st01") + hex("0001")),
             hex("061040000006"));
    QCOMPARE(client.exchange(hex("060350000064")), before);
}

void Test_Sim_Usb::settings_session_refused_with_a_wrong_password()
{
    Usb_Frame_Client client;
    QVERIFY(client.connect_to(sim.usb_path()));
    const QByteArray before = client.exchange(hex("060350000064"));
    const QByteArray open = client.exchange(hex("060340000002"));
    QCOMPARE(open.size(), 7);
    QCOMPARE(client.exchange(write_frame(0x3004, hex("0010"))), hex("061030040001"));
    const QByteArray close = hex("1310400000060C") + open.mid(3, 4) + QByteArray("T3st00") + hex("0001");
    // The wrong-password close gets the 3-byte reply 039004 instead of the 6-byte echo; its last
    // byte, 4, matches the exception:4 note checked below.
    QCOMPARE(client.exchange(close), hex("039004"));
    QCOMPARE(client.exchange(hex("060350000064")), before);
    // Waiting until the read after the close is logged makes the close the second-last line.
    QTRY_COMPARE(sim.log().last().function, 3);
    const auto log = sim.log();
    QCOMPARE(log[log.size() - 2].note, QStringLiteral("exception:4"));
}

void Test_Sim_Usb::guarded_groups_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("reply");
    const QByteArray pass = QByteArray("T3st01");
    // The wrong password differs from the right one only in the case of its first letter.
    const QByteArray wrong = QByteArray("t3st01");
    // set_date_time: 5 registers at 0x4100, password then the time high byte first
    QTest::newRow("set_date_time") << hex("1110410000050A") + pass + hex("6543A100") << hex("061041000005");
    QTest::newRow("set_date_time, wrong password") << hex("1110410000050A") + wrong + hex("6543A100") << hex("039004");
    QTest::newRow("ab_work 5") << hex("0F104200000408") + pass + hex("0005") << hex("061042000004");
    QTest::newRow("ab_work, wrong password") << hex("0F104200000408") + wrong + hex("0001") << hex("039004");
    QTest::newRow("contactors_hand_change 3") << hex("0F104700000408") + pass + hex("0003") << hex("061047000004");
    QTest::newRow("contactors_hand_change, wrong password") << hex("0F104700000408") + wrong + hex("0003") << hex("039004");
}

void Test_Sim_Usb::guarded_groups()
{
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, reply);
    Usb_Frame_Client client;
    QVERIFY(client.connect_to(sim.usb_path()));
    // the status without the running clock
    auto state = [this] {
        // Removing field 1 lets the remaining fields compare as whole strings before and after.
        QStringList fields = sim.control(QStringLiteral("status")).split(QLatin1Char(' '));
        fields.removeAt(1);
        return fields.join(QLatin1Char(' '));
    };
    const QString before = state();
    QCOMPARE(client.exchange(frame), reply);
    const QString status = state();
    // An accepted write gets the 6-byte echo of start and count; a refusal gets 3 bytes, and the
    // status must not change.
    const bool accepted = reply.size() == 6;
    if (!accepted)
        QCOMPARE(status, before);
    // frame[3] is the high byte of the start register (0x41, 0x42 or 0x47), which picks the status
    // field to check.
    switch (quint8(frame[3])) {
    case 0x41:
        if (accepted) {
            const QByteArray clock = client.exchange(hex("060400050002"));
            const quint32 now = quint32(get16(clock, 3) << 16) | quint32(get16(clock, 5));
            // The difference is unsigned, so a clock behind the written value wraps to a huge
            // number and fails too: the clock must be 0 to 4 seconds past it.
            QVERIFY(now - 0x6543A100u < 5);
            QVERIFY(status.contains(QLatin1String("clock_sets=1")));
            // Sets the simulator's clock back over the control socket for the tests that run
            // later.
            sim.control(QStringLiteral("clock 1741944400"));
        }
        break;
    case 0x42:
        // The right-password row writes 5; the wrong-password row writes 1, and a refused write
        // must not change the status.
        QVERIFY(!accepted || status.contains(QLatin1String("battery_command=5")));
        break;
    case 0x47:
        QVERIFY(!accepted || status.contains(QLatin1String("contactor_mask=3")));
        break;
    }
}

void Test_Sim_Usb::clients_side_by_side()
{
    // Both requests go out before either reply is read, and b is read first, so each reply has to
    // come back on its own connection.
    Usb_Frame_Client a;
    Usb_Frame_Client b;
    QVERIFY(a.connect_to(sim.usb_path()));
    QVERIFY(b.connect_to(sim.usb_path()));
    QVERIFY(a.send(hex("060400010001")));
    QVERIFY(b.send(hex("060400080001")));
    QCOMPARE(b.receive(), hex("0504020C45"));   // newest event 3141
    QCOMPARE(a.receive(), hex("0504020264"));   // protocol 612
}

QTEST_GUILESS_MAIN(Test_Sim_Usb)
#include "test_sim_usb.moc"
