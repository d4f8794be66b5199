// The simulated controller's model and request handling, without sockets.

#include "sim/Control_Commands.h"
#include "sim/Modbus_Codes.h"
#include "sim/Request_Handler.h"
#include "sim/Scenario_Loader.h"
#include "sim/Sim_Engine.h"

#include <QTest>
#include <QTextCodec>

namespace {

// The monitoring password set by every Fixture; its six bytes fill three registers.
const QByteArray password("T3st01");

// Registers go big-endian, high byte first.
void put16(QByteArray &b, int v)
{
    b.append(char((v >> 8) & 0xFF));
    b.append(char(v & 0xFF));
}

// Reads a big-endian word; at + 1 must lie inside b.
int get16(const QByteArray &b, int at)
{
    return (quint8(b[at]) << 8) | quint8(b[at + 1]);
}

// Request for functions 3 and 4: the function, then the start register and the count.
QByteArray read_pdu(int function, int start, int count)
{
    QByteArray p(1, char(function));
    put16(p, start);
    put16(p, count);
    return p;
}

// Function 16 request: the register count is half the data bytes, and the byte count is a single
// byte.
QByteArray write_pdu(int start, const QByteArray &data)
{
    QByteArray p(1, char(16));
    put16(p, start);
    put16(p, data.size() / 2);
    p.append(char(data.size()));
    p.append(data);
    return p;
}

QByteArray words(std::initializer_list<int> list)
{
    QByteArray b;
    for (int w : list)
        put16(b, w);
    return b;
}

// One sub-request of a function 20 file record read: file number, record number and register
// count.
struct Sub { int file, record, length; };

// Each sub-request takes 7 bytes (reference type 6 and three words), so the byte count is 7 per
// sub-request.
QByteArray file_pdu(const QList<Sub> &subs)
{
    QByteArray p(1, char(20));
    p.append(char(7 * subs.size()));
    for (const Sub &s : subs) {
        p.append(char(6));
        put16(p, s.file);
        put16(p, s.record);
        put16(p, s.length);
    }
    return p;
}

// The reply to an accepted function 16 write: the start and count echoed, without the data.
QByteArray echo(int start, int count)
{
    QByteArray e(1, char(16));
    put16(e, start);
    put16(e, count);
    return e;
}

// Exception reply: the function code with its top bit set, then the exception code.
QByteArray exception_reply(int function, int code)
{
    return QByteArray(1, char(function | 0x80)) + QByteArray(1, char(code));
}

// a controller with a clock that only moves when the test moves it
struct Fixture
{
    // The clock starts at a nonzero time and moves only when a test changes now_ms.
    qint64 now_ms = 1000000;
    // Members are initialised in declaration order, so now_ms exists before data reads it through
    // the callback, and data exists before handler takes it.
    Controller_Data data{[this] { return now_ms; }};
    Request_Handler handler{data};

    Fixture() { data.settings.set_monitoring_password(password); }

    QByteArray usb(const QByteArray &pdu) { return handler.process(pdu, Link_Limits::usb()); }
    QByteArray tcp(const QByteArray &pdu) { return handler.process(pdu, Link_Limits::tcp()); }

    // open, stage, close: returns the close reply
    QByteArray write_settings(int start, const QByteArray &data_words, const QByteArray &pass = password,
                              int trailer = 1)
    {
        // Reading two registers at 0x4000 opens a settings session; the four bytes after the
        // function and byte count are the session key.
        const QByteArray key = usb(read_pdu(3, 0x4000, 2)).mid(2);
        usb(write_pdu(start, data_words));
        // The close carries the key, the password and the trailer word: 2 + 3 + 1 = 6 registers,
        // hence echo(0x4000, 6) when it commits.
        return usb(write_pdu(0x4000, key + pass + words({trailer})));
    }

    // Function 3 over USB; the value is the word after the function and byte count.
    int read_register(int address)
    {
        return get16(usb(read_pdu(3, address, 1)), 2);
    }
};

} // namespace

class Test_Sim_Controller : public QObject
{
    Q_OBJECT

private slots:
    void write_register_appears_in_read_image_data();
    void write_register_appears_in_read_image();
    void read_only_registers_survive_a_full_write();
    void settings_close_data();
    void settings_close();
    void new_monitoring_password_takes_effect();
    void guarded_groups_data();
    void guarded_groups();
    void refused_requests_data();
    void refused_requests();
    void file_record_reply_layout();
    void fault_rule_text_data();
    void fault_rule_text();
    void fault_switch_matching();
    void faults_before_the_controller();
    void wrong_echo_replies();
    void scenario_controller();
    void scenario_battery_tests();
    void scenario_event_ring();
    void scenario_errors_data();
    void scenario_errors();
    void control_commands();
};

