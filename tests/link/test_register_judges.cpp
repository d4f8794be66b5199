// Every rule for a register reply in tables: one table of Modbus PDUs runs through the PDU judge,
// framed as dravex prints it through the USB judge, and as Qt's Modbus TCP client hands it over
// through the Modbus TCP judge; dravex's own framing has a table of its own. The requests' PDUs and dravex command lines are checked against their layouts.

#include "link/Dravex_Command_Line.h"
#include "link/Modbus_Pdu_Judge.h"
#include "link/Usb_Reply_Judge.h"
#include "modbus/Modbus_Tcp_Judge.h"

#include <QtTest>

namespace {

using Outcome = Register_Verdict::Outcome;

QByteArray hex(const char *text)
{
    // Test data is written as hex text so every byte of a PDU can be read in place.
    return QByteArray::fromHex(text);
}

// a good read reply PDU: function, byte count, the registers 1, 2, 3...
QByteArray read_pdu(int function, int count)
{
    // For function 4 and count 2 this builds 04 04 00 01 00 02. The byte count is 2*count stored
    // in one char.
    QByteArray r;
    r.append(char(function)).append(char(2 * count));
    for (int i = 1; i <= count; ++i)
        r.append(char(i >> 8)).append(char(i & 0xFF));
    return r;
}

// the PDU as dravex prints it: a length byte counting the whole frame first
QByteArray framed(const QByteArray &pdu)
{
    // For the PDU 84 02 this gives 03 84 02, the length counting itself. The mask keeps only the
    // low 8 bits, so a frame longer than 255 bytes would wrap.
    return char((pdu.size() + 1) & 0xFF) + pdu;
}

// The outcomes are stored as ints so they fit a plain int test column, and each verdict is cast to
// int before it is compared.
const int G = int(Outcome::Good), R = int(Outcome::Refused), M = int(Outcome::Malformed),
          L = int(Outcome::Lost);

} // namespace

// QTest::addColumn and QFETCH accept Register_Request only once it is declared as a metatype.
Q_DECLARE_METATYPE(Register_Request)

class Test_Register_Judges : public QObject
{
    Q_OBJECT

private slots:
    void pdu_rows_data();
    void pdu_rows();
    void usb_framing_data();
    void usb_framing();
    void register_values();
    void guarded_writes_carry_their_layout();
    void dravex_command_lines();
};

