// krd7-sim over Modbus TCP, read and written by the toolkit's own Modbus TCP client.

#include "sim/Request_Handler.h"
#include "sim/Scenario_Loader.h"
#include "support/Sim_Process.h"
#include "tests/sim/Tcp_Frame_Client.h"

#include <QModbusTcpClient>
#include <QSignalSpy>
#include <QTest>

namespace {

// Tests the simulator's Modbus TCP side with Qt's own Modbus TCP client against an in-process
// model. initTestCase loads the scenario named by KRD7_SCENARIO into model and starts the
// simulator. init opens a fresh client for every test function and data row, and cleanup deletes
// the last reply and then that client. Each test sends a request through wait() and compares the
// answer with what Request_Handler computes from the model for the same PDU, or with fixed bytes.
// The last tests check the simulator's request log and connection counters through Sim_Process.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Packs each 16-bit register high byte first, as Modbus carries it, so a client result can be
// compared with the register bytes of a model reply; the value 0x1234 becomes the bytes 12 34. An
// empty unit gives an empty array.
QByteArray register_bytes(const QModbusDataUnit &unit)
{
    QByteArray b;
    for (uint i = 0; i < unit.valueCount(); ++i) {
        b.append(char(unit.value(int(i)) >> 8));
        b.append(char(unit.value(int(i)) & 0xFF));
    }
    return b;
}

} // namespace

class Test_Sim_Modbus_Tcp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void input_registers_data();
    void input_registers();
    void settings_read_image();
    void event_records();
    void battery_test_records_data();
    void battery_test_records();
    void guarded_write_data();
    void guarded_write();
    void settings_write_session();
    void requests_are_logged();
    void malformed_requests_data();
    void malformed_requests();
    void connections_are_counted();

private:
    // runs one request to its end; the reply stays valid until the next call
    QModbusReply *wait(QModbusReply *reply);
    QByteArray model_reply(const QByteArray &request);

    // One simulator process shared by every test function, started in initTestCase and stopped in
    // cleanupTestCase; nothing here resets it between tests.
    Sim_Process sim;
    // Filled once from the scenario file and never changed here; model_reply computes every
    // expected answer from it.
    Controller_Data model;
    // Created in init and deleted in cleanup, so each test function and data row gets its own
    // connection.
    QModbusTcpClient *client = nullptr;
    // Owns the reply wait() returned last; replacing it deletes the one before, and cleanup clears
    // it before the client is deleted.
    QScopedPointer<QModbusReply> last;
};

// Either failure stops the whole case with the loader's or the process's error text, since every
// test needs both the model and the running simulator.
void Test_Sim_Modbus_Tcp::initTestCase()
{
    QString error;
    QVERIFY2(Scenario_Loader::load_file(qEnvironmentVariable("KRD7_SCENARIO"), &model, &error),
             qPrintable(error));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
}

void Test_Sim_Modbus_Tcp::cleanupTestCase()
{
    QVERIFY2(sim.stop(), qPrintable(sim.error()));
}

// connectDevice only starts connecting, so QTRY_COMPARE polls up to 5 s for ConnectedState. No
// retries and a 3 s timeout make a request the simulator ignores fail as a timeout instead of
// being sent again.
void Test_Sim_Modbus_Tcp::init()
{
    client = new QModbusTcpClient;
    client->setConnectionParameter(QModbusDevice::NetworkAddressParameter, QStringLiteral("127.0.0.1"));
    client->setConnectionParameter(QModbusDevice::NetworkPortParameter, sim.tcp_port());
    client->setTimeout(3000);
    client->setNumberOfRetries(0);
    QSignalSpy state(client, &QModbusDevice::stateChanged);
    QVERIFY(client->connectDevice());
    QTRY_COMPARE_WITH_TIMEOUT(client->state(), QModbusDevice::ConnectedState, 5000);
}

void Test_Sim_Modbus_Tcp::cleanup()
{
    // The reply is deleted first, while the client it came from still exists.
    last.reset();
    client->disconnectDevice();
    delete client;
    client = nullptr;
}

