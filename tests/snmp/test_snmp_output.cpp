// Taking the net-snmp tools' output apart: lines, wrapped and empty values, the three texts of
// a missing object, numbers as the tools print them, octet strings and controller dates.

#include "snmp/Snmp_Output.h"

#include <QtTest>

namespace {

using Exception = Snmp_Line::Exception;

// an output captured from the test agent (tests/snmp/fixtures)
QByteArray fixture(const QString &name)
{
    // Builds the path from the KRD7_SOURCE_DIR environment variable. A fixture that cannot be
    // opened gives the text "<no fixture>", which holds no value line. captured_outputs then fails
    // on its count comparison instead of indexing an empty vector.
    QFile file(qEnvironmentVariable("KRD7_SOURCE_DIR") + QStringLiteral("/tests/snmp/fixtures/")
               + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no fixture>");
}

// Takes its argument by value, so replace() changes only the copy. Every "\n" becomes "\r\n",
// which lets a row check that Windows line ends yield the same objects as plain newlines.
QByteArray crlf(QByteArray text)
{
    return text.replace("\n", "\r\n");
}

} // namespace

// Registers the exception enum with the meta-type system; QTest::addColumn<Exception> and QFETCH
// need this to store and read it in a data row.
Q_DECLARE_METATYPE(Snmp_Line::Exception)

class Test_Snmp_Output : public QObject
{
    Q_OBJECT
private slots:
    // Each *_data slot fills the rows that QtTest then runs, one at a time, through the slot of
    // the same name.
    void lines_data();
    void lines();
    void values_data();
    void values();
    void numbers_data();
    void numbers();
    void hex_string_to_bytes_data();
    void hex_string_to_bytes();
    void snmp_date_string_data();
    void snmp_date_string();
    void controller_moment_data();
    void controller_moment();
    void captured_outputs_data();
    void captured_outputs();
};

// Each row pairs a raw tool output with the object names that Snmp_Output::parse must yield, in
// order. A row passes only if both the count and the order match.
void Test_Snmp_Output::lines_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QStringList>("objects");

    // The description value is wrapped: its second physical line holds only hex pairs. That line
    // must join the previous value rather than become a fourth object.
    const QByteArray walk =
        "ZELMOR-KRD7::psSerial.0 = Gauge32: 70412\n"
        "ZELMOR-KRD7::psDescription.0 = Hex-STRING: DD CF D3 2D 34 38 20 C0 D2 D1 30 31 32 33 34 35 \n"
        "36 37 38 39 \n"
        "ZELMOR-KRD7::psFWRevision.0 = INTEGER: 2113\n";
    const QStringList walk_objects{"psSerial.0", "psDescription.0", "psFWRevision.0"};
    QTest::newRow("walk, wrapped hex") << walk << walk_objects;
    QTest::newRow("carriage returns") << crlf(walk) << walk_objects;
    // Drops the final newline, so the last line must still be read without a terminator.
    QTest::newRow("no newline at the end") << walk.left(walk.size() - 1) << walk_objects;
    // Empty output and output of blank lines alone (mixed "\n" and "\r\n") both yield no lines at
    // all.
    QTest::newRow("empty output") << QByteArray() << QStringList();
    QTest::newRow("nothing but blank lines") << QByteArray("\n\n\r\n") << QStringList();
    // a line that is neither a value nor the rest of one counts for nothing
    QTest::newRow("stray text") << QByteArray("Timeout: No Response from 127.0.0.1:161\n"
                                              "ZELMOR-KRD7::psTime.0 = \"\"\n")
                                << QStringList{"psTime.0"};
    // The explicit size 61 keeps the zero byte and the bytes after it inside the array. parse must
    // stop at the zero, so the second object never appears.
    QTest::newRow("text after a zero byte")
        << QByteArray("ZELMOR-KRD7::psTime.0 = \"\"\n\0ZELMOR-KRD7::psSerial.0 = Gauge32: 1\n", 61)
        << QStringList{"psTime.0"};
    // a view that ends right after an object: the value, then the end line of the same name
    QTest::newRow("end of view after a value")
        << QByteArray("ZELMOR-KRD7::psLightProtStatus.0 = INTEGER: 0\n"
                      "ZELMOR-KRD7::psLightProtStatus.0 = No more variables left in this MIB View "
                      "(It is past the end of the MIB tree)\n")
        << QStringList{"psLightProtStatus.0", "psLightProtStatus.0"};
    // The newline and the " = " sit inside the quotes, so they belong to the operator name's value
    // and must not open a new line.
    QTest::newRow("string with a line break")
        << QByteArray("ZELMOR-KRD7::stSNMPOperatorName.0 = STRING: \"first\nsecond = x\"\n"
                      "ZELMOR-KRD7::stSNMPSAuthAlgo.0 = INTEGER: 2\n")
        << QStringList{"stSNMPOperatorName.0", "stSNMPSAuthAlgo.0"};
    // The module prefix with its "::" is optional; a bare object name is read the same way.
    QTest::newRow("module left out") << QByteArray("psTime.0 = \"\"\n") << QStringList{"psTime.0"};
}