void Test_Register_Judges::pdu_rows_data()
{
    QTest::addColumn<Register_Request>("request");
    QTest::addColumn<QByteArray>("pdu");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QByteArray>("data");

    // On a good read the expected data is the PDU from index 2 onward: the register bytes without
    // the function and byte count.
    const Register_Request heartbeat = Register_Request::read(4, 0, 17);
    const Register_Request chunk = Register_Request::read(3, 0x5000, 100);
    const Register_Request version = Register_Request::read(4, 1, 1);
    const QByteArray good17 = read_pdu(4, 17);

    QTest::newRow("read: whole reply") << heartbeat << good17 << G << good17.mid(2);
    QTest::newRow("read: 100 registers") << chunk << read_pdu(3, 100) << G << read_pdu(3, 100).mid(2);
    // Function 4, byte count 2, then one register 0x01f5, which is 501.
    QTest::newRow("read: version 501") << version << hex("040201f5") << G << hex("01f5");
    QTest::newRow("read: 87 registers") << Register_Request::read(3, 0x5320, 87) << read_pdu(3, 87)
                                        << G << read_pdu(3, 87).mid(2);
    QTest::newRow("read: one byte short") << heartbeat << good17.left(good17.size() - 1) << M
                                          << QByteArray();
    QTest::newRow("read: one byte over") << heartbeat << good17 + '\x01' << M << QByteArray();
    QTest::newRow("read: reply for another count") << heartbeat << read_pdu(4, 16) << M
                                                   << QByteArray();
    QTest::newRow("read: wrong function") << heartbeat << read_pdu(3, 17) << M << QByteArray();
    // The byte count becomes 0x20 (32), while 17 registers need 34.
    QTest::newRow("read: wrong byte count") << heartbeat << QByteArray(good17).replace(1, 1, "\x20")
                                            << M << QByteArray();
    // 0x84 is function 4 with the high bit set, and code 2 is a refusal. The same code under 0x83
    // belongs to another function and is malformed, and code 0 counts as malformed rather than
    // refused.
    QTest::newRow("read: exception") << heartbeat << hex("8402") << R << QByteArray();
    QTest::newRow("read: exception of another function") << heartbeat << hex("8302") << M
                                                         << QByteArray();
    QTest::newRow("read: exception code 0 is no refusal") << heartbeat << hex("8400") << M
                                                          << QByteArray();

    // file records: 20, the data length, then per record its length, type 6 and the registers
    const Register_Request events = Register_Request::eventlog({100, 101});
    // 0x14 is the function, 0x1c (28) the data length: two sub-responses of 14 bytes, each a
    // length 0x0d (13, counting the type byte), type 06 and 12 data bytes.
    QByteArray two_events = hex("141c");
    two_events += hex("0d06") + QByteArray(12, '\x11') + hex("0d06") + QByteArray(12, '\x22');
    QTest::newRow("file: two records") << events << two_events << G
                                       << QByteArray(12, '\x11') + QByteArray(12, '\x22');
    QTest::newRow("file: second record of another type")
        << events << QByteArray(two_events).replace(16, 1, "\x05") << M << QByteArray();
    QTest::newRow("file: wrong sub-response length")
        << events << QByteArray(two_events).replace(2, 1, "\x0c") << M << QByteArray();
    QTest::newRow("file: one record for two") << events << hex("140e0d06") + QByteArray(12, '\x11')
                                              << M << QByteArray();
    QTest::newRow("file: wrong data length")
        << events << QByteArray(two_events).replace(1, 1, "\x1b") << M << QByteArray();
    QTest::newRow("file: refused") << events << hex("9402") << R << QByteArray();
    QTest::newRow("file: point record")
        << Register_Request::point_one(16, 5) << hex("141e1d06") + QByteArray(28, '\x07') << G
        << QByteArray(28, '\x07');
    QTest::newRow("file: control-point block")
        << Register_Request::tests(32, 1) << hex("14807f06") + QByteArray(126, '\x09') << G
        << QByteArray(126, '\x09');
    QTest::newRow("file: a point record where a block was asked")
        << Register_Request::tests(32, 1) << hex("141e1d06") + QByteArray(28, '\x07') << M
        << QByteArray();
    QTest::newRow("file: 13-register point record")
        << Register_Request::file_records(16, 13, {5}) << hex("141c1b06") + QByteArray(26, '\x05')
        << G << QByteArray(26, '\x05');

    const Register_Request open = Register_Request::open_write();
    // Function 3 and byte count 4, then the four key bytes, which are also the verdict's data.
    QTest::newRow("open: key") << open << hex("030412345678") << G << hex("12345678");
    QTest::newRow("open: wrong byte count") << open << hex("030212345678") << M << QByteArray();
    QTest::newRow("open: refused") << open << hex("8304") << R << QByteArray();

    const Register_Request write = Register_Request::write(0x3004, QVector<quint16>(100, 7));
    // A good write echo repeats the function 0x10, start 0x3004 and count 0x64 (100) and carries
    // no data. Any other start or count is malformed.
    QTest::newRow("write: echo") << write << hex("1030040064") << G << QByteArray();
    QTest::newRow("write: echo of another start") << write << hex("1030050064") << M << QByteArray();
    QTest::newRow("write: echo of another count") << write << hex("1030040063") << M << QByteArray();
    QTest::newRow("write: refused") << write << hex("9003") << R << QByteArray();

    const Register_Request close =
        Register_Request::close_write(hex("12345678"), QStringLiteral("T3st01"));
    // Each guarded write echoes its own start: 0x4000 with count 6 for close, 0x4100 with 5 for
    // the clock, 0x4200 with 4 for ab_work, 0x4700 with 4 for contactors. An echo carrying another
    // group's start is malformed.
    QTest::newRow("close: accepted") << close << hex("1040000006") << G << QByteArray();
    QTest::newRow("close: refused") << close << hex("9004") << R << QByteArray();
    QTest::newRow("close: exception code 0 is no refusal") << close << hex("9000") << M
                                                           << QByteArray();
    const Register_Request clock = Register_Request::set_date_time(QStringLiteral("T3st01"), 0x65E6DF10u);
    QTest::newRow("clock: accepted") << clock << hex("1041000005") << G << QByteArray();
    QTest::newRow("clock: echo of the close") << clock << hex("1040000006") << M << QByteArray();
    const Register_Request ab = Register_Request::ab_work(QStringLiteral("T3st01"), 5);
    QTest::newRow("ab_work: accepted") << ab << hex("1042000004") << G << QByteArray();
    QTest::newRow("ab_work: refused") << ab << hex("9004") << R << QByteArray();
    const Register_Request hand = Register_Request::contactors_hand_change(QStringLiteral("T3st01"), 3);
    QTest::newRow("contactors: accepted") << hand << hex("1047000004") << G << QByteArray();
    QTest::newRow("contactors: echo of ab_work") << hand << hex("1042000004") << M << QByteArray();
}

