// Every rule for a dravex reply in one table: reads, the write-session open, chunk echoes, the
// guarded writes accepted or refused, and output that means no answer at all.

#include "link/Usb_Reply_Judge.h"

#include <QtTest>

namespace {

using Outcome = Usb_Verdict::Outcome;

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// a good read reply: length byte, function, byte count, the registers 1, 2, 3...
QByteArray read_reply(int function, int count)
{
    // Builds a frame whose length byte counts the whole frame: for 17 registers it is 2*17+3 = 37
    // and the byte count is 34, so the array is 37 bytes long and mid(3) is exactly the register
    // data.
    QByteArray r;
    r.append(char((2 * count + 3) & 0xFF)).append(char(function)).append(char(2 * count));
    // Register i is written high byte first; the & 0xFF above keeps the length to one byte, so 100
    // registers give 203.
    for (int i = 1; i <= count; ++i)
        r.append(char(i >> 8)).append(char(i & 0xFF));
    return r;
}

} // namespace

// Registering Usb_Request with the meta-type system lets the table use it as a column type and
// lets QFETCH read it back in judge().
Q_DECLARE_METATYPE(Usb_Request)

class Test_Usb_Reply_Judge : public QObject
{
    Q_OBJECT

private slots:
    void judge_data();
    void judge();
    void register_values();
    void request_command_lines();
};