void Test_Snmp_Output::lines()
{
    QFETCH(QByteArray, output);
    QFETCH(QStringList, objects);
    QStringList found;
    // Collects the object of each parsed line. Comparing whole lists shows where an extra or a
    // lost line occurs.
    for (const Snmp_Line &line : Snmp_Output::parse(output))
        found << line.object;
    QCOMPARE(found, objects);
}

// Each row is one output line plus the fields parse must fill. base is the name before the first
// dot and instance is what follows it. type is the word before the colon, followed by the
// exception, the raw octets and the decoded text.
void Test_Snmp_Output::values_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("instance");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<Exception>("exception");
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QString>("text");

    const QByteArray end_of_view =
        "No more variables left in this MIB View (It is past the end of the MIB tree)";
    // The two physical lines are joined into 18 bytes, and text() turns those bytes into the
    // expected Cyrillic string.
    QTest::newRow("wrapped hex joined")
        << QByteArray("ZELMOR-KRD7::psDescription.0 = Hex-STRING: DD CF D3 2D 34 38 20 C0 D2 D1 "
                      "30 31 32 33 34 35 \n36 37 \n")
        << "psDescription" << "0" << QByteArray("Hex-STRING") << Exception::None
        << QByteArray::fromHex("DDCFD32D343820C0D2D13031323334353637")
        << QStringLiteral("ЭПУ-48 АТС01234567");
    // A value of just two quotes has no type word, so type is empty, as are the octets and the
    // text.
    QTest::newRow("empty octet string")
        << QByteArray("ZELMOR-KRD7::stSNMPOperatorName.0 = \"\"\n") << "stSNMPOperatorName" << "0"
        << QByteArray() << Exception::None << QByteArray() << QString();
    QTest::newRow("string, escapes undone")
        << QByteArray("ZELMOR-KRD7::stSNMPOperatorName.0 = STRING: \"a b\\\"c\\\\\"\n")
        << "stSNMPOperatorName" << "0" << QByteArray("STRING") << Exception::None
        << QByteArray("a b\"c\\") << QStringLiteral("a b\"c\\");
    // A newline inside the quotes stays part of both the octets and the text.
    QTest::newRow("string with a line break")
        << QByteArray("ZELMOR-KRD7::stIPaddress.0 = STRING: \"10.0.0.1\n\"\n") << "stIPaddress"
        << "0" << QByteArray("STRING") << Exception::None << QByteArray("10.0.0.1\n")
        << QStringLiteral("10.0.0.1\n");
    // octets() keeps all five bytes, including the zero and the byte after it. text() stops at the
    // zero and gives "adm".
    QTest::newRow("text up to its zero byte")
        << QByteArray("ZELMOR-KRD7::stSNMPAdministratorName.0 = Hex-STRING: 61 64 6D 00 78 \n")
        << "stSNMPAdministratorName" << "0" << QByteArray("Hex-STRING") << Exception::None
        << QByteArray("adm\0x", 5) << QStringLiteral("adm");
    // In a missing-object line the name has no dot, so instance is empty. Type, octets and text
    // are empty too, and only exception tells what happened.
    QTest::newRow("no such object")
        << QByteArray("ZELMOR-KRD7::psBatterySettings = No Such Object available on this agent "
                      "at this OID\n")
        << "psBatterySettings" << "" << QByteArray() << Exception::No_Such_Object << QByteArray()
        << QString();
    QTest::newRow("no such instance")
        << QByteArray("ZELMOR-KRD7::psAlarm1Table = No Such Instance currently exists at this OID\n")
        << "psAlarm1Table" << "" << QByteArray() << Exception::No_Such_Instance << QByteArray()
        << QString();
    // The end-of-view text is matched as the whole value after the group name, giving End_Of_View
    // with an empty instance.
    QTest::newRow("end of view, named after the group")
        << QByteArray("ZELMOR-KRD7::psAlarmsMasks = ") + end_of_view + "\n" << "psAlarmsMasks" << ""
        << QByteArray() << Exception::End_Of_View << QByteArray() << QString();
    // the exception texts count only as the whole value, not inside a text
    QTest::newRow("exception text inside a string")
        << QByteArray("ZELMOR-KRD7::stSNMPOperatorName.0 = STRING: \"No Such Object available on "
                      "this agent at this OID\"\n")
        << "stSNMPOperatorName" << "0" << QByteArray("STRING") << Exception::None
        << QByteArray("No Such Object available on this agent at this OID")
        << QStringLiteral("No Such Object available on this agent at this OID");
    // Instance is everything after the first dot, here "2.17". The octets of an INTEGER are its
    // printed digits.
    QTest::newRow("table cell") << QByteArray("ZELMOR-KRD7::psBlockVoltage.2.17 = INTEGER: 1275\n")
                                << "psBlockVoltage" << "2.17" << QByteArray("INTEGER")
                                << Exception::None << QByteArray("1275") << QStringLiteral("1275");
}