void Test_Sim_Controller::write_register_appears_in_read_image_data()
{
    QTest::addColumn<int>("write_register");
    QTest::addColumn<int>("read_register");
    // record offset d: write register 0x3000 + (d - 4) / 2; read register 0x5000 + (image - 4) / 2
    // with image = d + 6 below 1648 and d + 12 from 1648 on
    QTest::newRow("serial number, offset 4") << 0x3000 << 0x5003;
    QTest::newRow("time zone, offset 12") << 0x3004 << 0x5007;
    QTest::newRow("monitoring password, offset 1338") << 0x329B << 0x529E;
    QTest::newRow("privacy algorithm, offset 1646") << 0x3335 << 0x5338;
    // Offset 1646 gives write register 0x3000 + 821 = 0x3335 and image offset 1652, that is read
    // register 0x5000 + 824 = 0x5338; offset 1648 gives 0x3336 and image 1660, read register
    // 0x533C.
    QTest::newRow("trap server 4, offset 1648") << 0x3336 << 0x533C;
    QTest::newRow("last register, offset 1764") << 0x3370 << 0x5376;
}

void Test_Sim_Controller::write_register_appears_in_read_image()
{
    QFETCH(int, write_register);
    QFETCH(int, read_register);
    Fixture f;
    const int before = f.read_register(read_register);
    // the password field itself must keep the password for the close to pass
    const QByteArray value = write_register == 0x329B ? password.left(2) : words({0xBEEF});
    // An echo of the close means the staged word was committed, so the read that follows must show
    // it.
    QCOMPARE(f.write_settings(write_register, value), echo(0x4000, 6));
    QCOMPARE(f.read_register(read_register), get16(value, 0));
    // The value must differ from the one read before, so an image that already held 0xBEEF cannot
    // pass; the password field is exempt because it is written back with the same bytes.
    QVERIFY(write_register == 0x329B || before != get16(value, 0));
}

void Test_Sim_Controller::read_only_registers_survive_a_full_write()
{
    Fixture f;
    // The six read-only slots show up at these read registers, in slot order: three before the
    // image of offset 4 and three in the gap at offset 1648.
    const int read_only[] = {0x5000, 0x5001, 0x5002, 0x5339, 0x533A, 0x533B};
    for (int i = 0; i < 6; ++i)
        f.data.settings.set_read_only(i, quint16(0x1110 + i));

    // every write word gets its own number; the password field keeps the password
    const QByteArray key = f.usb(read_pdu(3, 0x4000, 2)).mid(2);
    // 881 write words cover 0x3000 to 0x3370 and are sent 100 at a time; words 667 to 669 are the
    // password field, since 0x3000 + 667 = 0x329B.
    for (int w = 0; w < 881; w += 100) {
        QByteArray chunk;
        for (int i = w; i < qMin(881, w + 100); ++i)
            put16(chunk, i >= 667 && i < 670 ? get16(password, 2 * (i - 667)) : 0x8000 + i);
        QCOMPARE(f.usb(write_pdu(0x3000 + w, chunk)), echo(0x3000 + w, chunk.size() / 2));
    }
    QCOMPARE(f.usb(write_pdu(0x4000, key + password + words({1}))), echo(0x4000, 6));

    QByteArray image;
    // 0x377 = 887 registers, read in slices of at most 100, give 1774 bytes.
    for (int start = 0x5000; start < 0x5377; start += 100)
        image += f.usb(read_pdu(3, start, qMin(100, 0x5377 - start))).mid(2);
    QCOMPARE(image.size(), 1774);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(get16(image, 2 * (read_only[i] - 0x5000)), 0x1110 + i);
    for (int w = 0; w < 881; ++w) {
        if (w >= 667 && w < 670)
            continue;
        // Write word w lands at read register w + 3 below word 822 (offset 1648) and at w + 6 from
        // there on, past the three read-only registers in the gap.
        const int r = w < 822 ? w + 3 : w + 6;
        QCOMPARE(get16(image, 2 * r), 0x8000 + w);
    }
}

void Test_Sim_Controller::settings_close_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("right_key");
    QTest::addColumn<QByteArray>("pass");
    QTest::addColumn<int>("trailer");
    QTest::addColumn<bool>("commits");
    QTest::newRow("right password") << true << true << password << 1 << true;
    QTest::newRow("wrong password") << true << true << QByteArray("T3st02") << 1 << false;
    QTest::newRow("empty password") << true << true << QByteArray(6, '\0') << 1 << false;
    QTest::newRow("no open") << false << true << password << 1 << false;
    QTest::newRow("key of another session") << true << false << password << 1 << false;
    QTest::newRow("trailer 0") << true << true << password << 0 << false;
}

void Test_Sim_Controller::settings_close()
{
    QFETCH(bool, open);
    QFETCH(bool, right_key);
    QFETCH(QByteArray, pass);
    QFETCH(int, trailer);
    QFETCH(bool, commits);
    Fixture f;
    const int before = f.read_register(0x5007);
    QByteArray key = open ? f.usb(read_pdu(3, 0x4000, 2)).mid(2) : QByteArray(4, '\0');
    QCOMPARE(key.size(), 4);
    // Flipping bits in the last key byte gives a key that does not match this session.
    if (!right_key)
        key[3] = char(key[3] ^ 0x55);
    QCOMPARE(f.usb(write_pdu(0x3004, words({8}))), echo(0x3004, 1));
    const QByteArray reply = f.usb(write_pdu(0x4000, key + pass + words({trailer})));
    // Every failing case is refused with write_refused and leaves both the time zone and the
    // commit count unchanged.
    QCOMPARE(reply, commits ? echo(0x4000, 6) : exception_reply(16, Modbus_Codes::write_refused));
    QCOMPARE(f.read_register(0x5007), commits ? 8 : before);
    QCOMPARE(f.data.settings.commits(), commits ? 1 : 0);
    // A close ends the session whether it commits or not.
    QVERIFY(!f.data.settings.session_open());
    // every close ends the session: repeating it with the right password commits nothing
    if (!commits && open && right_key) {
        QCOMPARE(f.usb(write_pdu(0x4000, key + password + words({1}))),
                 exception_reply(16, Modbus_Codes::write_refused));
        QCOMPARE(f.read_register(0x5007), before);
    }
}