// Takes ownership of reply and deletes the previous one, then waits up to 5 s for finished, longer
// than the client's 3 s timeout. A null reply comes back as null; a reply still running after the
// wait comes back unfinished, which input_registers checks with isFinished().
QModbusReply *Test_Sim_Modbus_Tcp::wait(QModbusReply *reply)
{
    last.reset(reply);
    if (reply && !reply->isFinished()) {
        QSignalSpy finished(reply, &QModbusReply::finished);
        finished.wait(5000);
    }
    return reply;
}

QByteArray Test_Sim_Modbus_Tcp::model_reply(const QByteArray &request)
{
    // The request PDU, function code first, goes through a Request_Handler over the loaded model
    // with the TCP link limits. The result is the reply PDU, also function code first, so callers
    // drop its first byte or, for register reads, the first two (function code and byte count).
    Request_Handler handler(model);
    return handler.process(request, Link_Limits::tcp());
}

void Test_Sim_Modbus_Tcp::input_registers_data()
{
    // Each row is one read request: start address and register count, both sent as written.
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    QTest::newRow("general information") << 0 << 17;
    QTest::newRow("alarms") << 256 << 34;
    QTest::newRow("load") << 512 << 56;
    QTest::newRow("battery") << 768 << 35;
    QTest::newRow("cell group 2") << 1152 << 90;
    QTest::newRow("rectifier modules, last chunk") << 2804 << 40;
    QTest::newRow("mains") << 3072 << 7;
    QTest::newRow("external ammeters") << 4608 << 8;
    QTest::newRow("BMS, last chunk") << 5764 << 77;
    QTest::newRow("rectifier modules, second block") << 5888 << 100;
}

void Test_Sim_Modbus_Tcp::input_registers()
{
    QFETCH(int, start);
    QFETCH(int, count);
    QModbusReply *reply = wait(client->sendReadRequest(
        QModbusDataUnit(QModbusDataUnit::InputRegisters, start, quint16(count)), 0));
    QVERIFY(reply && reply->isFinished());
    QCOMPARE(reply->error(), QModbusDevice::NoError);
    QCOMPARE(int(reply->result().valueCount()), count);
    QByteArray got = register_bytes(reply->result());
    // The same read as a bare PDU: function 4, the start high byte first, then the count with a
    // zero high byte, which holds because every count here is below 256. For the mains row, start
    // 3072 = 0x0C00 and count 7 give 04 0C 00 00 07.
    QByteArray request(1, char(4));
    request += QByteArray(1, char(start >> 8)) + QByteArray(1, char(start & 0xFF)) + QByteArray(1, '\0')
        + QByteArray(1, char(count));
    QByteArray want = model_reply(request).mid(2);
    if (start == 0) {
        // the clock runs: within a minute of the scenario's, compared apart
        const quint32 clock = (quint32(reply->result().value(5)) << 16) | reply->result().value(6);
        QVERIFY(clock - 1741944400u < 60);
        // Bytes 10 to 13 are registers 5 and 6, two bytes per register; they are blanked on both
        // sides so everything else is still compared exactly.
        got.replace(10, 4, QByteArray(4, '\0'));
        want.replace(10, 4, QByteArray(4, '\0'));
        QCOMPARE(reply->result().value(1), quint16(612));
    }
    QCOMPARE(got.toHex(), want.toHex());
}

void Test_Sim_Modbus_Tcp::settings_read_image()
{
    QByteArray image;
    // Starts from 0x5000 to 0x5320 in steps of 100 give nine reads. The last asks for 87
    // registers, so 8 * 100 + 87 = 887 registers, which is the 1774 bytes checked below.
    for (int start = 0x5000; start <= 0x5320; start += 100) {
        const int count = start == 0x5320 ? 87 : 100;
        QModbusReply *reply = wait(client->sendReadRequest(
            QModbusDataUnit(QModbusDataUnit::HoldingRegisters, start, quint16(count)), 0));
        QVERIFY(reply);
        QCOMPARE(reply->error(), QModbusDevice::NoError);
        image += register_bytes(reply->result());
    }
    QCOMPARE(image.size(), 1774);
    QByteArray want;
    // The expected image is the model's settings words 0 to 886, high byte first, packed the same
    // way as register_bytes.
    for (int r = 0; r < 887; ++r) {
        want.append(char(model.settings.read_word(r) >> 8));
        want.append(char(model.settings.read_word(r) & 0xFF));
    }
    QCOMPARE(image.toHex(), want.toHex());
    // spot checks against the scenario text: time zone +03:00, two battery groups
    QCOMPARE(image.mid(2 * 7, 2), hex("000C"));
    // Image offsets named in these comments sit 4 bytes past the byte positions of this read,
    // hence the - 4. settings_write_session follows the same rule: offset 948 is byte 944, which
    // is register 472.
    QCOMPARE(image.mid(938 - 4, 2), hex("0002"));
    // behind the inner read-only registers: trap server 4 at image offset 1660
    QCOMPARE(image.mid(1654 - 4, 6), hex("0102030400A5"));
    QCOMPARE(image.mid(1660 - 4, 4), hex("C0A8010B"));
    QCOMPARE(image.right(2), hex("0000"));
}

