// The net-snmp command lines as argument lists: both versions, every SNMPv3 level, the walk
// forms and the writes; where the secrets go (the private snmp.conf, quoted); and the agent
// address and values that must never turn into options or swallow the address.

#include "snmp/Snmp_Command_Line.h"

#include <QtTest>

namespace {

// Every row builds its command with this folder, and argument_lists expects it exactly as written,
// between the head and the tail of the argument list.
const QString mibs = QStringLiteral("/opt/krd 7/mibs");

// The read community is what walks put in the private conf and the write community is what snmpset
// puts there; time-out and retries stay at their defaults, which the expected lists show as "-t 5"
// with no "-r".
Snmp_Connection_Settings v2c(const QString &read = QStringLiteral("public"),
                             const QString &write = QStringLiteral("private"))
{
    Snmp_Connection_Settings a;
    a.version = Snmp_Connection_Settings::Version::V2c;
    a.host = QStringLiteral("192.168.1.20");
    a.port = QStringLiteral("161");
    a.read_community = read;
    a.write_community = write;
    return a;
}

// auth and privacy take the Snmp_Connection_Settings protocol constants; the fixed passphrases let
// the expected conf text name them. No write community is set, which is why the v2c set row for
// these settings expects an empty defCommunity.
Snmp_Connection_Settings v3(int auth, int privacy,
                            const QString &user = QStringLiteral("engineer1"))
{
    Snmp_Connection_Settings a;
    a.version = Snmp_Connection_Settings::Version::V3;
    a.host = QStringLiteral("192.168.1.20");
    a.port = QStringLiteral("161");
    a.user_name = user;
    a.auth_protocol = auth;
    a.privacy_protocol = privacy;
    a.auth_password = QStringLiteral("authpass1");
    a.privacy_password = QStringLiteral("privpass1");
    // never used by SNMPv3
    a.read_community = QStringLiteral("public");
    return a;
}

// QString::split keeps empty parts, so each literal passed here must use single blanks; "a  b"
// would give an empty argument between a and b.
QStringList words(const char *text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '));
}

} // namespace

// Lets QFETCH and addColumn carry whole commands through the data rows.
Q_DECLARE_METATYPE(Snmp_Tool_Command)

class Test_Snmp_Command_Line : public QObject
{
    Q_OBJECT
private slots:
    void argument_lists_data();
    void argument_lists();
    void hostile_values_stay_in_the_private_conf_data();
    void hostile_values_stay_in_the_private_conf();
    void agent_address_data();
    void agent_address();
    void commands_that_must_not_run_data();
    void commands_that_must_not_run();
    void set_values();
};