void Test_Sim_Controller::new_monitoring_password_takes_effect()
{
    Fixture f;
    // The new password is committed through a close that still uses the old one.
    QCOMPARE(f.write_settings(0x329B, QByteArray("New777")), echo(0x4000, 6));
    const QByteArray command = words({1});
    // Once committed, the old password is refused with code 4 at the 0x4200 group and the new one
    // is accepted: 3 password registers plus one command word echo as 4.
    QCOMPARE(f.usb(write_pdu(0x4200, password + command)), exception_reply(16, 4));
    QCOMPARE(f.usb(write_pdu(0x4200, QByteArray("New777") + command)), echo(0x4200, 4));
}

void Test_Sim_Controller::guarded_groups_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("accepted");
    const QByteArray wrong("T3st0x");
    // Each guarded group takes the password in three registers, then its data; the clock group
    // takes a 32-bit time as two words, high word first.
    QTest::newRow("clock") << 0x4100 << password + words({0x67D3, 0xF650}) << true;
    QTest::newRow("clock, wrong password") << 0x4100 << wrong + words({0x67D3, 0xF650}) << false;
    QTest::newRow("battery command 5") << 0x4200 << password + words({5}) << true;
    // 5 and 0x0005 are accepted while 6 and 0x0010 are refused, so these groups check the value as
    // well as the password.
    QTest::newRow("battery command 6") << 0x4200 << password + words({6}) << false;
    QTest::newRow("battery command, wrong password") << 0x4200 << wrong + words({1}) << false;
    QTest::newRow("contactors 0x0005") << 0x4700 << password + words({5}) << true;
    QTest::newRow("contactors 0x0010") << 0x4700 << password + words({0x10}) << false;
    // A password whose last byte is zero counts as wrong.
    QTest::newRow("contactors, short password") << 0x4700 << QByteArray("T3st0") + QByteArray(1, '\0') + words({1}) << false;
}

void Test_Sim_Controller::guarded_groups()
{
    QFETCH(int, start);
    QFETCH(QByteArray, data);
    QFETCH(bool, accepted);
    Fixture f;
    // A known starting clock lets a refused set be told apart from an accepted one.
    f.data.clock.set(1000);
    QCOMPARE(f.tcp(write_pdu(start, data)),
             accepted ? echo(start, data.size() / 2) : exception_reply(16, Modbus_Codes::write_refused));
    // The last data word is the command or mask that an accepted write stores.
    const int value = get16(data, data.size() - 2);
    switch (start) {
    case 0x4100: {
        QCOMPARE(f.data.clock.now(), accepted ? 0x67D3F650u : 1000u);
        // the clock runs on from the time set
        f.now_ms += 5000;
        // Input registers 5 and 6 hold the clock's high and low words; five seconds of now_ms
        // later they read 5 more.
        const QByteArray r = f.usb(read_pdu(4, 5, 2));
        QCOMPARE(quint32((get16(r, 2) << 16) | get16(r, 4)), (accepted ? 0x67D3F650u : 1000u) + 5);
        break;
    }
    case 0x4200:
        // -1 means that no command was stored.
        QCOMPARE(f.data.battery_command, accepted ? value : -1);
        break;
    case 0x4700:
        QCOMPARE(f.data.contactor_mask, accepted ? value : -1);
        break;
    }
}