void Test_Sim_Modbus_Tcp::event_records()
{
    // one batch of the event log reader: 15 records, the newest at its end
    QByteArray data(1, char(7 * 15));
    // Each sub-request is 7 bytes, matching the byte count 7 * 15 = 105 in front: reference type
    // 06, file 0002, the record number high byte first, and a length of 6 registers. Records 3127
    // to 3141 go in one request.
    for (int i = 3127; i <= 3141; ++i)
        data += hex("060002") + QByteArray(1, char(i >> 8)) + QByteArray(1, char(i & 0xFF)) + hex("0006");
    QModbusReply *reply = wait(client->sendRawRequest(QModbusRequest(QModbusRequest::ReadFileRecord, data), 0));
    QVERIFY(reply);
    const QModbusResponse raw = reply->rawResult();
    QCOMPARE(int(raw.functionCode()), 20);
    // Per record the answer holds a length byte, the reference type and 6 registers, 1 + 1 + 12 =
    // 14 bytes; with the leading byte count that makes 1 + 15 * 14 = 211.
    QCOMPARE(raw.data().size(), 1 + 15 * 14);
    // model_reply gets the function code in front and returns one in front, so mid(1) leaves the
    // bytes after the function code on both sides.
    QCOMPARE(raw.data().toHex(), model_reply(QByteArray(1, char(20)) + data).mid(1).toHex());
    // the newest record: present, 2025-03-14 06:15:00, fact 514 (clock set)
    QCOMPARE(raw.data().right(14), hex("0D06") + hex("0000000067D3C9640002") + hex("0202"));
}

void Test_Sim_Modbus_Tcp::battery_test_records_data()
{
    QTest::addColumn<int>("file");
    QTest::addColumn<int>("record");
    QTest::addColumn<int>("length");
    QTest::newRow("standard test summary") << 17 << 112 << 14;
    QTest::newRow("control point") << 20 << 16 << 13;
    QTest::newRow("control point block") << 20 << 17 << 63;
    QTest::newRow("short test zero point") << 36 << 0 << 14;
}

void Test_Sim_Modbus_Tcp::battery_test_records()
{
    QFETCH(int, file);
    QFETCH(int, record);
    QFETCH(int, length);
    // One sub-request with byte count 7: reference type 06, file and record high byte first, then
    // the length with a zero high byte. char() keeps only the low byte, which is enough for every
    // row's values.
    const QByteArray data = hex("0706") + QByteArray(1, char(file >> 8)) + QByteArray(1, char(file))
        + QByteArray(1, char(record >> 8)) + QByteArray(1, char(record)) + QByteArray(1, '\0')
        + QByteArray(1, char(length));
    QModbusReply *reply = wait(client->sendRawRequest(QModbusRequest(QModbusRequest::ReadFileRecord, data), 0));
    QVERIFY(reply);
    const QByteArray got = reply->rawResult().data();
    // The answer holds a response byte count, the sub-response length and the reference type, then
    // length registers. For the first row, length 14, that is 3 + 28 = 31 bytes starting 1E 1D 06
    // (30, 29, 6).
    QCOMPARE(got.size(), 3 + 2 * length);
    QCOMPARE(got.left(3), QByteArray(1, char(2 + 2 * length)) + QByteArray(1, char(1 + 2 * length)) + hex("06"));
    QCOMPARE(got.toHex(), model_reply(QByteArray(1, char(20)) + data).mid(1).toHex());
}