// Each row holds a request, the raw dravex output, the expected outcome as an int and the expected
// data, which is empty unless a Good read or open returns registers or a key.
void Test_Usb_Reply_Judge::judge_data()
{
    QTest::addColumn<Usb_Request>("request");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QByteArray>("data");

    const Usb_Request heartbeat = Usb_Request::read(4, 0, 17);
    const Usb_Request chunk = Usb_Request::read(3, 0x5000, 100);
    const Usb_Request version = Usb_Request::read(4, 1, 1);
    const QByteArray good17 = read_reply(4, 17);
    // Outcomes go into the table as ints, so the column needs no meta-type of its own; judge()
    // casts the verdict the same way before comparing.
    const int G = int(Outcome::Good), R = int(Outcome::Refused), M = int(Outcome::Malformed),
              L = int(Outcome::Lost);

    QTest::newRow("read: whole frame") << heartbeat << good17 << G << good17.mid(3);
    QTest::newRow("read: 100 registers") << chunk << read_reply(3, 100) << G
                                         << read_reply(3, 100).mid(3);
    // Length 5, function 4, byte count 2, then 0x01F5 = 501, the single register that becomes the
    // data.
    QTest::newRow("version 501") << version << hex("05040201f5") << G << hex("01f5");
    QTest::newRow("read: one byte short") << heartbeat << good17.left(good17.size() - 1) << M
                                          << QByteArray();
    QTest::newRow("read: one byte over") << heartbeat << good17 + '\x01' << M << QByteArray();
    // Only the length byte changes, from 37 to 0x24 = 36, so the frame is whole but claims to be
    // one byte shorter.
    QTest::newRow("read: wrong length byte") << heartbeat << QByteArray(good17).replace(0, 1, "\x24")
                                             << M << QByteArray();
    // A well-formed 35-byte reply for 16 registers does not match a request for 17, so it is
    // Malformed even though nothing in it is cut.
    QTest::newRow("read: reply for another count") << heartbeat << read_reply(4, 16) << M
                                                   << QByteArray();
    // 2*87+3 = 177 still fits the single length byte; request_command_lines checks the same 177 as
    // reply_size().
    QTest::newRow("read: 87 registers") << Usb_Request::read(3, 0x5320, 87) << read_reply(3, 87)
                                        << G << read_reply(3, 87).mid(3);
    QTest::newRow("read: wrong function") << heartbeat << read_reply(3, 17) << M << QByteArray();
    // The byte count becomes 0x20 = 32 instead of the 34 that 17 registers need.
    QTest::newRow("read: wrong byte count") << heartbeat << QByteArray(good17).replace(2, 1, "\x20")
                                            << M << QByteArray();
    // An exception frame is length 3, the function with its high bit set (0x84) and the code,
    // padded with zeros to the 37 bytes of a full reply; it counts as a refusal, not a loss.
    QTest::newRow("read: controller exception, zeros after it")
        << heartbeat << hex("038402") + QByteArray(34, '\0') << R << QByteArray();
    // Text that dravex prints in place of a frame means no answer reached the link, so these rows
    // are Lost, not Malformed.
    QTest::newRow("read: ERROR") << heartbeat << QByteArray("ERROR") << L << QByteArray();
    QTest::newRow("read: USB NOT FOUND") << heartbeat << QByteArray("Error: USB NOT FOUND") << L
                                         << QByteArray();
    QTest::newRow("read: KRD-7 NOT FOUND")
        << heartbeat << QByteArray("Error: USB \xCA\xD0\xC4-7 NOT FOUND") << L << QByteArray();
    QTest::newRow("read: empty (failed start, killed run)") << heartbeat << QByteArray() << L
                                                            << QByteArray();
    // A full-size frame of zeros stands for a silent controller and is Lost, unlike a frame whose
    // fields disagree.
    QTest::newRow("read: silent controller, zeros") << heartbeat << QByteArray(37, '\0') << L
                                                    << QByteArray();

    // file records: 14, the data length, then per record its length, type 6 and the registers
    const Usb_Request events = Usb_Request::eventlog({100, 101});
    // 0x1F = 31 bytes in all, function 0x14, data length 0x1C = 28, which is two records of 14
    // bytes: record length 0x0D = 13 covering type byte 6 and 12 data bytes.
    QByteArray two_events = hex("1f141c");
    two_events += hex("0d06") + QByteArray(12, '\x11') + hex("0d06") + QByteArray(12, '\x22');
    QTest::newRow("eventlog: two records") << events << two_events << G
                                           << QByteArray(12, '\x11') + QByteArray(12, '\x22');
    QTest::newRow("eventlog: second record of another type")
        << events << QByteArray(two_events).replace(17, 1, "\x05") << M << QByteArray();
    // Byte 3 is the first record's length, lowered from 13 to 12.
    QTest::newRow("eventlog: wrong sub-response length")
        << events << QByteArray(two_events).replace(3, 1, "\x0c") << M << QByteArray();
    // Total length 17 and data length 14 describe one record, while the request asked for two.
    QTest::newRow("eventlog: one record for two") << events << hex("11140e0d06")
        + QByteArray(12, '\x11') << M << QByteArray();
    // Byte 2, the data length, is lowered from 28 to 27.
    QTest::newRow("eventlog: wrong data length")
        << events << QByteArray(two_events).replace(2, 1, "\x1b") << M << QByteArray();
    // Function 0x94 is 0x14 with the high bit set; the zeros pad the frame to the 31 bytes
    // expected for two records.
    QTest::newRow("eventlog: refused") << events << hex("039402") + QByteArray(28, '\0') << R
                                       << QByteArray();
    QTest::newRow("eventlog: zeros") << events << QByteArray(31, '\0') << L << QByteArray();
    // One record: total 33, data length 30, record length 29, type 6 and 28 bytes, matching
    // point_one's reply_size of 33.
    QByteArray point = hex("21141e1d06") + QByteArray(28, '\x07');
    QTest::newRow("point_one: record") << Usb_Request::point_one(16, 5) << point << G
                                       << QByteArray(28, '\x07');
    // Total 0x83 = 131, data length 128, record length 127, type 6 and 126 bytes; 131 is also the
    // reply_size of tests.
    QByteArray test = hex("8314807f06") + QByteArray(126, '\x09');
    QTest::newRow("tests: record") << Usb_Request::tests(32, 1) << test << G
                                   << QByteArray(126, '\x09');
    // The 33-byte point record is well formed on its own, but its sizes do not fit a tests
    // request.
    QTest::newRow("tests: a point record in its place")
        << Usb_Request::tests(32, 1) << point << M << QByteArray();

    const Usb_Request ab = Usb_Request::ab_work(QStringLiteral("T3st01"), 5);
    // Guarded writes answer with a six-byte echo: length, function 0x10, then four bytes checked
    // against the request; an accepted echo carries no data.
    QTest::newRow("ab_work: accepted") << ab << hex("061042000004") << G << QByteArray();
    QTest::newRow("ab_work: refused") << ab << hex("039004000000") << R << QByteArray();
    const Usb_Request hand = Usb_Request::contactors_hand_change(QStringLiteral("T3st01"), 3);
    QTest::newRow("contactors: accepted") << hand << hex("061047000004") << G << QByteArray();
    // The ab_work echo is a valid frame, but it belongs to another write, so for this request it
    // is Malformed.
    QTest::newRow("contactors: echo of ab_work") << hand << hex("061042000004") << M
                                                 << QByteArray();

    const Usb_Request open = Usb_Request::open_write();
    // Length 7, function 3, byte count 4 and the four key bytes, which become the verdict's data.
    QTest::newRow("open: key") << open << hex("07030412345678") << G << hex("12345678");
    QTest::newRow("open: seven zeros") << open << QByteArray(7, '\0') << L << QByteArray();
    // Byte count 2 disagrees with the four key bytes that follow it.
    QTest::newRow("open: wrong byte count") << open << hex("07030212345678") << M << QByteArray();
    QTest::newRow("open: refused") << open << hex("03830400000000") << R << QByteArray();

    // A write of 100 values at 0x3004 is echoed as start 0x3004 and count 0x0064 = 100; the two
    // rows after the echo each change one of these by one.
    const Usb_Request write = Usb_Request::write(0x3004, QVector<quint16>(100, 7));
    QTest::newRow("write: echo") << write << hex("061030040064") << G << QByteArray();
    QTest::newRow("write: echo of another start") << write << hex("061030050064") << M
                                                  << QByteArray();
    QTest::newRow("write: echo of another count") << write << hex("061030040063") << M
                                                  << QByteArray();
    QTest::newRow("write: refused") << write << hex("039003000000") << R << QByteArray();

    const Usb_Request close = Usb_Request::close_write(hex("12345678"), QStringLiteral("T3st01"));
    QTest::newRow("close: accepted") << close << hex("061040000006") << G << QByteArray();
    QTest::newRow("close: refused") << close << hex("039004000000") << R << QByteArray();
    // With exception code 0, the frame is neither a refusal nor a valid echo.
    QTest::newRow("close: exception code 0 is no refusal") << close << hex("039000000000") << M
                                                           << QByteArray();
    QTest::newRow("close: six zeros") << close << QByteArray(6, '\0') << L << QByteArray();
    QTest::newRow("close: ERROR") << close << QByteArray("ERROR") << L << QByteArray();

    // The 32-bit time goes out as four bytes, high byte first (0x65 0xE6 0xDF 0x10), which
    // request_command_lines checks as 101 230 223 16.
    const Usb_Request clock = Usb_Request::set_date_time(QStringLiteral("T3st01"), 0x65E6DF10u);
    QTest::newRow("clock: accepted") << clock << hex("061041000005") << G << QByteArray();
    QTest::newRow("clock: echo of the close") << clock << hex("061040000006") << M << QByteArray();
    QTest::newRow("clock: refused") << clock << hex("039004000000") << R << QByteArray();
}

