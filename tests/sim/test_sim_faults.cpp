// krd7-sim's fault switches: set at start and through the control socket while it runs,
// over both links; the request log; the clean stop.

#include "support/Sim_Process.h"
#include "tests/sim/Tcp_Frame_Client.h"
#include "tests/sim/Usb_Frame_Client.h"

#include <QElapsedTimer>
#include <QFile>
#include <QModbusTcpClient>
#include <QSignalSpy>
#include <QTest>

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Each USB frame is a length byte that counts itself, then the PDU: here 06, function 4, start
// 0x0000 and 0x0011 (17) registers, which makes six bytes.
const QByteArray read_general = QByteArray::fromHex("060400000011");   // read 6 4 0 17
const QByteArray read_version = QByteArray::fromHex("060400010001");   // read 6 4 1 1

// Builds a guarded write frame: the hex head, the six password bytes, then the hex value. The
// head's length byte must already count those eight extra bytes, as 0x0F does for a 14-byte PDU.
QByteArray guarded(const char *head, const char *value)
{
    return QByteArray::fromHex(head) + QByteArray("T3st01") + QByteArray::fromHex(value);
}

} // namespace

class Test_Sim_Faults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void fault_set_at_start();
    void usb_faults_data();
    void usb_faults();
    void slow_reply_holds_back_the_next();
    void lost_chunk_mid_write();
    void tcp_faults_data();
    void tcp_faults();
    void tcp_frames_data();
    void tcp_frames();
    void nothing_after_disconnect();
    void stops_cleanly_on_sigterm();
    void reset_gives_the_scenario_back();

private:
    // One simulator serves every slot after the first two. Faults it carries are cleared after
    // each slot, so a rule never leaks into the next row.
    Sim_Process sim;
};

void Test_Sim_Faults::initTestCase()
{
    QVERIFY2(sim.start(), qPrintable(sim.error()));
}

void Test_Sim_Faults::cleanupTestCase()
{
    sim.stop();
}

void Test_Sim_Faults::cleanup()
{
    // This is skipped once the simulator is gone, since the control socket could not answer.
    if (sim.running())
        QVERIFY(sim.clear_faults());
}

void Test_Sim_Faults::fault_set_at_start()
{
    // This is a separate process, so start-up rules don't touch the shared simulator. Its log also
    // starts empty, which lets the indexes below be absolute.
    Sim_Process other;
    // A rule reads as link, function, address or *, action, then an optional count. The trailing 1
    // limits the silent rule to a single hit.
    QVERIFY2(other.start({QStringLiteral("usb 4 0x0001 silent 1"), QStringLiteral("any 3 * exception:6")}),
             qPrintable(other.error()));
    QCOMPARE(other.control(QStringLiteral("faults")),
             QStringLiteral("ok usb 4 0x0001 silent 1; any 3 * exception:6"));
    Usb_Frame_Client client;
    QVERIFY(client.connect_to(other.usb_path()));
    // The 400 ms wait is all a silent rule costs. The read still goes into the log as unanswered.
    QCOMPARE(client.exchange(read_version, 400), QByteArray());       // lost once
    QCOMPARE(client.exchange(read_version), hex("0504020264"));       // then answered
    // A read of holding register 0x5000 draws the exception frame: length 3, function 0x83 (3 with
    // its top bit set) and code 6.
    QCOMPARE(client.exchange(hex("060350000001")), hex("038306"));
    QTRY_COMPARE(other.log().size(), 3);
    const auto log = other.log();
    QVERIFY(!log[0].answered);
    QCOMPARE(log[0].note, QStringLiteral("fault:silent"));
    QVERIFY(log[1].answered);
    // The note names the fault that fired and then the exception that resulted.
    QCOMPARE(log[2].note, QStringLiteral("fault:exception:6 exception:6"));
    QVERIFY(other.stop());
}

