// The dravex command line against the worked frames and the buffer limits.
#include "bridge/Dravex_Frames.h"

#include <QtTest>

#include <limits>

namespace {

std::vector<std::string> command_line(const QString &line)
{
    // The first entry stands as argv[0]; the empty line leaves only that entry.
    std::vector<std::string> args{"dravex"};
    for (const QString &arg : line.split(' ', Qt::SkipEmptyParts))
        args.push_back(arg.toStdString());
    return args;
}

// numbers(0, 3) gives "0 1 2".
QString numbers(int first, int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QString::number(first + i);
    return list.join(' ');
}

QByteArray bytes(const std::vector<std::uint8_t> &v)
{
    return QByteArray(reinterpret_cast<const char *>(v.data()), int(v.size()));
}

// The frame is 3 + 7n bytes: n = 2 gives 11 0E, n = 18 gives 81 7E, and n = 36 gives FF FC with
// 255 bytes in all. Each record has 6, then the file, record and length as 16-bit big-endian
// values, so file 300 becomes 01 2C.
QByteArray file_frame(int n, int file, int first_record, int length)
{
    QByteArray frame;
    frame.append(char((7 * n + 3) & 0xFF)).append(char(0x14)).append(char((7 * n) & 0xFF));
    for (int k = 0; k < n; ++k) {
        const int record = first_record + k;
        frame.append(char(6)).append(char(file >> 8)).append(char(file & 0xFF));
        frame.append(char(record >> 8)).append(char(record & 0xFF));
        frame.append(char(length >> 8)).append(char(length & 0xFF));
    }
    return frame;
}

}

// Needed so that QFETCH can carry Dravex_Exchange_Kind through a data column.
Q_DECLARE_METATYPE(Dravex_Exchange_Kind)

class Test_Dravex_Frames : public QObject
{
    Q_OBJECT

private slots:
    void frames_data();
    void frames();
    void dispatch_data();
    void dispatch();
    void refusals_data();
    void refusals();
    void password_from_reader_data();
    void password_from_reader();
    void decimal_arguments_data();
    void decimal_arguments();
};