void Test_Snmp_Output::values()
{
    QFETCH(QByteArray, output);
    QFETCH(QString, base);
    QFETCH(QString, instance);
    QFETCH(QByteArray, type);
    QFETCH(Exception, exception);
    QFETCH(QByteArray, octets);
    QFETCH(QString, text);
    const QVector<Snmp_Line> lines = Snmp_Output::parse(output);
    // Every row holds exactly one value line, so the single parsed line is compared field by
    // field.
    QCOMPARE(lines.size(), 1);
    const Snmp_Line &line = lines.first();
    QCOMPARE(line.base, base);
    QCOMPARE(line.instance, instance);
    QCOMPARE(line.type, type);
    QCOMPARE(line.exception, exception);
    // missing() must be true exactly when the exception is not None.
    QCOMPARE(line.missing(), exception != Exception::None);
    QCOMPARE(line.octets(), octets);
    QCOMPARE(line.text(), text);
}

// word16 and word32 hold -1 when the conversion must fail. The slot then expects the ok flag to be
// false and the returned word to be 0.
void Test_Snmp_Output::numbers_data()
{
    QTest::addColumn<QByteArray>("rest");
    QTest::addColumn<bool>("is_number");
    QTest::addColumn<qint64>("number");
    QTest::addColumn<int>("word16"); // -1: not a 16-bit value
    QTest::addColumn<qint64>("word32"); // -1: not a 32-bit value

    QTest::newRow("integer") << QByteArray("INTEGER: 5400") << true << qint64(5400) << 5400 << qint64(5400);
    // A trailing unit is ignored; only the first word after the type is read.
    QTest::newRow("with units") << QByteArray("INTEGER: 5400 V") << true << qint64(5400) << 5400 << qint64(5400);
    // 70412 exceeds 65535, so only the 32-bit conversion succeeds.
    QTest::newRow("gauge") << QByteArray("Gauge32: 70412") << true << qint64(70412) << -1 << qint64(70412);
    // A negative value comes back in two's complement: -25 is 65536 - 25 = 0xFFE7 in 16 bits and
    // 0xFFFFFFE7 in 32 bits.
    QTest::newRow("negative") << QByteArray("INTEGER: -25") << true << qint64(-25) << 0xFFE7
                              << qint64(0xFFFFFFE7);
    // -2^31 is the lowest 32-bit value and is stored as 0x80000000; it lies far below the 16-bit
    // range.
    QTest::newRow("most negative 32-bit") << QByteArray("INTEGER: -2147483648") << true
                                          << qint64(-2147483648LL) << -1 << qint64(0x80000000LL);
    // 4000000000 is above the signed 32-bit maximum but fits unsigned, so word32 accepts it.
    QTest::newRow("above 2^31") << QByteArray("INTEGER: 4000000000") << true << qint64(4000000000LL)
                                << -1 << qint64(4000000000LL);
    // 2^32 needs 33 bits, so word32 fails while number() still gives the full value.
    QTest::newRow("above 2^32") << QByteArray("INTEGER: 4294967296") << true << qint64(4294967296LL)
                                << -1 << qint64(-1);
    // Together with the next row, this puts the 16-bit edges at 65535 at the top and -32768
    // (0x8000) at the bottom.
    QTest::newRow("highest 16-bit") << QByteArray("INTEGER: 65535") << true << qint64(65535) << 65535
                                    << qint64(65535);
    QTest::newRow("lowest 16-bit") << QByteArray("INTEGER: -32768") << true << qint64(-32768) << 0x8000
                                   << qint64(0xFFFF8000LL);
    // A STRING is not a number even when its characters are digits. number() returns false and n
    // stays 0.
    QTest::newRow("not a number") << QByteArray("STRING: \"12\"") << false << qint64(0) << -1 << qint64(-1);
    QTest::newRow("empty") << QByteArray("\"\"") << false << qint64(0) << -1 << qint64(-1);
    // Empty and missing values are not numbers either.
    QTest::newRow("missing") << QByteArray("No Such Instance currently exists at this OID") << false
                             << qint64(0) << -1 << qint64(-1);
}