void Test_Sim_Faults::usb_faults_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QByteArray>("frame");
    // An empty reply also picks the short 500 ms receive wait in usb_faults.
    QTest::addColumn<QByteArray>("reply");    // expected reply; empty: none
    QTest::addColumn<int>("min_delay_ms");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("hits");
    QTest::newRow("silent") << "usb 4 0x0000 silent" << read_general << QByteArray() << 0 << false << true;
    QTest::newRow("silent on any link") << "any 4 * silent" << read_general << QByteArray() << 0 << false << true;
    // The rule is limited to tcp, so the USB read goes through. hits is false because the note
    // then has no fault: prefix.
    QTest::newRow("silent on tcp only") << "tcp 4 * silent" << read_version << hex("0504020264") << 0 << false << false;
    // The rule's address 0x0100 doesn't match the read at 0x0001, so it never fires.
    QTest::newRow("other address") << "usb 4 0x0100 silent" << read_version << hex("0504020264") << 0 << false << false;
    QTest::newRow("slow") << "usb 4 0x0001 slow:600" << read_version << hex("0504020264") << 600 << false << true;
    QTest::newRow("exception") << "usb 4 0x0001 exception:6" << read_version << hex("038406") << 0 << false << true;
    // The echo comes back with the address moved by one, 0x4201 in place of 0x4200, and with the
    // count of 4 kept.
    QTest::newRow("wrong echo of a write") << "usb 16 0x4200 wrong_echo" << guarded("0F104200000408", "0001")
                                           << hex("061042010004") << 0 << false << true;
    // The read asks for two registers, but the reply carries a byte count of 2, which is only one
    // register.
    QTest::newRow("wrong echo of a read") << "usb 4 0x0001 wrong_echo" << hex("060400010002")
                                          << hex("0504020264") << 0 << false << true;
    // a reply cut short keeps the length byte of the whole frame
    QTest::newRow("short, half") << "usb 4 0x0001 short" << hex("060400010002") << hex("07040402") << 0 << false << true;
    // This is a file record read (function 0x14) of file 0x0002. short:1 leaves only the function
    // byte after the original length byte 0x11.
    QTest::newRow("short, 1 byte") << "usb 20 2 short:1" << hex("0A14070600020C450006") << hex("1114") << 0 << false << true;
    // cut after its header: the length byte of the whole frame alone
    QTest::newRow("header only") << "usb 4 0x0001 header_only" << read_version << hex("05") << 0 << false << true;
    QTest::newRow("close") << "usb 16 * close" << guarded("0F104200000408", "0001") << QByteArray() << 0 << true << true;
}

void Test_Sim_Faults::usb_faults()
{
    QFETCH(QString, rule);
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, reply);
    QFETCH(int, min_delay_ms);
    QFETCH(bool, closes);
    QFETCH(bool, hits);
    Usb_Frame_Client client;
    QVERIFY(client.connect_to(sim.usb_path()));
    // The count is taken after connecting, so earlier rows' entries don't matter. Each exchange
    // below must add exactly one entry.
    const int logged = sim.log().size();
    // This checks that the previous row's fault was really cleared, so a failure here points at
    // cleanup, not at this row's rule.
    QCOMPARE(client.exchange(read_version), hex("0504020264"));   // healthy before
    QTRY_COMPARE(sim.log().size(), logged + 1);

    // The rule is set while the client is still connected, which shows that faults take effect
    // mid-run.
    QCOMPARE(sim.control(QStringLiteral("fault ") + rule), QStringLiteral("ok"));
    QElapsedTimer timer;
    timer.start();
    QVERIFY(client.send(frame));
    bool closed = false;
    // The wait is 500 ms when no reply is expected and 3000 ms otherwise. A slow reply of 600 ms
    // still fits inside that.
    const QByteArray got = client.receive(reply.isEmpty() ? 500 : 3000, &closed);
    QCOMPARE(got.toHex(), reply.toHex());
    // This is only a lower bound. The slow row checks that the delay happened, not that it stayed
    // short.
    QVERIFY(timer.elapsed() >= min_delay_ms);
    QCOMPARE(closed, closes);

    // the log line follows the reply
    QTRY_COMPARE(sim.log().size(), logged + 2);
    // The entry counts as answered exactly when some bytes came back, cut frames included.
    QCOMPARE(sim.log().last().answered, !reply.isEmpty());
    QCOMPARE(sim.log().last().note.startsWith(QLatin1String("fault:")), hits);

    // cleared mid-run: answered as before, on a new connection when the old one was closed
    QVERIFY(sim.clear_faults());
    // After a close fault the old socket is dead, so the healthy read needs a fresh connection.
    if (closes)
        QVERIFY(client.connect_to(sim.usb_path()));
    QCOMPARE(client.exchange(read_version), hex("0504020264"));
}