void Test_Dravex_Frames::frames_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<Dravex_Exchange_Kind>("kind");
    // The read_size is 256 for every row, the whole buffer.
    QTest::addColumn<int>("read_size");  // every reply is read whole into the 256-byte buffer
    QTest::addColumn<int>("printed");

    const auto read = Dravex_Exchange_Kind::Read;
    const auto poll = Dravex_Exchange_Kind::Write_And_Poll;

    // the worked frames
    QTest::newRow("read input") << "read 6 4 0 17" << QByteArray::fromHex("060400000011") << read << 256 << 37;
    // A read prints 3 + 2 per register: 17 gives 37, 100 gives 203, and 126 gives 255.
    QTest::newRow("read holding") << "read 6 3 20480 100" << QByteArray::fromHex("060350000064") << read << 256 << 203;
    QTest::newRow("eventlog 2") << "eventlog 2 100 101"
        << QByteArray::fromHex("11140E0600020064000606000200650006") << read << 256 << 31;
    QTest::newRow("point_one") << "point_one 16 1 5" << QByteArray::fromHex("0A14070600100005000E") << read << 256 << 33;
    QTest::newRow("write") << "write 12288 2 1 515" << QByteArray::fromHex("0B10300000020400010203")
        << Dravex_Exchange_Kind::Write << 256 << 6;

    // the fixed frames
    QTest::newRow("open_write") << "open_write" << QByteArray::fromHex("060340000002")
        << Dravex_Exchange_Kind::Open_Write << 256 << 7;
    QTest::newRow("close_write") << "close_write 1 2 3 4 5 6 7 8 9 10"
        << QByteArray::fromHex("13 10 40 00 00 06 0C 01 02 03 04 05 06 07 08 09 0A 00 01") << poll << 256 << 6;
    QTest::newRow("set_date_time") << "set_date_time 65 66 67 68 69 70 99 1 2 3"
        << QByteArray::fromHex("11 10 41 00 00 05 0A 41 42 43 44 45 46 63 01 02 03") << poll << 256 << 6;
    QTest::newRow("ab_work cut") << "ab_work 1 2 3 4 5 6 300"
        << QByteArray::fromHex("0F 10 42 00 00 04 08 01 02 03 04 05 06 00 2C") << poll << 256 << 6;
    QTest::newRow("contactors") << "contactors_hand_change 48 49 50 51 52 53 9"
        << QByteArray::fromHex("0F 10 47 00 00 04 08 30 31 32 33 34 35 00 09") << poll << 256 << 6;
    // Each password argument keeps its low byte: -1 gives FF, 256 gives 00, 511 gives FF, "a"
    // gives 00, "7x" gives 07 and "+8" gives 08. The command -3 takes two bytes, 00 FD.
    QTest::newRow("password bytes cut") << "ab_work -1 256 511 a 7x +8 -3"
        << QByteArray::fromHex("0F 10 42 00 00 04 08 FF 00 FF 00 07 08 00 FD") << poll << 256 << 6;

    // edge cases
    QTest::newRow("eventlog 0") << "eventlog 0" << QByteArray::fromHex("031400") << read << 256 << 3;
    QTest::newRow("write 0 registers") << "write 12288 0" << QByteArray::fromHex("07103000000000")
        << Dravex_Exchange_Kind::Write << 256 << 6;
    // Records keep their low 16 bits: 65536 gives 0000, -1 gives FFFF, and 65637 gives 0065, that
    // is 65637 - 65536 = 101.
    QTest::newRow("records cut to 16 bits") << "eventlog 3 65536 -1 65637"
        << QByteArray::fromHex("18 14 15 06 0002 0000 0006 06 0002 FFFF 0006 06 0002 0065 0006") << read << 256 << 45;
    // Likewise 65537 gives 0001 and 99999 gives 869F, which is 99999 - 65536.
    QTest::newRow("values cut to 16 bits") << "write 1 3 65537 -1 99999"
        << QByteArray::fromHex("0D 10 0001 0003 06 0001 FFFF 869F") << Dravex_Exchange_Kind::Write << 256 << 6;
    QTest::newRow("extra records ignored") << "eventlog 1 7 8 9" << QByteArray::fromHex("0A 14 07 06 0002 0007 0006")
        << read << 256 << 17;
    QTest::newRow("extra values ignored") << "write 16 1 5 6 7" << QByteArray::fromHex("09 10 0010 0001 02 0005")
        << Dravex_Exchange_Kind::Write << 256 << 6;
    QTest::newRow("tests") << "tests 3 1 2" << QByteArray::fromHex("0A 14 07 06 0003 0002 003F") << read << 256 << 131;
    // point_one prints 33 whatever the record count, as the 36-record row also shows.
    QTest::newRow("point_one reply fixed") << "point_one 16 2 5 6"
        << QByteArray::fromHex("11 14 0E 06 0010 0005 000E 06 0010 0006 000E") << read << 256 << 33;
    // The first read argument sets the frame length: 3 cuts the frame to 03 04 00, and 8 pads it
    // with zeros.
    QTest::newRow("read short frame") << "read 3 4 0 17" << QByteArray::fromHex("030400") << read << 256 << 37;
    QTest::newRow("read padded frame") << "read 8 4 1 2" << QByteArray::fromHex("08 04 0001 0002 00 00") << read << 256 << 7;
    // 260 keeps only its low byte, 04. Zero registers print only 3 bytes.
    QTest::newRow("read function cut") << "read 6 260 65535 0" << QByteArray::fromHex("06 04 FFFF 0000") << read << 256 << 3;

    // the largest frames and replies the buffers hold
    QByteArray longest_read(256, 0);
    // 256 becomes 00 as the length byte, and the remaining 250 bytes stay zero, filling the buffer
    // exactly.
    longest_read.replace(0, 6, QByteArray::fromHex("000400000001"));
    QTest::newRow("read 256 bytes sent") << "read 256 4 0 1" << longest_read << read << 256 << 5;
    QTest::newRow("read 126 registers") << "read 6 4 0 126" << QByteArray::fromHex("06040000007E") << read << 256 << 255;
    QTest::newRow("eventlog 18") << "eventlog 18 " + numbers(0, 18) << file_frame(18, 2, 0, 6) << read << 256 << 255;
    QTest::newRow("point_one 36") << "point_one 9 36 " + numbers(1, 36) << file_frame(36, 9, 1, 14) << read << 256 << 33;
    QTest::newRow("tests 36") << "tests 300 36 " + numbers(2, 36) << file_frame(36, 300, 2, 63) << read << 256 << 131;
    // A write frame is 7 + 2 per register: 124 gives FF, 255 bytes, with F8 = 248 data bytes.
    QByteArray longest_write = QByteArray::fromHex("FF 10 3000 007C F8");
    for (int i = 0; i < 124; ++i)
        longest_write.append(char(0)).append(char(i));
    QTest::newRow("write 124") << "write 12288 124 " + numbers(0, 124) << longest_write
        << Dravex_Exchange_Kind::Write << 256 << 6;
}