void Test_Snmp_Output::numbers()
{
    QFETCH(QByteArray, rest);
    QFETCH(bool, is_number);
    QFETCH(qint64, number);
    QFETCH(int, word16);
    QFETCH(qint64, word32);
    // Wraps rest into a complete line for one object, so each row varies only the value part.
    const QVector<Snmp_Line> lines = Snmp_Output::parse("ZELMOR-KRD7::psLoadVoltage.0 = " + rest + "\n");
    QCOMPARE(lines.size(), 1);
    qint64 n = 0;
    QCOMPARE(lines[0].number(&n), is_number);
    QCOMPARE(n, number);
    bool ok16 = false, ok32 = false;
    // Both flags start false, so each conversion must set its own flag to pass.
    const quint16 w16 = lines[0].word16(&ok16);
    const quint32 w32 = lines[0].word32(&ok32);
    QCOMPARE(ok16, word16 >= 0);
    // On failure the returned word must be 0, not a truncated value.
    QCOMPARE(int(w16), word16 >= 0 ? word16 : 0);
    QCOMPARE(ok32, word32 >= 0);
    QCOMPARE(qint64(w32), word32 >= 0 ? word32 : 0);
}

// warned marks input that must be rejected with a logged warning and an empty result, never a
// partial one.
void Test_Snmp_Output::hex_string_to_bytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("warned");
    QTest::newRow("three digits") << "30 31 32" << QByteArray("012") << false;
    // A single digit is read as one byte, 0x03.
    QTest::newRow("single digit") << "3" << QByteArray("\x03") << false;
    QTest::newRow("empty") << "" << QByteArray() << false;
    // Pairs need no blanks between them, and lower-case digits are accepted.
    QTest::newRow("lower case, no blanks") << "cee0" << QByteArray("\xce\xe0") << false;
    QTest::newRow("trailing blank") << "30 31 " << QByteArray("01") << false;
    // "3G" is not hex, and a sign such as "+1" is refused as well. In both rows the valid pair
    // "30" is dropped too, leaving no bytes.
    QTest::newRow("bad pair") << "30 3G" << QByteArray() << true;
    QTest::newRow("sign") << "+1 30" << QByteArray() << true;
}