void Test_Sim_Controller::refused_requests_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<bool>("over_usb");
    QTest::addColumn<int>("code");   // 0: answered normally
    // Codes are Modbus exception codes: 1 unknown function, 2 bad address, 3 bad count or length;
    // 0 expects a normal reply.
    QTest::newRow("input outside the blocks") << read_pdu(4, 0x0011, 1) << true << 2;
    QTest::newRow("input across a block end") << read_pdu(4, 0x0010, 2) << true << 2;
    QTest::newRow("input count 0") << read_pdu(4, 0, 0) << true << 3;
    // 126 registers make a 1 + 1 + 252 = 254-byte reply, which fits the USB limit of 254 but not
    // the TCP limit of 253.
    QTest::newRow("input 126 over USB") << read_pdu(4, 0x0900, 126) << true << 0;
    QTest::newRow("input 126 over TCP") << read_pdu(4, 0x0900, 126) << false << 3;
    QTest::newRow("input, request cut") << QByteArray::fromHex("040000") << true << 3;
    // 0x5376 is the last read-image register, so two registers from it run past the end.
    QTest::newRow("read image past its end") << read_pdu(3, 0x5376, 2) << true << 2;
    QTest::newRow("write image is write-only") << read_pdu(3, 0x3000, 2) << true << 2;
    QTest::newRow("open with count 3") << read_pdu(3, 0x4000, 3) << true << 2;
    QTest::newRow("write to the read image") << write_pdu(0x5003, words({1})) << true << 2;
    QTest::newRow("write past the write image") << write_pdu(0x3370, words({1, 2})) << true << 2;
    // 124 registers make a 1 + 4 + 1 + 248 = 254-byte request, one byte over the TCP limit.
    QTest::newRow("write 124 over USB") << write_pdu(0x3000, QByteArray(248, '\0')) << true << 0;
    QTest::newRow("write 124 over TCP") << write_pdu(0x3000, QByteArray(248, '\0')) << false << 3;
    // Count 1 with byte count 3 disagree.
    QTest::newRow("write, byte count wrong") << QByteArray::fromHex("1030000001030000") << true << 3;
    // Count 2 and byte count 4, but only one data byte follows.
    QTest::newRow("write, data missing") << QByteArray::fromHex("10300000020400") << true << 3;
    // The password plus one word is four registers, a length the clock group does not take.
    QTest::newRow("clock group with count 4") << write_pdu(0x4100, password + words({1})) << true << 2;
    QTest::newRow("function 6") << QByteArray::fromHex("0630000001") << true << 1;
    // a function code with the exception bit is no read
    QTest::newRow("function 0x84 over TCP") << QByteArray::fromHex("8400000011") << false << 1;
    QTest::newRow("function 0x84 over USB") << QByteArray::fromHex("8400000011") << true << 1;
    // a Modbus TCP request is exactly as long as its function needs; a USB frame may be padded
    QTest::newRow("input, a byte over, over TCP") << read_pdu(4, 0, 17) + '\0' << false << 3;
    QTest::newRow("input, a byte over, over USB") << read_pdu(4, 0, 17) + '\0' << true << 0;
    QTest::newRow("holding, a byte over, over TCP") << read_pdu(3, 0x5000, 100) + '\1' << false << 3;
    QTest::newRow("write, a byte over, over TCP") << write_pdu(0x3004, words({8})) + '\0' << false << 3;
    QTest::newRow("file record, a byte over, over TCP") << file_pdu({{2, 0, 6}}) + '\0' << false << 3;
    QTest::newRow("file record, byte count 0") << QByteArray::fromHex("1400") << true << 3;
    // Byte count 8 is not a multiple of 7.
    QTest::newRow("file record, byte count 8") << QByteArray::fromHex("140806000200000006") + QByteArray(1, '\0') << true << 3;
    // Reference type 7 where 6 is required.
    QTest::newRow("file record, reference 7") << QByteArray::fromHex("140707000200000006") << true << 2;
    QTest::newRow("file record, file 3") << file_pdu({{3, 0, 6}}) << true << 2;
    // Event records run from 0 to 12287.
    QTest::newRow("event record 12288") << file_pdu({{2, 12288, 6}}) << true << 2;
    QTest::newRow("event record of 7 registers") << file_pdu({{2, 0, 7}}) << true << 2;
    // Record 351 is still accepted in a test file, record 352 is refused.
    QTest::newRow("test record 351, 63 registers") << file_pdu({{16, 351, 63}}) << true << 0;
    QTest::newRow("test record 352") << file_pdu({{16, 352, 14}}) << true << 2;
    QList<Sub> eighteen;
    for (int i = 0; i < 18; ++i)
        eighteen.append({2, i, 6});
    // Eighteen six-register records answer 2 + 18 × 14 = 254 bytes, over the TCP limit.
    QTest::newRow("18 events over USB") << file_pdu(eighteen) << true << 0;
    QTest::newRow("18 events over TCP") << file_pdu(eighteen) << false << 3;
}

void Test_Sim_Controller::refused_requests()
{
    QFETCH(QByteArray, request);
    QFETCH(bool, over_usb);
    QFETCH(int, code);
    Fixture f;
    const QByteArray reply = over_usb ? f.usb(request) : f.tcp(request);
    // Every request gets a reply, refused or not; none is dropped.
    QVERIFY(!reply.isEmpty());
    if (code) {
        // The exception keeps the request's function code with the top bit set, so 0x84 stays
        // 0x84.
        QCOMPARE(reply, exception_reply(quint8(request[0]), code));
    } else {
        QCOMPARE(quint8(reply[0]), quint8(request[0]));
        // Normal replies stay within 254 bytes over USB and 253 over TCP.
        QVERIFY(reply.size() <= (over_usb ? 254 : 253));
    }
}

void Test_Sim_Controller::file_record_reply_layout()
{
    Fixture f;
    // Six registers are stored at record 100 of file 2; record 101 is left unwritten.
    f.data.files.write(2, 100, {0, 0, 0x5F5E, 0x1000, 1, 96});
    // the frame of "eventlog 2 100 101": records 100 and 101 of file 2, six registers each
    const QByteArray frame = QByteArray::fromHex("11140E0600020064000606000200650006");
    // The first byte is the USB length byte and counts itself, so 0x11 equals the 17-byte frame.
    QCOMPARE(quint8(frame[0]), frame.size());
    const QByteArray reply = f.usb(frame.mid(1));
    // The 30-byte reply is the function, byte count 0x1C, then 14 bytes per record: length 0x0D,
    // reference 6 and twelve data bytes.
    QCOMPARE(reply.size() + 1, 31);   // what dravex reads: 14 N + 3
    QCOMPARE(reply.left(4), QByteArray::fromHex("141C0D06"));
    QCOMPARE(reply.mid(4, 12), QByteArray::fromHex("000000005F5E100000010060"));
    QCOMPARE(reply.mid(16, 2), QByteArray::fromHex("0D06"));
    QCOMPARE(reply.mid(18), QByteArray(12, char(0xFF)));   // never written: erased
}