void Test_Dravex_Frames::frames()
{
    QFETCH(QString, line);
    QFETCH(QByteArray, frame);
    QFETCH(Dravex_Exchange_Kind, kind);
    QFETCH(int, read_size);
    QFETCH(int, printed);

    const Dravex_Plan plan = Dravex_Frames::plan_command_line(command_line(line));
    QVERIFY2(plan.refusal.empty(), plan.refusal.c_str());
    // Every row here is a single command, so the plan must hold exactly one.
    QCOMPARE(int(plan.commands.size()), 1);
    const Dravex_Command &command = plan.commands.front();
    QCOMPARE(bytes(command.frame).toHex(' '), frame.toHex(' '));
    QCOMPARE(command.kind, kind);
    QCOMPARE(int(command.read_size), read_size);
    QCOMPARE(int(command.print_length), printed);
    QVERIFY(command.print_length <= 256);
    // Both limits hold for every row, the largest rows included.
    QVERIFY(command.frame.size() <= 256);
}

void Test_Dravex_Frames::dispatch_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("words");

    QTest::newRow("no arguments") << "" << QStringList();
    QTest::newRow("no command word") << "Read READ readx 6 4 0 17" << QStringList();
    // Words before the first command word are skipped.
    QTest::newRow("leading junk") << "foo 12 read 6 4 0 17" << QStringList{"read"};
    QTest::newRow("first read only") << "read 6 4 0 17 read 6 4 256 34" << QStringList{"read"};
    // Nothing after a write or close_write is planned, while poll commands let the scan go on.
    QTest::newRow("write ends the line") << "write 1 1 5 ab_work 1 2 3 4 5 6 1" << QStringList{"write"};
    QTest::newRow("close_write ends the line")
        << "close_write 1 2 3 4 5 6 7 8 9 10 read 6 4 0 17" << QStringList{"close_write"};
    QTest::newRow("poll commands go on") << "ab_work 1 2 3 4 5 6 1 contactors_hand_change 1 2 3 4 5 6 2 read 6 4 0 1"
        << QStringList{"ab_work", "contactors_hand_change", "read"};
    // set_date_time takes ten arguments, so "open_write" is its tenth, which reads as 0. It is
    // still found as a command word, and no refusal comes.
    QTest::newRow("arguments scanned as words")
        << "set_date_time 1 2 3 4 5 6 7 8 9 open_write" << QStringList{"set_date_time", "open_write"};
}

void Test_Dravex_Frames::dispatch()
{
    QFETCH(QString, line);
    QFETCH(QStringList, words);

    // No reader is passed, since none of these lines uses a dash.
    const Dravex_Plan plan = Dravex_Frames::plan_command_line(command_line(line));
    QVERIFY2(plan.refusal.empty(), plan.refusal.c_str());
    QStringList got;
    for (const Dravex_Command &command : plan.commands)
        got << QString::fromStdString(command.word);
    QCOMPARE(got, words);
}

void Test_Dravex_Frames::refusals_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("refusal");

    QTest::newRow("read missing count") << "read 6 4 0" << "Error: read: missing arguments";
    QTest::newRow("read 127 registers") << "read 6 4 0 127" << "Error: read: register count over 126";
    // The row expects -1 to fail the count limit, not to pass as a small number.
    QTest::newRow("read count -1") << "read 6 4 0 -1" << "Error: read: register count over 126";
    QTest::newRow("read 257 bytes sent") << "read 257 4 0 1" << "Error: read: frame length over 256";
    QTest::newRow("read -1 bytes sent") << "read -1 4 0 1" << "Error: read: frame length over 256";
    QTest::newRow("eventlog no N") << "eventlog" << "Error: eventlog: missing arguments";
    QTest::newRow("eventlog 19") << "eventlog 19 " + numbers(0, 19) << "Error: eventlog: record count over 18";
    // Three records are announced but only two follow.
    QTest::newRow("eventlog few records") << "eventlog 3 1 2" << "Error: eventlog: missing arguments";
    QTest::newRow("point_one 37") << "point_one 1 37 " + numbers(0, 37) << "Error: point_one: record count over 36";
    QTest::newRow("point_one no record") << "point_one 16 1" << "Error: point_one: missing arguments";
    QTest::newRow("tests no N") << "tests 1" << "Error: tests: missing arguments";
    QTest::newRow("write 125") << "write 12288 125 " + numbers(0, 125) << "Error: write: register count over 124";
    QTest::newRow("write few values") << "write 12288 2 1" << "Error: write: missing arguments";
    QTest::newRow("write no count") << "write 12288" << "Error: write: missing arguments";
    QTest::newRow("close_write 9 bytes") << "close_write 1 2 3 4 5 6 7 8 9" << "Error: close_write: missing arguments";
    QTest::newRow("set_date_time 3 bytes") << "set_date_time 1 2 3" << "Error: set_date_time: missing arguments";
    QTest::newRow("ab_work no command") << "ab_work 1 2 3 4 5 6" << "Error: ab_work: missing arguments";
    QTest::newRow("contactors no mask") << "contactors_hand_change 1 2 3 4 5 6"
        << "Error: contactors_hand_change: missing arguments";
    // a refused command later on the line refuses the whole line before anything runs
    QTest::newRow("second command refused") << "ab_work 1 2 3 4 5 6 1 set_date_time 1"
        << "Error: set_date_time: missing arguments";
}