void Test_Snmp_Output::hex_string_to_bytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, warned);
    if (warned)
        QTest::ignoreMessage(QtWarningMsg, "Некорректная hex-строка");
    QCOMPARE(Snmp_Output::hex_string_to_bytes(text), bytes);
}

// The expected texts give the layout DD.MM.YYYY hh:mm:ss, taken from DDMMYYYYhhmmss. The
// separators are always put in, so 8 digits leave the time empty and an empty input leaves only
// separators.
void Test_Snmp_Output::snmp_date_string_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("14 digits") << "14052024103000" << "14.05.2024 10:30:00";
    QTest::newRow("8 digits") << "14052024" << "14.05.2024 ::";
    QTest::newRow("empty") << "" << ".. ::";
}

void Test_Snmp_Output::snmp_date_string()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(Snmp_Output::snmp_date_string(text), shown);
}

// The rows accept 14 digits, optionally followed by zero bytes, as a UTC moment. They refuse an
// impossible date, 13 digits, non-digits and empty input. An invalid expected QDateTime marks a
// refused row.
void Test_Snmp_Output::controller_moment_data()
{
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QDateTime>("moment");
    // a controller time is UTC, whatever the zone the program runs in
    QTest::newRow("moment") << QByteArray("14052024103000")
                            << QDateTime(QDate(2024, 5, 14), QTime(10, 30, 0), Qt::UTC);
    // The size 16 keeps the two trailing zero bytes in the array, as a padded octet string would
    // carry them.
    QTest::newRow("zero padded") << QByteArray("01012025000000\0\0", 16)
                                 << QDateTime(QDate(2025, 1, 1), QTime(0, 0, 0), Qt::UTC);
    // 31 February 2024 has the right shape but is not a real date.
    QTest::newRow("no such day") << QByteArray("31022024103000") << QDateTime();
    QTest::newRow("13 digits") << QByteArray("1405202410300") << QDateTime();
    QTest::newRow("not digits") << QByteArray("14.05.2024 10:") << QDateTime();
    QTest::newRow("empty") << QByteArray() << QDateTime();
}

void Test_Snmp_Output::controller_moment()
{
    QFETCH(QByteArray, octets);
    QFETCH(QDateTime, moment);
    QDateTime found;
    // found is compared only for accepted rows.
    QCOMPARE(Snmp_Output::controller_moment(octets, &found), moment.isValid());
    if (moment.isValid()) {
        QCOMPARE(found, moment);
        // QDateTime equality compares instants, so a local-time result for the same instant would
        // still pass. The explicit timeSpec check pins the result to UTC.
        QCOMPARE(found.timeSpec(), Qt::UTC);
    }
}