void Test_Sim_Controller::fault_rule_text_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("canonical");   // empty: refused
    // Parsed rules print back with function codes in decimal, addresses as four-digit hex, and the
    // repeat count only when one was given.
    QTest::newRow("silent") << "usb 4 0x0000 silent" << "usb 4 0x0000 silent";
    QTest::newRow("decimal address, times") << "any 3 20480 slow:1500 2" << "any 3 0x5000 slow:1500 2";
    QTest::newRow("range") << "tcp 16 0x3000-0x3370 short" << "tcp 16 0x3000-0x3370 short";
    QTest::newRow("wildcards") << "any * * close" << "any * * close";
    QTest::newRow("exception") << "usb 0x10 0x4000 exception:4" << "usb 16 0x4000 exception:4";
    QTest::newRow("short kept bytes") << "usb 20 2 short:3" << "usb 20 0x0002 short:3";
    QTest::newRow("wrong echo") << "usb 16 * wrong_echo" << "usb 16 * wrong_echo";
    QTest::newRow("header only") << "tcp 20 2 header_only 1" << "tcp 20 0x0002 header_only 1";
    QTest::newRow("header only with an argument") << "tcp 4 0 header_only:7" << "";
    QTest::newRow("unknown link") << "serial 4 0 silent" << "";
    QTest::newRow("slow without delay") << "usb 4 0 slow" << "";
    QTest::newRow("exception 0") << "usb 4 0 exception:0" << "";
    QTest::newRow("reversed range") << "usb 4 9-3 silent" << "";
    QTest::newRow("times 0") << "usb 4 0 silent 0" << "";
    QTest::newRow("too few words") << "usb 4 silent" << "";
    QTest::newRow("unknown action") << "usb 4 0 explode" << "";
}

void Test_Sim_Controller::fault_rule_text()
{
    QFETCH(QString, text);
    QFETCH(QString, canonical);
    Fault_Rule rule;
    QString error;
    // parse succeeds exactly when a canonical form is expected, and every refusal must leave an
    // error text.
    QCOMPARE(Fault_Rule::parse(text, &rule, &error), !canonical.isEmpty());
    if (canonical.isEmpty()) {
        QVERIFY(!error.isEmpty());
        return;
    }
    QCOMPARE(rule.text(), canonical);
}

void Test_Sim_Controller::fault_switch_matching()
{
    Fault_Switches switches;
    Fault_Rule rule;
    QVERIFY(Fault_Rule::parse(QStringLiteral("usb 16 0x3000-0x3370 silent 2"), &rule, nullptr));
    switches.set(rule);
    QVERIFY(Fault_Rule::parse(QStringLiteral("any 4 * slow:100"), &rule, nullptr));
    switches.set(rule);

    QVERIFY(!switches.take(Sim_Link::tcp, 16, 0x3000));        // other link
    QVERIFY(!switches.take(Sim_Link::usb, 16, 0x4000));        // outside the range
    QVERIFY(!switches.take(Sim_Link::usb, 3, 0x3000));         // other function
    // Each take uses up one match of a rule, and the range includes both ends.
    QCOMPARE(switches.take(Sim_Link::usb, 16, 0x3370)->action, Fault_Rule::Action::silent);
    QCOMPARE(switches.take(Sim_Link::usb, 16, 0x3000)->action, Fault_Rule::Action::silent);
    QVERIFY(!switches.take(Sim_Link::usb, 16, 0x3000));        // used up after two
    // The unlimited any-link rule matches TCP function 4 at any address; only it remains, the
    // silent rule having run out after two uses.
    QCOMPARE(switches.take(Sim_Link::tcp, 4, 0x1300)->parameter, 100);
    QCOMPARE(switches.rules().size(), 1);

    // the same target replaces; clear removes by target
    QVERIFY(Fault_Rule::parse(QStringLiteral("any 4 * close"), &rule, nullptr));
    switches.set(rule);
    QCOMPARE(switches.rules().size(), 1);
    // The close rule replaced the slow one with the same link, function and address.
    QCOMPARE(switches.take(Sim_Link::usb, 4, 0)->action, Fault_Rule::Action::close);
    QVERIFY(switches.clear(rule));
    // The second clear fails because the rule is already gone.
    QVERIFY(!switches.clear(rule));
}