void Test_Register_Judges::pdu_rows()
{
    QFETCH(Register_Request, request);
    QFETCH(QByteArray, pdu);
    QFETCH(int, outcome);
    QFETCH(QByteArray, data);
    // The same row must give the same outcome and data from all three judges: the bare PDU, the
    // framed USB reply and the Modbus TCP view.
    const Register_Verdict direct = Modbus_Pdu_Judge::judge(request, pdu);
    QCOMPARE(int(direct.outcome), outcome);
    QCOMPARE(direct.data, data);
    const Register_Verdict usb = Usb_Reply_Judge::judge(request, framed(pdu));
    QCOMPARE(int(usb.outcome), outcome);
    QCOMPARE(usb.data, data);
    // as Qt's Modbus TCP client hands it over: a Read File Record always flagged as an error
    const Register_Verdict tcp = Modbus_Tcp_Judge::judge(
        request,
        request.kind == Register_Request::Kind::File_Read ? QModbusDevice::UnknownError
                                                          : QModbusDevice::NoError,
        pdu);
    QCOMPARE(int(tcp.outcome), outcome);
    QCOMPARE(tcp.data, data);
}

void Test_Register_Judges::usb_framing_data()
{
    QTest::addColumn<Register_Request>("request");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("outcome");

    const Register_Request heartbeat = Register_Request::read(4, 0, 17);
    const QByteArray good17 = framed(read_pdu(4, 17));
    // A good frame of 17 registers is 36 PDU bytes plus the length byte, so its length byte is
    // 0x25. 0x24 contradicts the frame.
    QTest::newRow("wrong length byte") << heartbeat << QByteArray(good17).replace(0, 1, "\x24") << M;
    QTest::newRow("cut short") << heartbeat << good17.left(20) << M;
    QTest::newRow("exception, the rest of the buffer after it")
        << heartbeat << hex("038402") + QByteArray(34, '\0') << R;
    QTest::newRow("refused write, zeros after it")
        << Register_Request::ab_work(QStringLiteral("T3st01"), 5) << hex("039004000000") << R;
    // Text printed in place of a frame counts as a lost reply, not a malformed one.
    QTest::newRow("ERROR") << heartbeat << QByteArray("ERROR") << L;
    QTest::newRow("USB NOT FOUND") << heartbeat << QByteArray("Error: USB NOT FOUND") << L;
    QTest::newRow("KRD-7 NOT FOUND") << heartbeat << QByteArray("Error: USB \xCA\xD0\xC4-7 NOT FOUND")
                                     << L;
    QTest::newRow("empty (failed start, killed run)") << heartbeat << QByteArray() << L;
    // Zero buffers as long as a good reply: 37 for 17 registers, 31 for two event records, 7 for
    // the open key, 6 for the close echo. Each counts as lost.
    QTest::newRow("silent controller, zeros") << heartbeat << QByteArray(37, '\0') << L;
    QTest::newRow("file read, zeros") << Register_Request::eventlog({100, 101}) << QByteArray(31, '\0')
                                      << L;
    QTest::newRow("open, seven zeros") << Register_Request::open_write() << QByteArray(7, '\0') << L;
    QTest::newRow("close, six zeros")
        << Register_Request::close_write(hex("12345678"), QStringLiteral("T3st01"))
        << QByteArray(6, '\0') << L;
}

void Test_Register_Judges::usb_framing()
{
    QFETCH(Register_Request, request);
    QFETCH(QByteArray, reply);
    QFETCH(int, outcome);
    const Register_Verdict verdict = Usb_Reply_Judge::judge(request, reply);
    QCOMPARE(int(verdict.outcome), outcome);
    // No verdict in this table may carry data, whatever its outcome.
    QVERIFY(verdict.data.isEmpty());
}

void Test_Register_Judges::register_values()
{
    // ffff read as a signed register is -1 and 01f4 is 500. Index 2 lies past the two registers
    // and -1 lies before them, and both give 0.
    const Register_Verdict v = Modbus_Pdu_Judge::judge(Register_Request::read(4, 0, 2), hex("0404ffff01f4"));
    QVERIFY(v.good());
    QCOMPARE(v.register_value(0), qint16(-1));
    QCOMPARE(v.register_value(1), qint16(500));
    QCOMPARE(v.register_value(2), qint16(0));
    QCOMPARE(v.register_value(-1), qint16(0));
}