// Each row fixes the program, the arguments before and after the MIB folder, and the exact bytes
// of the private conf the tool reads its secrets from.
void Test_Snmp_Command_Line::argument_lists_data()
{
    QTest::addColumn<Snmp_Tool_Command>("command");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("head"); // the options before the folder
    QTest::addColumn<QStringList>("tail"); // the options after the folder
    QTest::addColumn<QByteArray>("conf");

    // Default form of a walk: "-t 5" from the default time-out and "-O x" for hex output; the
    // plain walk and the sets drop "-O x".
    const QStringList walk_head = words("-t 5 -O x -O e -M");
    // "--" ends the options, so the address that follows can never be read as one.
    const QStringList end = {"--", "192.168.1.20:161"};
    QTest::newRow("v2c walk") << Snmp_Command_Line::walk(v2c(), mibs, "psCommon") << "snmpbulkwalk"
                              << walk_head
                              << words("-v 2c") + end + QStringList{"ZELMOR-KRD7::psCommon"}
                              << QByteArray("defCommunity \"public\"\n");
    QTest::newRow("v2c plain walk of an address")
        << Snmp_Command_Line::walk(v2c(), mibs, "stMACAddress.0",
                                   Snmp_Command_Line::Walk_Form::Plain)
        << "snmpbulkwalk" << words("-t 5 -O e -M")
        << words("-v 2c") + end + QStringList{"ZELMOR-KRD7::stMACAddress.0"}
        << QByteArray("defCommunity \"public\"\n");
    // Without authentication only the security name goes to the conf; neither passphrase is
    // written.
    QTest::newRow("v3 noAuthNoPriv") << Snmp_Command_Line::walk(
        v3(Snmp_Connection_Settings::no_auth, Snmp_Connection_Settings::no_privacy), mibs, "psTime")
                                     << "snmpbulkwalk" << walk_head
                                     << words("-v 3 -l noAuthNoPriv") + end
                                            + QStringList{"ZELMOR-KRD7::psTime"}
                                     << QByteArray("defSecurityName \"engineer1\"\n");
    // a privacy protocol without authentication counts for nothing
    QTest::newRow("v3 privacy without authentication")
        << Snmp_Command_Line::walk(
               v3(Snmp_Connection_Settings::no_auth, Snmp_Connection_Settings::aes), mibs, "psTime")
        << "snmpbulkwalk" << walk_head
        << words("-v 3 -l noAuthNoPriv") + end + QStringList{"ZELMOR-KRD7::psTime"}
        << QByteArray("defSecurityName \"engineer1\"\n");
    // Authentication without privacy: "-a" names the hash, and the conf gets the auth passphrase
    // but no privacy passphrase.
    QTest::newRow("v3 authNoPriv MD5")
        << Snmp_Command_Line::walk(
               v3(Snmp_Connection_Settings::md5, Snmp_Connection_Settings::no_privacy), mibs,
               "psLoad")
        << "snmpbulkwalk" << walk_head
        << words("-v 3 -l authNoPriv -a MD5") + end + QStringList{"ZELMOR-KRD7::psLoad"}
        << QByteArray("defSecurityName \"engineer1\"\ndefAuthPassphrase \"authpass1\"\n");
    QTest::newRow("v3 authPriv SHA AES")
        << Snmp_Command_Line::walk(v3(Snmp_Connection_Settings::sha, Snmp_Connection_Settings::aes),
                                   mibs, "psLoad")
        << "snmpbulkwalk" << walk_head
        << words("-v 3 -l authPriv -a SHA -x AES") + end + QStringList{"ZELMOR-KRD7::psLoad"}
        << QByteArray("defSecurityName \"engineer1\"\ndefAuthPassphrase \"authpass1\"\n"
                      "defPrivPassphrase \"privpass1\"\n");
    QTest::newRow("v3 authPriv MD5 DES")
        << Snmp_Command_Line::walk(v3(Snmp_Connection_Settings::md5, Snmp_Connection_Settings::des),
                                   mibs, "psLoad")
        << "snmpbulkwalk" << walk_head
        << words("-v 3 -l authPriv -a MD5 -x DES") + end + QStringList{"ZELMOR-KRD7::psLoad"}
        << QByteArray("defSecurityName \"engineer1\"\ndefAuthPassphrase \"authpass1\"\n"
                      "defPrivPassphrase \"privpass1\"\n");
    // writes: no "-O x", the write community, the value as two arguments after the object
    QTest::newRow("v2c set") << Snmp_Command_Line::snmp_set_command(v2c(), mibs, "stFloatVoltage.0",
                                                                    Snmp_Set_Value::integer(5400))
                             << "snmpset" << words("-t 5 -O e -M")
                             << words("-v 2c") + end
                                    + QStringList{"ZELMOR-KRD7::stFloatVoltage.0", "i", "5400"}
                             << QByteArray("defCommunity \"private\"\n");
    QTest::newRow("v3 set")
        << Snmp_Command_Line::snmp_set_command(
               v3(Snmp_Connection_Settings::sha, Snmp_Connection_Settings::aes), mibs, "psTime.0",
               Snmp_Set_Value::string("14052024103000"))
        << "snmpset" << words("-t 5 -O e -M")
        << words("-v 3 -l authPriv -a SHA -x AES") + end
               + QStringList{"ZELMOR-KRD7::psTime.0", "s", "14052024103000"}
        << QByteArray("defSecurityName \"engineer1\"\ndefAuthPassphrase \"authpass1\"\n"
                      "defPrivPassphrase \"privpass1\"\n");
    // The v2c variant ignores the v3 fields and uses the write community, empty in v3(), so the
    // conf holds defCommunity "" and the value -1 stays one argument after "i".
    QTest::newRow("v2c set chosen for SNMPv3 settings")
        << Snmp_Command_Line::snmp_set_command_v2c(
               v3(Snmp_Connection_Settings::sha, Snmp_Connection_Settings::aes), mibs,
               "stBMSType.0", Snmp_Set_Value::integer(-1))
        << "snmpset" << words("-t 5 -O e -M")
        << words("-v 2c") + end + QStringList{"ZELMOR-KRD7::stBMSType.0", "i", "-1"}
        << QByteArray("defCommunity \"\"\n");
    // With both set explicitly, "-t 1 -r 0" replace the default "-t 5" and come before the "-O"
    // options.
    Snmp_Connection_Settings quick = v2c();
    quick.timeout_seconds = 1;
    quick.retries = 0;
    QTest::newRow("time-out and retries set")
        << Snmp_Command_Line::walk(quick, mibs, "psTime") << "snmpbulkwalk"
        << words("-t 1 -r 0 -O x -O e -M")
        << words("-v 2c") + end + QStringList{"ZELMOR-KRD7::psTime"}
        << QByteArray("defCommunity \"public\"\n");
}