void Test_Sim_Controller::faults_before_the_controller()
{
    Fixture f;
    Sim_Engine engine(f.data);
    // serve is the normal handling the engine calls when no fault stops the request first.
    auto serve = [&](const QByteArray &r) { return f.usb(r); };
    auto set = [&](const char *text) {
        Fault_Rule rule;
        QVERIFY(Fault_Rule::parse(QString::fromLatin1(text), &rule, nullptr));
        engine.faults().set(rule);
    };

    // a close refused by an exception switch is never processed: nothing is committed
    const QByteArray key = f.usb(read_pdu(3, 0x4000, 2)).mid(2);
    f.usb(write_pdu(0x3004, words({8})));
    set("usb 16 0x4000 exception:6 1");
    // The last argument is a request number that opens the log line.
    Sim_Outcome out = engine.handle(Sim_Link::usb, write_pdu(0x4000, key + password + words({1})), serve, 5);
    QCOMPARE(out.kind, Sim_Outcome::Kind::reply);
    QCOMPARE(out.reply, exception_reply(16, 6));
    QCOMPARE(f.data.settings.commits(), 0);
    QVERIFY(f.data.settings.session_open());
    QCOMPARE(out.log.line(true), QStringLiteral("5 usb 16 0x4000 6 yes fault:exception:6 exception:6"));

    // silent and close: not processed either
    set("usb 16 0x4000 silent 1");
    out = engine.handle(Sim_Link::usb, write_pdu(0x4000, key + password + words({1})), serve, 6);
    QCOMPARE(out.kind, Sim_Outcome::Kind::silent);
    set("usb 16 0x4000 close 1");
    out = engine.handle(Sim_Link::usb, write_pdu(0x4000, key + password + words({1})), serve, 7);
    QCOMPARE(out.kind, Sim_Outcome::Kind::close);
    QCOMPARE(f.data.settings.commits(), 0);

    // slow: processed at once, answered later
    set("usb 16 0x4000 slow:250 1");
    out = engine.handle(Sim_Link::usb, write_pdu(0x4000, key + password + words({1})), serve, 8);
    QCOMPARE(out.delay_ms, 250);
    QCOMPARE(out.reply, echo(0x4000, 6));
    QCOMPARE(f.data.settings.commits(), 1);

    // short: the reply cut, its full size kept for the USB length byte
    set("usb 4 0x0000 short");
    out = engine.handle(Sim_Link::usb, read_pdu(4, 0, 17), serve, 9);
    // Input registers 0 to 16 answer 2 + 34 = 36 bytes in full; plain short keeps half of them,
    // short:3 keeps the first three.
    QCOMPARE(out.full_size, 36);
    QCOMPARE(out.reply.size(), 18);
    set("usb 4 0x0000 short:3");
    out = engine.handle(Sim_Link::usb, read_pdu(4, 0, 17), serve, 10);
    QCOMPARE(out.reply, f.usb(read_pdu(4, 0, 17)).left(3));
    QCOMPARE(out.log.line(true), QStringLiteral("10 usb 4 0x0000 17 yes fault:short:3"));
}

void Test_Sim_Controller::wrong_echo_replies()
{
    // a write echoes the next start register
    QCOMPARE(Sim_Engine::wrong_echo(echo(0x4200, 4)), echo(0x4201, 4));
    // a register read answers for one register less, well formed
    QCOMPARE(Sim_Engine::wrong_echo(QByteArray::fromHex("0304AAAABBBB")), QByteArray::fromHex("0302AAAA"));
    // a file record read: one register less in its last sub-response
    QCOMPARE(Sim_Engine::wrong_echo(QByteArray::fromHex("140A0306AAAA0506BBBBCCCC")),
             QByteArray::fromHex("14080306AAAA0306BBBB"));
    // exceptions stay as they are
    QCOMPARE(Sim_Engine::wrong_echo(exception_reply(16, 4)), exception_reply(16, 4));
}

void Test_Sim_Controller::scenario_controller()
{
    // The clock stays at 0 until the test moves it, so the time the scenario sets reads exactly,
    // and 61 seconds later it reads 61 more.
    qint64 now = 0;
    Controller_Data data([&now] { return now; });
    QString error;
    QVERIFY2(Scenario_Loader::load_file(qEnvironmentVariable("KRD7_SCENARIO"), &data, &error),
             qPrintable(error));
    Request_Handler handler(data);
    auto reg = [&](int function, int address) {
        return get16(handler.process(read_pdu(function, address, 1), Link_Limits::tcp()), 2);
    };
    // general information
    QCOMPARE(reg(4, 1), 612);
    // Two input registers form the 32-bit serial number, high word first.
    QCOMPARE((reg(4, 3) << 16) | reg(4, 4), 70412);
    QCOMPARE(quint32((reg(4, 5) << 16) | reg(4, 6)), 1741944400u);   // 2025-03-14 09:26:40
    now += 61000;
    QCOMPARE(quint32((reg(4, 5) << 16) | reg(4, 6)), 1741944461u);
    QCOMPARE(reg(4, 8), 3141);
    QCOMPARE(reg(4, 10), 1);
    QCOMPARE(reg(4, 16), 4);
    // settings: the read image at the offsets of the settings record
    QCOMPARE(reg(3, 0x5007), 12);                                 // time zone, image 18
    QCOMPARE((reg(3, 0x5003) << 16) | reg(3, 0x5004), 70412);     // serial number, image 10
    // A read register is 0x5000 + (image offset - 4) / 2; image offset 938 gives 0x5000 + 467.
    QCOMPARE(reg(3, 0x5000 + (938 - 4) / 2), 2);                  // battery groups
    QCOMPARE(reg(3, 0x5000 + (984 - 4) / 2), 2);                  // contactors
    QCOMPARE(reg(3, 0x5000 + (1160 - 4) / 2), 0x8007);            // rectifier type
    QCOMPARE(reg(3, 0x5000), 7);                                  // read-only
    QCOMPARE(reg(3, 0x533B), 165);
    QCOMPARE(data.settings.monitoring_password(), password);
    QByteArray description;
    // Five registers from image offset 22 hold ten bytes of Windows-1251 text.
    for (int r = 0; r < 5; ++r)
        put16(description, reg(3, 0x5000 + (22 - 4) / 2 + r));
    QCOMPARE(QTextCodec::codecForName("Windows-1251")->toUnicode(description),
             QStringLiteral("ЭПУ-48 АТС"));
    // live alarms: mains phase 2 (A7 bit 1, register 285) and rectifier 3 (A4 bit 2, register 275)
    QCOMPARE(reg(4, 285), 2);
    QCOMPARE(reg(4, 275) & 4, 4);
    QCOMPARE(reg(4, 0x0C02), 0);   // L2 voltage
    QCOMPARE(reg(4, 0x0C03), 1);   // L2 state
}