void Test_Sim_Faults::slow_reply_holds_back_the_next()
{
    Usb_Frame_Client client;
    QVERIFY(client.connect_to(sim.usb_path()));
    // The trailing 1 lets the slow rule fire once. The faults listing is therefore empty
    // afterwards.
    QVERIFY(sim.fault(QStringLiteral("usb 4 0x0001 slow:500 1")));
    QElapsedTimer timer;
    timer.start();
    QVERIFY(client.send(read_version));
    // This is sent before the first reply arrives, so it queues behind the delayed read rather
    // than overtaking it.
    QVERIFY(client.send(hex("060400080001")));
    QCOMPARE(client.receive(), hex("0504020264"));
    QVERIFY(timer.elapsed() >= 500);
    QCOMPARE(client.receive(), hex("0504020C45"));   // answered in order, after the slow one
    // A bare ok lists no rules: the single-use rule has gone.
    QCOMPARE(sim.control(QStringLiteral("faults")), QStringLiteral("ok"));   // used up
}

void Test_Sim_Faults::lost_chunk_mid_write()
{
    // a chunk lost in the middle of a settings write: the close still commits, without it
    Usb_Frame_Client client;
    QVERIFY(client.connect_to(sim.usb_path()));
    // This reads two holding registers at 0x4000, which opens the write. The reply is length,
    // function, byte count and four data bytes. Those four bytes, mid(3, 4), go back in the commit
    // frame.
    const QByteArray open = client.exchange(hex("060340000002"));
    QCOMPARE(open.size(), 7);
    // The settings write is echoed, length 6, function 16, address 0x3004 and count 1, before
    // anything is committed.
    QCOMPARE(client.exchange(hex("091030040001020008")), hex("061030040001"));   // time zone 8
    // The range 0x3000-0x3370 covers the second settings write but not the commit at 0x4000.
    QVERIFY(sim.fault(QStringLiteral("usb 16 0x3000-0x3370 silent")));
    QCOMPARE(client.exchange(hex("091032490001020007"), 400), QByteArray());    // dry contacts 7
    QVERIFY(sim.clear_faults());
    // The commit frame's length byte is 0x13 = 19, which counts 1 + 1 + 2 + 2 + 1 + 12 data bytes.
    // Those are the four opened bytes, the password and 0x0001.
    QCOMPARE(client.exchange(hex("1310400000060C") + open.mid(3, 4) + QByteArray("T3st01") + hex("0001")),
             hex("061040000006"));
    // The time zone of 8 sent before the lost chunk reads back as committed.
    QCOMPARE(client.exchange(hex("060350070001")), hex("0503020008"));
    QCOMPARE(client.exchange(hex("0603524C0001")), hex("0503020004"));   // unchanged: 4
    // restore the scenario's time zone
    const QByteArray again = client.exchange(hex("060340000002"));
    // 0x0C is 12, the value this scenario starts with, as the reset test below also expects. A
    // second open and commit is needed to make it stick.
    QCOMPARE(client.exchange(hex("09103004000102000C")), hex("061030040001"));
    QCOMPARE(client.exchange(hex("1310400000060C") + again.mid(3, 4) + QByteArray("T3st01") + hex("0001")),
             hex("061040000006"));
}