void Test_Dravex_Frames::refusals()
{
    QFETCH(QString, line);
    QFETCH(QString, refusal);

    const Dravex_Plan plan = Dravex_Frames::plan_command_line(command_line(line));
    QCOMPARE(QString::fromStdString(plan.refusal), refusal);
    // A refusal leaves no command at all, so nothing runs.
    QVERIFY(plan.commands.empty());
}

void Test_Dravex_Frames::password_from_reader_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QByteArray>("input");    // what the reader has; six bytes per call
    QTest::addColumn<QByteArray>("frames");   // every frame of the plan, one after another
    QTest::addColumn<int>("reads");           // reader calls
    QTest::addColumn<QString>("refusal");

    const QByteArray pass("T3st01");
    const QByteArray other("Zz9Yy8");
    const auto hex = [](const char *h) { return QByteArray::fromHex(h); };

    // A dash where the password goes takes six bytes from the reader; the other arguments keep
    // their places around it.
    QTest::newRow("close_write: after the open bytes") << "close_write 1 2 3 4 -" << pass
        << hex("13 10 40 00 00 06 0C 01 02 03 04") + pass + hex("00 01") << 1 << "";
    QTest::newRow("set_date_time: before the time") << "set_date_time - 101 67 161 0" << pass
        << hex("11 10 41 00 00 05 0A") + pass + hex("65 43 A1 00") << 1 << "";
    QTest::newRow("ab_work") << "ab_work - 300" << pass << hex("0F 10 42 00 00 04 08") + pass + hex("00 2C") << 1 << "";
    QTest::newRow("contactors_hand_change") << "contactors_hand_change - 5" << pass
        << hex("0F 10 47 00 00 04 08") + pass + hex("00 05") << 1 << "";
    // The six bytes are copied as they stand, with no decimal parsing.
    QTest::newRow("raw bytes, not decimal text") << "set_date_time - 1 2 3 4" << hex("00 FF 2D 0A 20 39")
        << hex("11 10 41 00 00 05 0A 00 FF 2D 0A 20 39 01 02 03 04") << 1 << "";
    QTest::newRow("each dash takes the next six") << "set_date_time - 1 2 3 4 ab_work - 7" << pass + other
        << hex("11 10 41 00 00 05 0A") + pass + hex("01 02 03 04 0F 10 42 00 00 04 08") + other + hex("00 07")
        << 2 << "";
    QTest::newRow("extra arguments after close_write ignored") << "close_write 1 2 3 4 - 9 9" << pass
        << hex("13 10 40 00 00 06 0C 01 02 03 04") + pass + hex("00 01") << 1 << "";
    // elsewhere a dash is a number without digits, as before
    QTest::newRow("dash at an open byte reads 0") << "close_write - 2 3 4 5 6 7 8 9 10" << pass
        << hex("13 10 40 00 00 06 0C 00 02 03 04 05 06 07 08 09 0A 00 01") << 0 << "";
    QTest::newRow("dash at a time byte reads 0") << "set_date_time 1 2 3 4 5 6 - 8 9 10" << pass
        << hex("11 10 41 00 00 05 0A 01 02 03 04 05 06 00 08 09 0A") << 0 << "";
    // Six decimal arguments still give the same six bytes as pass, with no reader call.
    QTest::newRow("password arguments still taken") << "ab_work 84 51 115 116 48 49 1" << QByteArray()
        << hex("0F 10 42 00 00 04 08") + pass + hex("00 01") << 0 << "";

    QTest::newRow("fewer than six bytes") << "set_date_time - 1 2 3 4" << QByteArray("T3st0")
        << QByteArray() << 1 << "Error: set_date_time: the password needs 6 bytes on standard input";
    QTest::newRow("no bytes") << "close_write 1 2 3 4 -" << QByteArray()
        << QByteArray() << 1 << "Error: close_write: the password needs 6 bytes on standard input";
    // The first dash reads six bytes and the second finds only "Zz", so two calls are made and the
    // whole line is refused.
    QTest::newRow("second dash finds too few") << "ab_work - 1 contactors_hand_change - 2" << pass + "Zz"
        << QByteArray() << 2 << "Error: contactors_hand_change: the password needs 6 bytes on standard input";
    // Missing arguments are found before any reader call, so no input is used.
    QTest::newRow("time bytes missing: the input is not read") << "set_date_time - 1 2 3" << pass
        << QByteArray() << 0 << "Error: set_date_time: missing arguments";
    QTest::newRow("command value missing") << "ab_work -" << pass
        << QByteArray() << 0 << "Error: ab_work: missing arguments";
}