void Test_Usb_Reply_Judge::judge()
{
    QFETCH(Usb_Request, request);
    QFETCH(QByteArray, reply);
    QFETCH(int, outcome);
    QFETCH(QByteArray, data);
    // judge() is called statically with only the request and the raw output, so each row is
    // checked without a process or a link.
    const Usb_Verdict verdict = Usb_Reply_Judge::judge(request, reply);
    QCOMPARE(int(verdict.outcome), outcome);
    QCOMPARE(verdict.data, data);
}

// Values are signed 16-bit, so 0xFFFF reads as -1 and 0x01F4 as 500; index 2, past the two
// registers, and index -1 both give 0.
void Test_Usb_Reply_Judge::register_values()
{
    const Usb_Verdict v =
        Usb_Reply_Judge::judge(Usb_Request::read(4, 0, 2), hex("070404ffff01f4"));
    QVERIFY(v.good());
    QCOMPARE(v.register_value(0), qint16(-1));
    QCOMPARE(v.register_value(1), qint16(500));
    QCOMPARE(v.register_value(2), qint16(0));
    QCOMPARE(v.register_value(-1), qint16(0));
}

void Test_Usb_Reply_Judge::request_command_lines()
{
    QCOMPARE(Usb_Request::read(4, 0, 17).arguments,
             QStringList({"read", "6", "4", "0", "17"}));
    // The write start goes in decimal (0x3000 = 12288), followed by the count and each value.
    QCOMPARE(Usb_Request::write(0x3000, {1, 65535}).arguments,
             QStringList({"write", "12288", "2", "1", "65535"}));

    // the password travels on standard input, never on the command line
    const Usb_Request close = Usb_Request::close_write(hex("0102A0FF"), QStringLiteral("T3st01"));
    // The key 01 02 A0 FF is written byte by byte in decimal, and "-" stands where the password
    // would go.
    QCOMPARE(close.arguments, QStringList({"close_write", "1", "2", "160", "255", "-"}));
    QCOMPARE(close.standard_input, QByteArray("T3st01"));
    const Usb_Request clock = Usb_Request::set_date_time(QStringLiteral("ab"), 0x65E6DF10u);
    QCOMPARE(clock.arguments, QStringList({"set_date_time", "-", "101", "230", "223", "16"}));
    // A password shorter than six characters is padded with zero bytes to six on standard input.
    QCOMPARE(clock.standard_input, QByteArray("ab\0\0\0\0", 6));
    QCOMPARE(close.reply_size(), 6);
    QCOMPARE(Usb_Request::eventlog({100, 101}).arguments,
             QStringList({"eventlog", "2", "100", "101"}));
    QCOMPARE(Usb_Request::eventlog({100, 101}).reply_size(), 31);
    // With no records, the expected reply is only the three-byte header.
    QCOMPARE(Usb_Request::eventlog({}).reply_size(), 3);
    QCOMPARE(Usb_Request::point_one(16, 5).arguments, QStringList({"point_one", "16", "1", "5"}));
    QCOMPARE(Usb_Request::point_one(16, 5).reply_size(), 33);
    QCOMPARE(Usb_Request::tests(17, 1).arguments, QStringList({"tests", "17", "1", "1"}));
    QCOMPARE(Usb_Request::tests(17, 1).reply_size(), 131);
    const Usb_Request ab = Usb_Request::ab_work(QStringLiteral("T3st01"), 5);
    QCOMPARE(ab.arguments, QStringList({"ab_work", "-", "5"}));
    QCOMPARE(ab.standard_input, QByteArray("T3st01"));
    QCOMPARE(Usb_Request::contactors_hand_change(QStringLiteral("T3st01"), 9).arguments,
             QStringList({"contactors_hand_change", "-", "9"}));
    // 2*87+3 = 177, the same size the 87-register row of the table uses.
    QCOMPARE(Usb_Request::read(3, 0x5000, 87).reply_size(), 177);
}

QTEST_GUILESS_MAIN(Test_Usb_Reply_Judge)
#include "test_usb_reply_judge.moc"