void Test_Sim_Faults::tcp_faults_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("error");        // QModbusDevice::Error
    // A negative error marks the close row, where the exact error code is not pinned down.
    QTest::addColumn<int>("values");       // values in the result when there is no error
    QTest::addColumn<int>("min_delay_ms");
    QTest::newRow("silent") << "tcp 4 0x0100 silent" << int(QModbusDevice::TimeoutError) << 0 << 0;
    // The request is for 34 input registers at 256 = 0x0100, so a slow reply still delivers all
    // 34.
    QTest::newRow("slow") << "tcp 4 0x0100 slow:400" << int(QModbusDevice::NoError) << 34 << 400;
    // A rule for any link also applies to TCP. The client then reports the exception code 4 as a
    // protocol error.
    QTest::newRow("exception") << "any 4 0x0100 exception:4" << int(QModbusDevice::ProtocolError) << 0 << 0;
    // A wrong echo drops one register: 33 of the 34 requested.
    QTest::newRow("wrong echo") << "tcp 4 0x0100 wrong_echo" << int(QModbusDevice::NoError) << 33 << 0;
    QTest::newRow("usb only") << "usb 4 0x0100 silent" << int(QModbusDevice::NoError) << 34 << 0;
    QTest::newRow("close") << "tcp 4 * close" << -1 << 0 << 0;
}

void Test_Sim_Faults::tcp_faults()
{
    QFETCH(QString, rule);
    QFETCH(int, error);
    QFETCH(int, values);
    QFETCH(int, min_delay_ms);
    QModbusTcpClient client;
    client.setConnectionParameter(QModbusDevice::NetworkAddressParameter, QStringLiteral("127.0.0.1"));
    client.setConnectionParameter(QModbusDevice::NetworkPortParameter, sim.tcp_port());
    // The one-second timeout is what turns a silent rule into TimeoutError.
    client.setTimeout(1000);
    // With no retries the request is sent once, so the log grows by exactly one entry.
    client.setNumberOfRetries(0);
    QVERIFY(client.connectDevice());
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), QModbusDevice::ConnectedState, 5000);

    QVERIFY(sim.fault(rule));
    // The count is taken after the rule is set, so only the read below is counted.
    const int logged = sim.log().size();
    QElapsedTimer timer;
    timer.start();
    QScopedPointer<QModbusReply> reply(
        client.sendReadRequest(QModbusDataUnit(QModbusDataUnit::InputRegisters, 256, 34), 0));
    QVERIFY(reply);
    QSignalSpy finished(reply.data(), &QModbusReply::finished);
    // The reply may already be finished before the spy exists, so isFinished is checked first to
    // avoid a missed signal.
    QVERIFY(reply->isFinished() || finished.wait(5000));
    if (error < 0) {
        // the connection closed under the request
        QVERIFY(reply->error() != QModbusDevice::NoError);
        QTRY_COMPARE_WITH_TIMEOUT(client.state(), QModbusDevice::UnconnectedState, 3000);
    } else {
        QCOMPARE(int(reply->error()), error);
        if (error == QModbusDevice::NoError)
            QCOMPARE(int(reply->result().valueCount()), values);
        if (error == QModbusDevice::ProtocolError)
            QCOMPARE(int(reply->rawResult().exceptionCode()), 4);
    }
    QVERIFY(timer.elapsed() >= min_delay_ms);
    QTRY_COMPARE(sim.log().size(), logged + 1);
    const auto entry = sim.log().last();
    QCOMPARE(entry.link, QStringLiteral("tcp"));
    // The entry counts as answered only if a reply frame came back. Close rows (-1) and timeouts
    // count as unanswered.
    QCOMPARE(entry.answered, error >= 0 && error != QModbusDevice::TimeoutError);
    client.disconnectDevice();
}