void Test_Dravex_Frames::password_from_reader()
{
    QFETCH(QString, line);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, frames);
    QFETCH(int, reads);
    QFETCH(QString, refusal);

    int calls = 0;
    const auto reader = [&](Dravex_Frames::Password &password) {
        // Call k takes bytes 6k to 6k+5; past the end of the input, mid gives fewer than six bytes
        // and the reader fails.
        const QByteArray next = input.mid(6 * calls++, 6);
        if (next.size() < 6)
            return false;
        std::copy(next.begin(), next.end(), password.begin());
        return true;
    };
    const Dravex_Plan plan = Dravex_Frames::plan_command_line(command_line(line), reader);

    QCOMPARE(QString::fromStdString(plan.refusal), refusal);
    QByteArray all;
    for (const Dravex_Command &command : plan.commands) {
        // Every planned command in these rows is a poll command.
        QCOMPARE(command.kind, Dravex_Exchange_Kind::Write_And_Poll);
        all += bytes(command.frame);
    }
    QCOMPARE(all.toHex(' '), frames.toHex(' '));
    // Counts failing calls as well, which the refusal rows rely on.
    QCOMPARE(calls, reads);
}

void Test_Dravex_Frames::decimal_arguments_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("byte");

    // Parsing clamps to the 32-bit range, as the rows past it expect.
    const int max = std::numeric_limits<std::int32_t>::max();
    const int min = std::numeric_limits<std::int32_t>::min();
    QTest::newRow("plain") << "17" << 17 << 17 << 17;
    QTest::newRow("leading zeros") << "0010" << 10 << 10 << 10;
    // Leading blanks and one sign are allowed. The word and byte keep the low 16 and 8 bits of the
    // clamped value, so -1 gives FFFF and FF, and +300 gives byte 2C.
    QTest::newRow("blanks and minus") << " \t-1" << -1 << 0xFFFF << 0xFF;
    QTest::newRow("plus") << "+300" << 300 << 300 << 0x2C;
    QTest::newRow("stops at letter") << "12abc" << 12 << 12 << 12;
    QTest::newRow("stops at blank") << "4 2" << 4 << 4 << 4;
    // Parsing stops at the x, so only the 0 counts.
    QTest::newRow("no hex") << "0x10" << 0 << 0 << 0;
    QTest::newRow("text") << "abc" << 0 << 0 << 0;
    QTest::newRow("empty") << "" << 0 << 0 << 0;
    QTest::newRow("sign only") << "-" << 0 << 0 << 0;
    QTest::newRow("two signs") << "--5" << 0 << 0 << 0;
    // 65536 has zero low 16 bits, so both the word and the byte are 0.
    QTest::newRow("65536") << "65536" << 65536 << 0 << 0;
    QTest::newRow("int max") << "2147483647" << max << 0xFFFF << 0xFF;
    // Values past the range stay at the limit; the maximum keeps FFFF and FF, and the minimum
    // keeps 0 in both.
    QTest::newRow("above int max") << "2147483648" << max << 0xFFFF << 0xFF;
    QTest::newRow("far above") << "99999999999999999999999" << max << 0xFFFF << 0xFF;
    QTest::newRow("int min") << "-2147483648" << min << 0 << 0;
    QTest::newRow("below int min") << "-2147483649" << min << 0 << 0;
    QTest::newRow("far below") << "-99999999999999999999999" << min << 0 << 0;
}

void Test_Dravex_Frames::decimal_arguments()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(int, word);
    QFETCH(int, byte);

    const std::string s = text.toStdString();
    QCOMPARE(int(Dravex_Frames::decimal_argument(s)), value);
    QCOMPARE(int(Dravex_Frames::word_argument(s)), word);
    QCOMPARE(int(Dravex_Frames::byte_argument(s)), byte);
}

// No application object is built, since these tests only call plain functions.
QTEST_APPLESS_MAIN(Test_Dravex_Frames)
#include "test_dravex_frames.moc"