// count is the number of parsed lines. missing has one character per line, and probe is the index
// of the line whose object and octets are checked.
void Test_Snmp_Output::captured_outputs_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("count");       // values in the output
    QTest::addColumn<QString>("missing"); // "-" for each value, "x" for a missing one
    QTest::addColumn<int>("probe");       // a value to look at
    QTest::addColumn<QString>("object");
    QTest::addColumn<QByteArray>("octets");

    // The whole table walk gives 32 values with none missing; the tenth is psGroupCurrent.2.
    QTest::newRow("table walked whole") << "battery_groups_table.txt" << 32 << QString(32, '-') << 9
                                        << "psGroupCurrent.2" << QByteArray("420");
    // The Windows-1251 bytes are compared exactly as they are, with no decoding.
    QTest::newRow("Windows-1251 text") << "cp1251_text.txt" << 1 << "-" << 0 << "psDescription.0"
                                       << QByteArray("\xdd\xcf\xd3-48 \xc0\xd2\xd1");
    QTest::newRow("empty string") << "empty_string.txt" << 1 << "-" << 0
                                  << "stSNMPReadComunity.0" << QByteArray();
    // the end of the view after the last value, named after that value
    QTest::newRow("view ends after the group") << "end_of_view_after_group.txt" << 8 << "-------x"
                                               << 6 << "psContactorL3VDState.0" << QByteArray("1");
    // The view ends after four values, so the fifth and last line is the missing one.
    QTest::newRow("view ends inside the group") << "end_of_view_inside_group.txt" << 5 << "----x"
                                                << 3 << "stGroupCapacity.0" << QByteArray("200");
    // A lone end-of-view line named after a group counts as one missing value with no octets.
    QTest::newRow("end of view named after the group")
        << "end_of_view_named_after_group.txt" << 1 << "x" << 0 << "psContactorSettings"
        << QByteArray();
    QTest::newRow("wrapped hex") << "hex_wrapped_value.txt" << 1 << "-" << 0 << "stMACAddress.0"
                                 << QByteArray("200:201:202:203:204:205");
    // A negative INTEGER keeps its minus sign in its octets.
    QTest::newRow("negative integer") << "negative_integer.txt" << 2 << "--" << 1
                                      << "psBMSCurrent.2" << QByteArray("-1240");
    // An empty table, a missing object within its group and a missing group each give one line
    // marked missing.
    QTest::newRow("empty table") << "no_such_instance_empty_table.txt" << 1 << "x" << 0
                                 << "psAlarm1Table" << QByteArray();
    QTest::newRow("missing object in its group") << "no_such_instance_object.txt" << 1 << "x" << 0
                                                 << "stBatteryShuntVal.0" << QByteArray();
    QTest::newRow("missing group") << "no_such_object.txt" << 1 << "x" << 0 << "psBatterySettings"
                                   << QByteArray();
    QTest::newRow("address as text") << "plain_text_address.txt" << 1 << "-" << 0
                                     << "stIPaddress.0" << QByteArray("192.168.1.50");
    // what snmpset echoes: quotes and escapes undone, hex as bytes
    QTest::newRow("set echo, quoted") << "set_echoes.txt" << 5 << "-----" << 1
                                      << "stSNMPOperatorName.0" << QByteArray("a b\"c");
    QTest::newRow("set echo, hex") << "set_echoes.txt" << 5 << "-----" << 2 << "psDescription.0"
                                   << QByteArray("\xce\xe0");
    QTest::newRow("set echo, empty hex") << "set_echoes.txt" << 5 << "-----" << 3
                                         << "psDescription.0" << QByteArray();
}

void Test_Snmp_Output::captured_outputs()
{
    QFETCH(QString, file);
    QFETCH(int, count);
    QFETCH(QString, missing);
    QFETCH(int, probe);
    QFETCH(QString, object);
    QFETCH(QByteArray, octets);
    const QVector<Snmp_Line> lines = Snmp_Output::parse(fixture(file));
    // The count is compared first. QCOMPARE returns on failure, so lines[probe] is reached only
    // when the vector has the expected size.
    QCOMPARE(lines.size(), count);
    QString found;
    for (const Snmp_Line &line : lines)
        found += line.missing() ? QLatin1Char('x') : QLatin1Char('-');
    QCOMPARE(found, missing);
    QCOMPARE(lines[probe].object, object);
    QCOMPARE(lines[probe].octets(), octets);
}

// Runs the slots without creating a Qt application object.
QTEST_APPLESS_MAIN(Test_Snmp_Output)
#include "test_snmp_output.moc"