void Test_Sim_Faults::tcp_frames_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QByteArray>("request");   // PDU
    QTest::addColumn<QByteArray>("frame");     // the reply's bytes as they came
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("note");
    // Each expected reply starts with this transaction id 1 and protocol 0. After it comes the
    // length, which counts the unit byte and the PDU, and then unit 0.
    const QByteArray mbap = hex("00010000");
    // An empty rule sets no fault and gives the baseline. The length is 5, which is unit 00 plus
    // the four PDU bytes 04 02 02 64.
    QTest::newRow("good") << "" << hex("0400010001") << mbap + hex("000500") + hex("04020264")
                          << false << "";
    // a whole frame around the cut PDU
    QTest::newRow("short, half") << "tcp 4 0x0001 short" << hex("0400010002") << mbap + hex("000400") + hex("040402")
                                 << false << "fault:short";
    QTest::newRow("short, 1 byte") << "tcp 20 2 short:1" << hex("14070600020C450006")
                                   << mbap + hex("000200") + hex("14") << false << "fault:short:1";
    // the header announces the whole reply; nothing follows, the connection stays
    QTest::newRow("header only, read") << "tcp 4 0x0001 header_only" << hex("0400010001") << mbap + hex("000500")
                                       << false << "fault:header_only";
    // The file record reply would be 0x11 = 17 bytes long counting the unit, yet only the header
    // is sent.
    QTest::newRow("header only, file record") << "tcp 20 2 header_only" << hex("14070600020C450006")
                                              << mbap + hex("001100") << false << "fault:header_only";
    QTest::newRow("header only, guarded write")
        << "tcp 16 0x4200 header_only" << guarded("104200000408", "0001") << mbap + hex("000600") << false
        << "fault:header_only";
    QTest::newRow("wrong echo of a write") << "tcp 16 0x4200 wrong_echo" << guarded("104200000408", "0001")
                                           << mbap + hex("000600") + hex("1042010004") << false
                                           << "fault:wrong_echo";
    QTest::newRow("exception") << "tcp 3 * exception:6" << hex("0350000001") << mbap + hex("000300") + hex("8306")
                               << false << "fault:exception:6 exception:6";
    // An empty frame also means answered is false and picks the short receive wait.
    QTest::newRow("close") << "tcp 4 * close" << hex("0400010001") << QByteArray() << true << "fault:close";
    QTest::newRow("silent") << "tcp 4 * silent" << hex("0400010001") << QByteArray() << false << "fault:silent";
}

void Test_Sim_Faults::tcp_frames()
{
    QFETCH(QString, rule);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, frame);
    QFETCH(bool, closes);
    QFETCH(QString, note);
    if (!rule.isEmpty())
        QVERIFY(sim.fault(rule));
    const int logged = sim.log().size();
    Tcp_Frame_Client raw;
    QVERIFY(raw.connect_to(sim.tcp_port()));
    QVERIFY(raw.send(request));
    bool closed = false;
    // a whole frame ends the wait at once; a cut or missing one costs the wait
    QCOMPARE(raw.receive(frame.size() > Tcp_Frame_Client::header_size ? 3000 : 600, &closed).toHex(),
             frame.toHex());
    QCOMPARE(closed, closes);
    // Only the close row should leave the socket disconnected. A silent row keeps it open.
    QCOMPARE(raw.connected(), !closes);
    QTRY_COMPARE(sim.log().size(), logged + 1);
    // An exact match, so the baseline row proves that no note is written without a fault.
    QCOMPARE(sim.log().last().note, note);
    QCOMPARE(sim.log().last().answered, !frame.isEmpty());
}

void Test_Sim_Faults::nothing_after_disconnect()
{
    // a reply still held back when the client goes away is dropped and logged so
    QVERIFY(sim.fault(QStringLiteral("usb 4 0x0001 slow:400 1")));
    {
        Usb_Frame_Client client;
        QVERIFY(client.connect_to(sim.usb_path()));
        QVERIFY(client.send(read_version));
        QTest::qWait(100);
    }
    // The time is taken right after the client is destroyed at the end of the block above. Waiting
    // 600 ms then outlasts the held-back reply.
    const qint64 gone = Sim_Process::monotonic_ms();
    QTest::qWait(600);
    const auto log = sim.log();
    QVERIFY(!log.isEmpty());
    QCOMPARE(log.last().function, 4);
    QVERIFY(!log.last().answered);
    for (const auto &e : log)
        QVERIFY2(e.ms < gone, qPrintable(QString::number(e.ms)));
}