// The whole argument list is compared at once, so any extra, missing or reordered argument fails
// the row.
void Test_Snmp_Command_Line::argument_lists()
{
    QFETCH(Snmp_Tool_Command, command);
    QFETCH(QString, program);
    QFETCH(QStringList, head);
    QFETCH(QStringList, tail);
    QFETCH(QByteArray, conf);
    QVERIFY(command.valid());
    QCOMPARE(command.program, program);
    // the MIB folder is one argument, blanks and all, without quotes
    QCOMPARE(command.arguments, head + QStringList{mibs} + tail);
    QCOMPARE(command.private_conf, conf);
}

void Test_Snmp_Command_Line::hostile_values_stay_in_the_private_conf_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("token");
    QTest::newRow("empty") << QString() << QByteArray("\"\"");
    QTest::newRow("leading dash") << "-v1" << QByteArray("\"-v1\"");
    QTest::newRow("blanks") << "  a b  " << QByteArray("\"  a b  \"");
    QTest::newRow("quotes and backslashes") << "a\"b\\c\\" << QByteArray("\"a\\\"b\\\\c\\\\\"");
    QTest::newRow("comment sign") << "#not a comment" << QByteArray("\"#not a comment\"");
    QTest::newRow("address and option")
        << "x 127.0.0.1:161 -c" << QByteArray("\"x 127.0.0.1:161 -c\"");
    // Non-ASCII text goes into the conf as its UTF-8 bytes inside the quotes, with no escaping.
    QTest::newRow("cyrillic") << "пароль" << QByteArray("\"") + QString("пароль").toUtf8() + "\"";
}

// The same value is used as the v2c community and as the v3 user name and both passphrases, so
// every conf directive is checked with it.
void Test_Snmp_Command_Line::hostile_values_stay_in_the_private_conf()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, token);
    // v2c(value) puts the value in the read community, the one a walk writes to the conf.
    const Snmp_Tool_Command community = Snmp_Command_Line::walk(v2c(value), mibs, "psCommon");
    Snmp_Connection_Settings user =
        v3(Snmp_Connection_Settings::sha, Snmp_Connection_Settings::aes, value);
    user.auth_password = value;
    user.privacy_password = value;
    const Snmp_Tool_Command secure = Snmp_Command_Line::walk(user, mibs, "psCommon");

    for (const Snmp_Tool_Command &c : {community, secure}) {
        QVERIFY(c.valid());
        // the address and the object keep their places; no argument carries the value
        QCOMPARE(c.arguments.mid(c.arguments.size() - 3),
                 (QStringList{"--", "192.168.1.20:161", "ZELMOR-KRD7::psCommon"}));
        // Skipped for the empty row, since every argument contains the empty string and the check
        // would always fail.
        if (!value.isEmpty())
            for (const QString &a : c.arguments)
                QVERIFY2(!a.contains(value), qPrintable(a));
    }
    // One directive per line, each ending in a newline, in the order security name, auth
    // passphrase, privacy passphrase.
    QCOMPARE(community.private_conf, "defCommunity " + token + "\n");
    QCOMPARE(secure.private_conf, "defSecurityName " + token + "\ndefAuthPassphrase " + token
                                      + "\ndefPrivPassphrase " + token + "\n");
}