void Test_Sim_Controller::scenario_battery_tests()
{
    Controller_Data data;
    QString error;
    QVERIFY2(Scenario_Loader::load_file(qEnvironmentVariable("KRD7_SCENARIO"), &data, &error),
             qPrintable(error));
    Request_Handler handler(data);
    auto record = [&](int file, int rec, int length) {
        return handler.process(file_pdu({{file, rec, length}}), Link_Limits::usb()).mid(4);
    };

    // the summary search of the standard tests window over the four latest files,
    // fourth latest first: newest slot 1 gives files 20, 21, 16, 17
    const QList<int> files{20, 21, 16, 17};
    const QList<int> results{0, 2, 0, 12};
    const QList<int> point_counts{11, 5, 11, 8};
    for (int i = 0; i < 4; ++i) {
        int found = -1;
        // Points start every 16 records, up to record 336; the first whose byte 1 is 0 and byte 13
        // is not 1 is taken as the summary.
        for (int r = 0; r <= 336; r += 16) {
            const QByteArray rec = record(files[i], r, 14);
            if (rec[1] == 0 && rec[13] != 1) {
                found = r;
                QCOMPARE(get16(rec, 12), results[i]);
                QCOMPARE(get16(rec, 26), 200);   // rated capacity
                break;
            }
        }
        // With 11 points the summary sits at record 16 × 10 = 160.
        QCOMPARE(found, 16 * (point_counts[i] - 1));   // the last point is the summary
        // control points: records 16g while their state is 0; blocks of groups 1 and 2 only
        const QByteArray point = record(files[i], 16, 13);
        QCOMPARE(get16(point, 0), 0);
        QCOMPARE(get16(point, 14), 0x0003);
        // Record 16 + g holds the 63-register block of group g for the first point.
        const QByteArray block = record(files[i], 16 + 1, 63);
        QCOMPARE(block.size(), 126);
        QCOMPARE(get16(block, 0), 0);
        // Monoblock values are four bytes apart, so monoblock 5 starts 16 bytes after monoblock 1.
        QVERIFY(get16(block, 6) > 11000 && get16(block, 6) < 13500);   // monoblock 1, mV
        QCOMPARE(get16(block, 6 + 4 * 4), 0xFFFF);                        // monoblock 5: none
        QCOMPARE(get16(block, 8 + 4 * 4), 0x7FFF);
        QCOMPARE(get16(record(files[i], 16 + 3, 63), 0), 0xFFFF);        // group 3: erased
        // The record just past the last point is erased.
        QCOMPARE(get16(record(files[i], 16 * point_counts[i], 14), 0), 0xFFFF);
    }
    // the test without temperature sensor
    QCOMPARE(get16(record(16, 0, 14), 22), 0x7FFF);

    // short tests: newest slot 4 gives files 33 to 36; two zero points, then the summary
    const QList<int> short_results{10, 10, 11, 10};
    for (int i = 0; i < 4; ++i) {
        const int file = 33 + i;
        for (int r : {0, 16}) {
            const QByteArray rec = record(file, r, 14);
            QVERIFY(rec[1] == 0 && rec[13] == 1);
        }
        // Record 32 is the summary, after the two points at records 0 and 16.
        QCOMPARE(get16(record(file, 32, 14), 12), short_results[i]);
    }
    QCOMPARE(get16(record(32, 0, 14), 0), 0xFFFF);   // slots 0 and 5 hold no test
    QCOMPARE(get16(record(37, 0, 14), 0), 0xFFFF);
}

void Test_Sim_Controller::scenario_event_ring()
{
    Controller_Data data;
    QString error;
    QVERIFY2(Scenario_Loader::load_file(qEnvironmentVariable("KRD7_SCENARIO"), &data, &error),
             qPrintable(error));
    auto event = [&](int index) {
        QVector<quint16> w;
        data.files.read(2, index, 6, &w);
        return w;
    };
    auto time = [&](int index) {
        const auto w = event(index);
        return (quint32(w[2]) << 16) | w[3];
    };
    // Input register 8 holds the index of the newest event.
    const int newest = data.input.value(8);
    // the ring is full: every record but two holes holds an event, oldest right after the newest
    int present = 0;
    quint32 previous = 0;
    // k from 1 walks the 12288-record ring from just after the newest, wrapping round, so the
    // newest comes last and times must never decrease along the way.
    for (int k = 1; k <= 12288; ++k) {
        const int index = (newest + k) % 12288;
        const auto w = event(index);
        // Erased records, first word 0xFFFF, are skipped.
        if (w[0] != 0)
            continue;
        ++present;
        QVERIFY2(time(index) >= previous, qPrintable(QString::number(index)));
        previous = time(index);
    }
    QCOMPARE(present, 12288 - 2);
    QCOMPARE(event(5000)[0], quint16(0xFFFF));
    // One of the two holes sits just before the newest record, the other at index 5000.
    QCOMPARE(event(newest - 1)[0], quint16(0xFFFF));
    QCOMPARE(time(newest), 1741932900u);   // 2025-03-14 06:15:00
    // a settings save over Modbus from 192.168.1.20
    QCOMPARE(event(3123), QVector<quint16>({0, 0x1000, quint16(time(3123) >> 16),
                                            quint16(time(3123) & 0xFFFF), 0xA302, 0xD006}));
}