void Test_Sim_Faults::stops_cleanly_on_sigterm()
{
    Sim_Process other;
    QVERIFY2(other.start(), qPrintable(other.error()));
    QVERIFY(QFile::exists(other.usb_path()));
    QVERIFY(QFile::exists(other.control_path()));
    // The test relies on stop ending the process and removing its socket files, which the checks
    // below confirm.
    QVERIFY2(other.stop(), qPrintable(other.error()));
    QVERIFY(!QFile::exists(other.usb_path()));
    QVERIFY(!QFile::exists(other.control_path()));
    // An empty string means the control socket gave no answer within 500 ms.
    QCOMPARE(other.control(QStringLiteral("ping"), 500), QString());
    Usb_Frame_Client client;
    QVERIFY(!client.connect_to(other.usb_path()));
}

void Test_Sim_Faults::reset_gives_the_scenario_back()
{
    // a committed setting, a live value, the clock, a fault switch and the log: all as at the start
    Usb_Frame_Client client;
    QVERIFY(client.connect_to(sim.usb_path()));
    // This reads the scenario's value of input register 0x0200 and keeps it for comparison after
    // the reset.
    const QByteArray load = client.exchange(hex("060402000001"));
    // The status is taken before any change. Its fields from the third on, and its clock, are
    // compared after the reset.
    const QString status = sim.control(QStringLiteral("status"));
    const QByteArray open = client.exchange(hex("060340000002"));
    QCOMPARE(client.exchange(hex("091030040001020008")), hex("061030040001"));   // time zone 8
    QCOMPARE(client.exchange(hex("1310400000060C") + open.mid(3, 4) + QByteArray("T3st01") + hex("0001")),
             hex("061040000006"));
    QCOMPARE(client.exchange(hex("060350070001")), hex("0503020008"));
    QCOMPARE(sim.control(QStringLiteral("input 0x0200 5412")), QStringLiteral("ok"));
    // The read must differ after the input command, or the restore check at the end would prove
    // nothing.
    QVERIFY(client.exchange(hex("060402000001")) != load);
    QCOMPARE(sim.control(QStringLiteral("clock 86400")), QStringLiteral("ok"));
    QVERIFY(sim.fault(QStringLiteral("usb 3 0x5190 silent")));
    // The spaces on both sides keep this from matching a commits count such as 10 or 11.
    QVERIFY(sim.control(QStringLiteral("status")).contains(QStringLiteral(" commits=1 ")));
    QVERIFY(!sim.log().isEmpty());

    QCOMPARE(sim.control(QStringLiteral("reset")), QStringLiteral("ok"));
    QCOMPARE(sim.control(QStringLiteral("faults")), QStringLiteral("ok"));
    QVERIFY(sim.log().isEmpty());
    // the scenario's clock (it runs on: the same to the minute) and no commit
    QCOMPARE(sim.control(QStringLiteral("status")).section(QLatin1Char(' '), 2),
             status.section(QLatin1Char(' '), 2));
    // The second field's text after its first six characters is read as a number. The clock keeps
    // running, so a difference under 60 is allowed rather than equality.
    QVERIFY(qAbs(sim.control(QStringLiteral("status")).section(QLatin1Char(' '), 1, 1).mid(6).toLongLong()
                 - status.section(QLatin1Char(' '), 1, 1).mid(6).toLongLong()) < 60);
    QCOMPARE(client.exchange(hex("060350070001")), hex("050302000C"));   // the scenario's 12
    // The reset also undid the input command, so 0x0200 reads as before.
    QCOMPARE(client.exchange(hex("060402000001")), load);
    // Only the two reads after the reset are logged, because the reset emptied the log.
    QTRY_COMPARE(sim.log().size(), 2);
}

QTEST_GUILESS_MAIN(Test_Sim_Faults)
#include "test_sim_faults.moc"