// A refused host or port gives an empty address and the Problem that names the refused field; an
// accepted one gives the exact agent string the tools receive.
void Test_Snmp_Command_Line::agent_address_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("problem");
    // Problem values go into the rows as ints, since the column type is int.
    const int none = int(Snmp_Command_Line::Problem::None);
    const int host = int(Snmp_Command_Line::Problem::Host);
    const int port = int(Snmp_Command_Line::Problem::Port);
    QTest::newRow("IPv4") << "10.0.0.5"
                          << "161"
                          << "10.0.0.5:161" << none;
    QTest::newRow("host name") << "krd7-plant.local"
                               << "16100"
                               << "krd7-plant.local:16100" << none;
    QTest::newRow("URL: its host only") << "http://10.1.2.3/status"
                                        << "161"
                                        << "10.1.2.3:161" << none;
    // IPv6 addresses get the "udp6:" transport and brackets, added when missing and kept when
    // typed.
    QTest::newRow("IPv6") << "::1"
                          << "161"
                          << "udp6:[::1]:161" << none;
    QTest::newRow("IPv6 in brackets") << "[fe80::1]"
                                      << "1161"
                                      << "udp6:[fe80::1]:1161" << none;
    QTest::newRow("highest port") << "10.0.0.5"
                                  << "65535"
                                  << "10.0.0.5:65535" << none;
    QTest::newRow("loopback") << "127.0.0.1"
                              << "161"
                              << "127.0.0.1:161" << none;
    // A URL counts only by its host, lowercased; the scheme and the trailing slash are dropped.
    QTest::newRow("host name with a scheme") << "http://KRD7.Example/"
                                             << "161"
                                             << "krd7.example:161" << none;
    // the URL reading must not make up another host: a zero-padded address (as the monitoring
    // tab shows them) or a short or numeric form is refused, not sent elsewhere
    const char *made_up[] = {"010.0.0.1", "192.168.010.051", "http://192.168.010.051/",
                             "127.1", "2130706433", "0x7f.0.0.1", "http://8.0.0.1@010.0.0.1"};
    // Each of these forms must be refused with Problem::Host and no address at all.
    for (const char *typed : made_up)
        QTest::addRow("made-up host \"%s\"", typed) << typed << "161" << "" << host;
    QTest::newRow("empty host") << ""
                                << "161"
                                << "" << host;
    QTest::newRow("option as host") << "-v1"
                                    << "161"
                                    << "" << host;
    // A typed transport prefix or socket path is refused rather than passed to the tools.
    QTest::newRow("transport prefix") << "tcp:10.0.0.5"
                                      << "161"
                                      << "" << host;
    QTest::newRow("unix socket") << "unix:/tmp/agent"
                                 << "161"
                                 << "" << host;
    QTest::newRow("blank inside") << "10.0.0.5 -c x"
                                  << "161"
                                  << "" << host;
    // the host field's URL counts by its host: the port is the port field's
    QTest::newRow("port inside host") << "10.0.0.5:162"
                                      << "161"
                                      << "10.0.0.5:161" << none;
    // A trailing line break makes the host invalid; it is not trimmed away.
    QTest::newRow("line break") << "10.0.0.5\n"
                                << "161"
                                << "" << host;
    // The port must be plain decimal digits in 1..65535: empty, 0, 65536, letters and a sign are
    // all refused.
    QTest::newRow("empty port") << "10.0.0.5"
                                << ""
                                << "" << port;
    QTest::newRow("port 0") << "10.0.0.5"
                            << "0"
                            << "" << port;
    QTest::newRow("port too high") << "10.0.0.5"
                                   << "65536"
                                   << "" << port;
    QTest::newRow("port not a number") << "10.0.0.5"
                                       << "16a"
                                       << "" << port;
    QTest::newRow("port with sign") << "10.0.0.5"
                                    << "+161"
                                    << "" << port;
}