void Test_Sim_Modbus_Tcp::guarded_write_data()
{
    // data is the function 16 payload after the function code: start address, register count, byte
    // count, then a six-character password and the value. echo is the start and count that a
    // successful write repeats.
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("echo");   // empty: refused
    // Here 4 registers carry 8 bytes, 6 of password and 2 of value. The clock row sends 5
    // registers, 10 bytes, with a 4-byte value.
    QTest::newRow("equalizing charge start") << hex("4200000408") + QByteArray("T3st01") + hex("0003") << hex("42000004");
    // Identical to the first row except for the password, so a refusal can only come from the
    // password.
    QTest::newRow("wrong password") << hex("4200000408") + QByteArray("T3st10") + hex("0003") << QByteArray();
    QTest::newRow("contactors") << hex("4700000408") + QByteArray("T3st01") + hex("0001") << hex("47000004");
    QTest::newRow("clock") << hex("410000050A") + QByteArray("T3st01") + hex("67D3F650") << hex("41000005");
}

void Test_Sim_Modbus_Tcp::guarded_write()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, echo);
    QModbusReply *reply = wait(client->sendRawRequest(
        QModbusRequest(QModbusRequest::WriteMultipleRegisters, data), 0));
    QVERIFY(reply);
    if (echo.isEmpty()) {
        // A refusal arrives as a Modbus exception with code 4, which the client reports as
        // ProtocolError.
        QCOMPARE(reply->error(), QModbusDevice::ProtocolError);
        QVERIFY(reply->rawResult().isException());
        QCOMPARE(int(reply->rawResult().exceptionCode()), 4);
    } else {
        QCOMPARE(reply->error(), QModbusDevice::NoError);
        QCOMPARE(reply->rawResult().data(), echo);
    }
}

void Test_Sim_Modbus_Tcp::settings_write_session()
{
    // open
    QModbusReply *reply = wait(client->sendReadRequest(
        QModbusDataUnit(QModbusDataUnit::HoldingRegisters, 0x4000, 2), 0));
    QVERIFY(reply);
    QCOMPARE(reply->error(), QModbusDevice::NoError);
    // The two registers at 0x4000 give 4 key bytes, which are sent back when the session closes.
    const QByteArray key = register_bytes(reply->result());
    // a chunk: the float voltage (record offset 942, write register 0x31D5) to 54.50 V
    reply = wait(client->sendRawRequest(
        QModbusRequest(QModbusRequest::WriteMultipleRegisters, hex("31D5000102154A")), 0));
    // The chunk writes 1 register with 2 bytes, 0x154A = 5450, hundredths of a volt for 54.50 V;
    // the echo is the address and count.
    QCOMPARE(reply->rawResult().data(), hex("31D50001"));
    // close with the password
    reply = wait(client->sendRawRequest(QModbusRequest(QModbusRequest::WriteMultipleRegisters,
                                                       hex("400000060C") + key + QByteArray("T3st01") + hex("0001")),
                                        0));
    // The close writes 6 registers, 12 bytes: the 4 key bytes, the 6-character password and a
    // final word.
    QCOMPARE(reply->rawResult().data(), hex("40000006"));
    // the read image shows it at image offset 948: register 0x5000 + 472
    reply = wait(client->sendReadRequest(QModbusDataUnit(QModbusDataUnit::HoldingRegisters, 0x5000 + 472, 1), 0));
    // Register 0x5000 + 472 is byte 944 of the image, offset 948 less 4, and must hold the 5450
    // written above. This test runs after settings_read_image, whose comparison with the unchanged
    // model this write would break at that register.
    QCOMPARE(reply->result().value(0), quint16(5450));
}