void Test_Sim_Controller::scenario_errors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // Errors name the scenario line counted from 1, blank lines included.
    QTest::newRow("unknown section") << "[controller]\n[nothing]\n" << "scenario:2: unknown section";
    QTest::newRow("key outside a section") << "a = 1\n" << "scenario:1: value outside a section";
    QTest::newRow("bad number") << "[controller]\nprotocol_version = 70000\n" << "scenario:2: bad value";
    QTest::newRow("settings offset") << "[settings]\n1764 u32 = 1\n" << "scenario:2: outside the settings record";
    QTest::newRow("text too long") << "[settings]\n16 text:10 = \"0123456789A\"\n" << "scenario:2: text longer";
    QTest::newRow("input outside blocks") << "[input]\n0x0011 u16 = 1\n" << "scenario:2: register 0x11 is outside";
    QTest::newRow("read-only register") << "[settings_read_only]\n0x5003 u16 = 1\n" << "scenario:2: register 0x5003 is not";
    QTest::newRow("event index") << "[events]\n12288 = erased\n" << "scenario:2: bad event index";
    QTest::newRow("event line") << "[events]\n\n7 = 2025-01-01 10:00:00 start\n" << "scenario:3: expected <index>";
    QTest::newRow("test slot") << "[standard_test 6]\n" << "scenario:1: test slot must be 0 to 5";
    QTest::newRow("test point") << "[short_test 0]\npoint = 2025-01-01 10:00:00 0 1.0 50.0\n" << "scenario:2: expected point";
    QTest::newRow("test without points") << "\n[short_test 0]\nresult = 10\n" << "scenario:2: a test needs";
}

void Test_Sim_Controller::scenario_errors()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    Controller_Data data;
    QString error;
    QVERIFY(!Scenario_Loader::load_text(text, &data, &error));
    // Only the start of the message is compared, so the text may continue with details.
    QVERIFY2(error.startsWith(message), qPrintable(error));
}

void Test_Sim_Controller::control_commands()
{
    Fixture f;
    Sim_Engine engine(f.data);
    Control_Commands commands(engine);
    QCOMPARE(commands.execute(QStringLiteral("ping")), QStringLiteral("ok"));
    // fault takes the same text as a rule; faults lists every rule in canonical form, separated by
    // semicolons.
    QCOMPARE(commands.execute(QStringLiteral("fault usb 4 0 silent 3")), QStringLiteral("ok"));
    QCOMPARE(commands.execute(QStringLiteral("fault tcp * * close")), QStringLiteral("ok"));
    QCOMPARE(commands.execute(QStringLiteral("faults")),
             QStringLiteral("ok usb 4 0x0000 silent 3; tcp * * close"));
    QCOMPARE(commands.execute(QStringLiteral("clear usb 4 0")), QStringLiteral("ok"));
    // A second clear of the same target is an error, while clear with no target removes every
    // rule.
    QVERIFY(commands.execute(QStringLiteral("clear usb 4 0")).startsWith(QLatin1String("error ")));
    QCOMPARE(commands.execute(QStringLiteral("clear")), QStringLiteral("ok"));
    QCOMPARE(commands.execute(QStringLiteral("faults")), QStringLiteral("ok"));
    QVERIFY(commands.execute(QStringLiteral("fault usb 4 0 boom")).startsWith(QLatin1String("error ")));

    QCOMPARE(commands.execute(QStringLiteral("input 1 500")), QStringLiteral("ok"));
    // input sets an input register, which reads back at once over USB.
    QCOMPARE(get16(f.usb(read_pdu(4, 1, 1)), 2), 500);
    QVERIFY(commands.execute(QStringLiteral("input 0x11 1")).startsWith(QLatin1String("error ")));
    QCOMPARE(commands.execute(QStringLiteral("clock 1741944400")), QStringLiteral("ok"));
    // status shows the clock just set and an untouched controller: no session, no commits or clock
    // sets, and -1 for no battery command or contactor mask.
    QCOMPARE(commands.execute(QStringLiteral("status")),
             QStringLiteral("ok clock=1741944400 session=closed commits=0 clock_sets=0 "
                            "battery_command=-1 contactor_mask=-1"));
    QVERIFY(commands.execute(QStringLiteral("launch")).startsWith(QLatin1String("error unknown command")));
}

QTEST_GUILESS_MAIN(Test_Sim_Controller)
#include "test_sim_controller.moc"