// Besides the address text, a walk built from the same host and port must be valid exactly when an
// address came back.
void Test_Snmp_Command_Line::agent_address()
{
    QFETCH(QString, host);
    QFETCH(QString, port);
    QFETCH(QString, address);
    QFETCH(int, problem);
    // Starts at None so that rows expecting None pass whether the call writes None or leaves the
    // value as it was.
    Snmp_Command_Line::Problem found = Snmp_Command_Line::Problem::None;
    QCOMPARE(Snmp_Command_Line::agent_address(host, port, &found), address);
    QCOMPARE(int(found), problem);
    Snmp_Connection_Settings a = v2c();
    a.host = host;
    a.port = port;
    QCOMPARE(Snmp_Command_Line::walk(a, mibs, "psTime").valid(), address.size() > 0);
}

// A line break or carriage return inside a conf value would end its line and begin another
// directive, as these values spell out; an object starting with a dash or an empty MIB folder is
// also refused.
void Test_Snmp_Command_Line::commands_that_must_not_run_data()
{
    QTest::addColumn<Snmp_Tool_Command>("command");
    Snmp_Connection_Settings line_break = v2c(QStringLiteral("pub\ndefCommunity other"));
    QTest::newRow("community with a line break")
        << Snmp_Command_Line::walk(line_break, mibs, "psCommon");
    Snmp_Connection_Settings v3_break =
        v3(Snmp_Connection_Settings::sha, Snmp_Connection_Settings::aes);
    v3_break.privacy_password = QStringLiteral("x\rdefSecurityName admin");
    QTest::newRow("passphrase with a carriage return")
        << Snmp_Command_Line::walk(v3_break, mibs, "psCommon");
    QTest::newRow("write community with a line break") << Snmp_Command_Line::snmp_set_command(
        v2c("public", "a\nb"), mibs, "stBMSType.0", Snmp_Set_Value::integer(1));
    // "-Cc" would be read by the tool as an option rather than as an object to walk.
    QTest::newRow("object like an option") << Snmp_Command_Line::walk(v2c(), mibs, "-Cc");
    QTest::newRow("no MIB folder") << Snmp_Command_Line::walk(v2c(), QString(), "psCommon");
}

// An invalid command must carry no arguments and no conf text, so nothing of it can be run or
// written out.
void Test_Snmp_Command_Line::commands_that_must_not_run()
{
    QFETCH(Snmp_Tool_Command, command);
    QVERIFY(!command.valid());
    QVERIFY(command.arguments.isEmpty());
    QVERIFY(command.private_conf.isEmpty());
}

// Each value becomes the type letter and text that follow the object on the snmpset command line.
void Test_Snmp_Command_Line::set_values()
{
    QCOMPARE(Snmp_Set_Value::integer(-12).text, QStringLiteral("-12"));
    // Octets go out as plain hex digits; an empty string becomes "0x" with type "x", so the text
    // is never empty.
    QCOMPARE(Snmp_Set_Value::octets(QByteArray::fromHex("cee0")).text, QStringLiteral("cee0"));
    QCOMPARE(Snmp_Set_Value::octets(QByteArray()).text, QStringLiteral("0x"));
    QCOMPARE(Snmp_Set_Value::octets(QByteArray()).type, QStringLiteral("x"));
    // the clock is written as the editors show it, with no zone shift
    QCOMPARE(Snmp_Set_Value::clock(QDate(2024, 5, 14), QTime(13, 30, 0)).text,
             QStringLiteral("14052024133000"));
    // The clock is sent as a string value, type "s".
    QCOMPARE(Snmp_Set_Value::clock(QDate(2024, 5, 14), QTime(13, 30, 0)).type, QStringLiteral("s"));
    // a hostile string value is still one argument after its type letter
    const Snmp_Tool_Command c = Snmp_Command_Line::snmp_set_command(
        v2c(), mibs, "stSNMPOperatorName.0", Snmp_Set_Value::string("-c x 1.2.3.4:161"));
    // The last three arguments are the object, the type letter and the value, so a value that
    // looks like options and an address stays a single argument.
    QCOMPARE(c.arguments.mid(c.arguments.size() - 3),
             (QStringList{"ZELMOR-KRD7::stSNMPOperatorName.0", "s", "-c x 1.2.3.4:161"}));
}

// Runs the test slots without creating an application object.
QTEST_APPLESS_MAIN(Test_Snmp_Command_Line)
#include "test_snmp_command_line.moc"