void Test_Sim_Modbus_Tcp::requests_are_logged()
{
    // Log timestamps come from this same clock, so the entry must fall between the moment of
    // sending and now.
    const qint64 before = Sim_Process::monotonic_ms();
    QModbusReply *reply = wait(client->sendReadRequest(QModbusDataUnit(QModbusDataUnit::InputRegisters, 3072, 7), 0));
    QCOMPARE(reply->error(), QModbusDevice::NoError);
    // Polls until the log's newest entry is this read, since the log is fetched from the simulator
    // and can trail the reply.
    QTRY_COMPARE(sim.log().last().address, 3072);
    const auto entry = sim.log().last();
    QCOMPARE(entry.link, QStringLiteral("tcp"));
    QCOMPARE(entry.function, 4);
    QCOMPARE(entry.address, 3072);
    QCOMPARE(entry.count, 7);
    QVERIFY(entry.answered);
    QVERIFY(entry.ms >= before && entry.ms <= Sim_Process::monotonic_ms());
    // Every entry so far came over TCP; no test in this case uses the USB link.
    for (const auto &e : sim.log())
        QCOMPARE(e.link, QStringLiteral("tcp"));
}

void Test_Sim_Modbus_Tcp::malformed_requests_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    // Function 4 at address 1 for one register gets a normal reply: the function code, byte count
    // 2 and one register.
    QTest::newRow("function 4") << hex("0400010001") << hex("04020264");
    // Unknown functions get exception code 1 with the request's function code unchanged; 0x84 is
    // the exception form of 4.
    QTest::newRow("function 0x84: unknown") << hex("8400010001") << hex("8401");
    // One trailing byte gets exception code 3 with 0x80 added to the function code: 04 gives 84,
    // 03 gives 83, 10 gives 90 and 14 gives 94.
    QTest::newRow("function 4, a byte over") << hex("040001000100") << hex("8403");
    QTest::newRow("function 3, a byte over") << hex("03500000010A") << hex("8303");
    QTest::newRow("function 16, a byte over") << hex("10300400010200080000") << hex("9003");
    QTest::newRow("function 20, a byte over") << hex("1407060002000000060A") << hex("9403");
    // 0x94, the exception form of 20, sent as a request is refused with code 1, like 0x84.
    QTest::newRow("function 0x94: unknown") << hex("940706000200000006") << hex("9401");
}

void Test_Sim_Modbus_Tcp::malformed_requests()
{
    // sent as they are: the toolkit's client would neither send the exception bit nor a byte over
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    // A raw connection of its own, apart from the Qt client; the answer from exchange must equal
    // the reply PDU exactly.
    Tcp_Frame_Client raw;
    QVERIFY(raw.connect_to(sim.tcp_port()));
    QCOMPARE(raw.exchange(request).toHex(), reply.toHex());
    // quint8 keeps function codes such as 0x84 positive before they are compared with the log's
    // int.
    QTRY_COMPARE(sim.log().last().function, int(quint8(request[0])));
    QVERIFY(sim.log().last().answered);
    // A two-byte reply is an exception, and the log note carries its code: 8403 gives exception:3.
    if (reply.size() == 2)
        QCOMPARE(sim.log().last().note, QStringLiteral("exception:%1").arg(int(reply[1])));
}

void Test_Sim_Modbus_Tcp::connections_are_counted()
{
    // the client of init() is connected
    QTRY_COMPARE(sim.control(QStringLiteral("connections")).section(' ', 3, 3), QStringLiteral("tcp_open=1"));
    const int accepted = sim.control(QStringLiteral("connections")).section("tcp_accepted=", 1).toInt();
    {
        // Closed when this block ends, so the open count falls back to 1 while the accepted total
        // stays one higher.
        Tcp_Frame_Client raw;
        QVERIFY(raw.connect_to(sim.tcp_port()));
        QTRY_COMPARE(sim.control(QStringLiteral("connections")).section(' ', 3, 3), QStringLiteral("tcp_open=2"));
    }
    QTRY_COMPARE(sim.control(QStringLiteral("connections")).section(' ', 3, 3), QStringLiteral("tcp_open=1"));
    QCOMPARE(sim.control(QStringLiteral("connections")).section("tcp_accepted=", 1).toInt(), accepted + 1);
    // No test in this case opens the USB link.
    QCOMPARE(sim.control(QStringLiteral("connections")).section(' ', 1, 1), QStringLiteral("usb_open=0"));
}

QTEST_GUILESS_MAIN(Test_Sim_Modbus_Tcp)
#include "test_sim_modbus_tcp.moc"