void Test_Register_Judges::guarded_writes_carry_their_layout()
{
    // the command groups: start, count, byte count, then the password field where the group has it
    const QString password = QStringLiteral("T3st01");
    // 0x0c is 12 data bytes: the 4 key bytes, the 6-byte password and 0001. The clock's 0x0a is
    // the password plus 4 value bytes, and ab_work's and contactors' 0x08 is the password plus one
    // register.
    QCOMPARE(Register_Request::close_write(hex("0102A0FF"), password).pdu(),
             hex("10400000060c") + hex("0102A0FF") + QByteArray("T3st01") + hex("0001"));
    QCOMPARE(Register_Request::set_date_time(password, 0x65E6DF10u).pdu(),
             hex("10410000050a") + QByteArray("T3st01") + hex("65E6DF10"));
    QCOMPARE(Register_Request::ab_work(password, 5).pdu(),
             hex("104200000408") + QByteArray("T3st01") + hex("0005"));
    QCOMPARE(Register_Request::contactors_hand_change(password, 9).pdu(),
             hex("104700000408") + QByteArray("T3st01") + hex("0009"));
    // a shorter password is padded with zero bytes
    QCOMPARE(Register_Request::ab_work(QStringLiteral("ab"), 0).pdu(),
             hex("104200000408") + hex("616200000000") + hex("0000"));
    QCOMPARE(Register_Request::read(4, 0, 17).pdu(), hex("0400000011"));
    QCOMPARE(Register_Request::open_write().pdu(), hex("0340000002"));
    QCOMPARE(Register_Request::write(0x3000, {1, 65535}).pdu(), hex("1030000002040001ffff"));
    // Each sub-request is reference type 06, file 0002, record number and a length of 0006
    // registers. Two of them make the 0x0e (14) byte count.
    QCOMPARE(Register_Request::eventlog({100, 101}).pdu(),
             hex("140e") + hex("0600020064" "0006") + hex("0600020065" "0006"));
    // File 0x10 (16), record 5, 0x0e (14) registers.
    QCOMPARE(Register_Request::point_one(16, 5).pdu(), hex("1407") + hex("060010" "0005" "000e"));
}

void Test_Register_Judges::dravex_command_lines()
{
    const auto line = [](const Register_Request &r) { return Dravex_Command_Line::of(r); };
    // Register values appear in decimal: 0x3000 becomes 12288 and 0xffff becomes 65535.
    QCOMPARE(line(Register_Request::read(4, 0, 17)).arguments, QStringList({"read", "6", "4", "0", "17"}));
    QCOMPARE(line(Register_Request::write(0x3000, {1, 65535})).arguments,
             QStringList({"write", "12288", "2", "1", "65535"}));
    QCOMPARE(line(Register_Request::open_write()).arguments, QStringList({"open_write"}));

    // the password travels on standard input, never on the command line
    const Dravex_Command_Line close =
        line(Register_Request::close_write(hex("0102A0FF"), QStringLiteral("T3st01")));
    // The key bytes 01 02 A0 FF appear as 1 2 160 255. The "-" stands where the password would go,
    // and the password itself is in standard_input.
    QCOMPARE(close.arguments, QStringList({"close_write", "1", "2", "160", "255", "-"}));
    QCOMPARE(close.standard_input, QByteArray("T3st01"));
    const Dravex_Command_Line clock =
        line(Register_Request::set_date_time(QStringLiteral("ab"), 0x65E6DF10u));
    // The value 0x65E6DF10 is split into its four bytes, high byte first: 101 230 223 16. The
    // password "ab" on standard input is padded with zeros to 6 bytes.
    QCOMPARE(clock.arguments, QStringList({"set_date_time", "-", "101", "230", "223", "16"}));
    QCOMPARE(clock.standard_input, QByteArray("ab\0\0\0\0", 6));
    QCOMPARE(line(Register_Request::eventlog({100, 101})).arguments,
             QStringList({"eventlog", "2", "100", "101"}));
    QCOMPARE(line(Register_Request::point_one(16, 5)).arguments,
             QStringList({"point_one", "16", "1", "5"}));
    QCOMPARE(line(Register_Request::tests(17, 1)).arguments, QStringList({"tests", "17", "1", "1"}));
    const Dravex_Command_Line ab = line(Register_Request::ab_work(QStringLiteral("T3st01"), 5));
    QCOMPARE(ab.arguments, QStringList({"ab_work", "-", "5"}));
    QCOMPARE(ab.standard_input, QByteArray("T3st01"));
    QCOMPARE(line(Register_Request::contactors_hand_change(QStringLiteral("T3st01"), 9)).arguments,
             QStringList({"contactors_hand_change", "-", "9"}));
    // what dravex has no command for is never run
    QVERIFY(line(Register_Request::file_records(16, 13, {5})).arguments.isEmpty());
    Register_Request odd = Register_Request::ab_work(QStringLiteral("T3st01"), 5);
    // Moving the start to 0x4300 makes the request match none of the command groups, so neither
    // arguments nor standard input are produced.
    odd.start = 0x4300;
    QVERIFY(line(odd).arguments.isEmpty());
    QVERIFY(line(odd).standard_input.isEmpty());
}

QTEST_GUILESS_MAIN(Test_Register_Judges)
#include "test_register_judges.moc"
