// krd7-sim's SNMP agent through the real net-snmp tools: snmpd with our pass_persist handler on
// a loopback port, walked and set over v2c and v3 as the program does, compared with what the
// USB side of the same simulator serves; its fault switches; the fixtures of the output parser.

#include "support/Sim_Process.h"
#include "tests/sim/Snmp_Tool.h"
#include "tests/sim/Usb_Frame_Client.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

using Credentials = Snmp_Tool::Credentials;

// test values of the repository's scenario ([snmp])
const Credentials read_v2c = Credentials::v2c(QStringLiteral("krd7-read"));
// Runs the simulator with its SNMP agent on a port the simulator picks and reports through the
// snmp control command, then drives it with Snmp_Tool, which walks and sets with the net-snmp
// tools under the credentials defined here. Most checks read the same values over the simulator's
// USB link with Usb_Frame_Client and compare them with the SNMP output, so both links must serve
// one state. init sends reset before each test and data row. Fault rules are switched on with
// fault snmp and off with clear, with restart_ms allowed where snmpd may restart. The last test
// records or compares small output fixtures for the output parser.
const Credentials write_v2c = Credentials::v2c(QStringLiteral("krd7-write"));
const Credentials sha_aes = Credentials::v3(QStringLiteral("krd7sha"), QStringLiteral("SHA"),
                                            QStringLiteral("Krd7ShaAuth"), QStringLiteral("AES"),
                                            QStringLiteral("Krd7ShaPriv"));

// First register of the settings read image over Modbus; setting_register counts from it.
constexpr int read_image = 0x5000;
// a switch that changes what snmpd registers or shows restarts it before the answer
constexpr int restart_ms = 60000;
// the read register of settings record offset o (offsets below 1648)
int setting_register(int offset)
{
    // Record offset o sits at image offset o + 6, and image offsets run 4 bytes past the read's
    // byte positions, so halving o + 2 gives the register. Offset 942: (942 + 2) / 2 = 472,
    // register 0x5000 + 472. An odd offset rounds down to the word that holds it.
    return read_image + (offset + 6 - 4) / 2;
}

QString fixture_dir()
{
    // Under KRD7_SOURCE_DIR, so an update run writes the fixtures into the source tree itself.
    return qEnvironmentVariable("KRD7_SOURCE_DIR") + QStringLiteral("/tests/snmp/fixtures");
}

// "NAME = TYPE: VALUE" -> VALUE
QString value_of(const QString &line)
{
    // section from field 1 to the end keeps any later ': ' inside the value; a line without ': '
    // gives an empty string.
    return line.section(QStringLiteral(": "), 1);
}

QByteArray hex_value(const QString &line)
{
    // For Hex-STRING output such as CE E0: the spaces are dropped and the hex pairs turned into
    // raw bytes.
    return QByteArray::fromHex(value_of(line).remove(QLatin1Char(' ')).toLatin1());
}

} // namespace

// Lets Credentials be a QTest data column in every_security_level_reaches_the_agent.
Q_DECLARE_METATYPE(Snmp_Tool::Credentials)

class Test_Sim_Snmp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void walks_serve_what_usb_serves();
    void readers_get_objects_in_the_order_they_need();
    void every_security_level_reaches_the_agent_data();
    void every_security_level_reaches_the_agent();
    void sets_change_what_usb_reads_afterwards();
    void refused_sets_change_nothing();
    void fault_switches_data();
    void fault_switches();
    void silence_holds_the_agent_until_cleared();
    void fixtures_are_what_the_agent_prints();

private:
    QVector<quint16> usb_registers(int function, int start, int count);
    QStringList walk(const QString &object, bool hex = true);

    Sim_Process sim;
    // One USB connection for the whole case, opened in initTestCase and closed in cleanupTestCase.
    Usb_Frame_Client usb;
    // Made in initTestCase, once the agent's port is known.
    std::unique_ptr<Snmp_Tool> tool;
};

void Test_Sim_Snmp::initTestCase()
{
    // --snmp 0 leaves the choice of port to the simulator; the snmp control answer reports it as
    // ok port=N, and mid(8) skips the 8 characters of ok port= in front of it.
    QVERIFY2(sim.start({}, {}, {QStringLiteral("--snmp"), QStringLiteral("0")}), qPrintable(sim.error()));
    const QString answer = sim.control(QStringLiteral("snmp"));
    QVERIFY2(answer.startsWith(QLatin1String("ok port=")), qPrintable(answer));
    // Every tool run gets the MIB directory under KRD7_BIN_DIR and the reported port.
    tool = std::make_unique<Snmp_Tool>(qEnvironmentVariable("KRD7_BIN_DIR") + QStringLiteral("/mibs"),
                                       quint16(answer.mid(8).toUInt()));
    QVERIFY(usb.connect_to(sim.usb_path()));
}

// reset is given restart_ms as its timeout because it may restart snmpd.
void Test_Sim_Snmp::init()
{
    // the rows of a group share the simulator: each starts from the scenario, no fault set
    QCOMPARE(sim.control(QStringLiteral("reset"), restart_ms), QStringLiteral("ok"));
}

void Test_Sim_Snmp::cleanupTestCase()
{
    usb.close();
    QVERIFY(sim.stop());
}

// Function 3 or 4, the start high byte first, and the count with a zero high byte, so count must
// stay below 256. Words are taken from reply byte 3 onward, high byte first. The loop stops at
// count or at the reply's end, so a short or exception reply yields fewer words; two words need a
// reply of at least 7 bytes.
QVector<quint16> Test_Sim_Snmp::usb_registers(int function, int start, int count)
{
    QByteArray pdu(1, char(function));
    pdu.append(char(start >> 8)).append(char(start & 0xFF)).append(char(0)).append(char(count));
    const QByteArray reply = usb.exchange(Usb_Frame_Client::frame(pdu));
    QVector<quint16> words;
    for (int i = 0; i < count && 3 + 2 * i + 1 < reply.size(); ++i)
        words.append(quint16(quint8(reply[3 + 2 * i]) << 8 | quint8(reply[4 + 2 * i])));
    return words;
}

// Always uses the read community. A failing walk is logged, but its stdout lines are still
// returned, so the comparison that follows shows what came back.
QStringList Test_Sim_Snmp::walk(const QString &object, bool hex)
{
    const Snmp_Tool::Result r = tool->walk(read_v2c, object, hex);
    if (r.exit_code != 0)
        qWarning("walk of %s: exit %d: %s", qPrintable(object), r.exit_code, r.err.constData());
    return Snmp_Tool::lines(r.out);
}

void Test_Sim_Snmp::walks_serve_what_usb_serves()
{
    // General information registers 1 and 2 hold the protocol and firmware numbers that psCommon
    // prints.
    const QVector<quint16> general = usb_registers(4, 0, 17);
    const QStringList common = walk(QStringLiteral("psCommon"));
    QCOMPARE(common.size(), 4);
    QCOMPARE(common[0], QStringLiteral("ZELMOR-KRD7::psProtocolVer.0 = INTEGER: %1").arg(general[1]));
    QCOMPARE(common[1], QStringLiteral("ZELMOR-KRD7::psFWRevision.0 = INTEGER: %1").arg(general[2]));
    // The serial number is two settings registers at record offset 4, high word first.
    const QVector<quint16> serial = usb_registers(3, setting_register(4), 2);
    QCOMPARE(common[2], QStringLiteral("ZELMOR-KRD7::psSerial.0 = INTEGER: %1").arg(quint32(serial[0]) << 16 | serial[1]));
    // the description: its Windows-1251 bytes, as over USB
    QByteArray description;
    // Five registers at record offset 16 give 10 description bytes. SNMP prints them up to the
    // first zero byte, so the USB bytes are cut there too.
    for (quint16 w : usb_registers(3, setting_register(16), 5))
        description.append(char(w >> 8)).append(char(w & 0xFF));
    QCOMPARE(hex_value(common[3]), description.indexOf('\0') < 0 ? description : description.left(description.indexOf('\0')));
    QCOMPARE(hex_value(common[3]), QByteArray::fromHex("DDCFD32D343820C0D2D1"));   // "ЭПУ-48 АТС"

    const QVector<quint16> load = usb_registers(4, 0x0200, 56);
    const QStringList live = walk(QStringLiteral("psLoad"));
    QCOMPARE(live[0], QStringLiteral("ZELMOR-KRD7::psLoadVoltage.0 = INTEGER: %1").arg(load[0]));
    QCOMPARE(live[1], QStringLiteral("ZELMOR-KRD7::psLoadCurrent.0 = INTEGER: %1").arg(quint32(load[1]) << 16 | load[2]));
    QCOMPARE(live[3 + 4], QStringLiteral("ZELMOR-KRD7::psLoadFuseStatus.5 = INTEGER: %1").arg(load[8]));

    // The agent prints BMS currents as signed 16-bit values, group 1 from register 2 and group 2
    // from register 63. The scenario's first current is negative, so a lost sign would show.
    const QVector<quint16> bms = usb_registers(4, 0x1300, 64);
    const QStringList currents = walk(QStringLiteral("psBMSCurrent"));
    QCOMPARE(currents, (QStringList{QStringLiteral("ZELMOR-KRD7::psBMSCurrent.1 = INTEGER: %1").arg(qint16(bms[2])),
                                    QStringLiteral("ZELMOR-KRD7::psBMSCurrent.2 = INTEGER: %1").arg(qint16(bms[63]))}));
    QVERIFY(qint16(bms[2]) < 0);

    QCOMPARE(walk(QStringLiteral("stFloatVoltage.0")),
             QStringList{QStringLiteral("ZELMOR-KRD7::stFloatVoltage.0 = INTEGER: %1").arg(usb_registers(3, setting_register(942), 1)[0])});
    const QVector<quint16> ip = usb_registers(3, setting_register(1454), 2);
    // Walked without hex, so the address prints as a dotted STRING with one byte per part from the
    // two registers.
    QCOMPARE(walk(QStringLiteral("stIPaddress.0"), false),
             QStringList{QStringLiteral("ZELMOR-KRD7::stIPaddress.0 = STRING: \"%1.%2.%3.%4\"")
                             .arg(ip[0] >> 8).arg(ip[0] & 0xFF).arg(ip[1] >> 8).arg(ip[1] & 0xFF)});

    // the clock in the controller's local time (time zone +03:00)
    const QVector<quint16> clock = usb_registers(4, 5, 2);
    // The USB clock is a count of seconds in two registers, high word first; 12 * 900 s = 10800 s
    // adds the three hours of +03:00.
    const qint64 usb_local = qint64(quint32(clock[0]) << 16 | clock[1]) + 12 * 900;
    const QStringList time = walk(QStringLiteral("psTime"));
    QCOMPARE(time.size(), 1);
    // The octets of psTime are ASCII digits in the form ddMMyyyyhhmmss.
    const QDateTime snmp_local = QDateTime::fromString(QString::fromLatin1(hex_value(time[0])), QStringLiteral("ddMMyyyyhhmmss"));
    QVERIFY2(snmp_local.isValid(), qPrintable(time[0]));
    // Reading the parsed local time as UTC turns both sides into plain second counts; 5 s allows
    // for the time between the two reads.
    QVERIFY(qAbs(QDateTime(snmp_local.date(), snmp_local.time(), Qt::UTC).toSecsSinceEpoch() - usb_local) <= 5);

    // the newest journal entry and the newest standard test, in local time
    const QStringList newest_event = walk(QStringLiteral("psExtJournalEvent.1"));
    QCOMPARE(newest_event, QStringList{QStringLiteral("ZELMOR-KRD7::psExtJournalEvent.1 = INTEGER: 514")});
    QCOMPARE(hex_value(walk(QStringLiteral("psExtJournalTime.1")).value(0)), QByteArray("14032025091500"));
    // a settings save over Modbus carries its address in the mode and the event (3123)
    QCOMPARE(walk(QStringLiteral("psExtJournalMode.18")).value(0), QStringLiteral("ZELMOR-KRD7::psExtJournalMode.18 = INTEGER: %1").arg(0xA302));
    QCOMPARE(walk(QStringLiteral("psExtJournalEvent.18")).value(0), QStringLiteral("ZELMOR-KRD7::psExtJournalEvent.18 = INTEGER: %1").arg(0xD0061000u));
    const QStringList test = walk(QStringLiteral("psTestTable"));
    QVERIFY(test.contains(QStringLiteral("ZELMOR-KRD7::psTestLength.1 = INTEGER: 25208")));
    QVERIFY(test.contains(QStringLiteral("ZELMOR-KRD7::psTestResult.1 = INTEGER: 12")));
    QVERIFY(test.contains(QStringLiteral("ZELMOR-KRD7::psTestGroup2.1 = INTEGER: 1")));
    QVERIFY(test.contains(QStringLiteral("ZELMOR-KRD7::psTestGroup3.1 = INTEGER: 0")));
    QVERIFY(test.contains(QStringLiteral("ZELMOR-KRD7::psTestTemperature.2 = INTEGER: 32767")));   // no sensor
    QCOMPARE(hex_value(test.filter(QStringLiteral("psTestStartTime.1 ")).value(0)), QByteArray("01032025110002"));
    // 8 recorded points; the rest repeat the last, as the reader expects
    const QStringList points = walk(QStringLiteral("psTest1PointTimer"));
    QCOMPARE(points.size(), 22);
    QCOMPARE(points[7], QStringLiteral("ZELMOR-KRD7::psTest1PointTimer.8 = INTEGER: 25208"));
    QCOMPARE(points[21], QStringLiteral("ZELMOR-KRD7::psTest1PointTimer.22 = INTEGER: 25208"));
}

void Test_Sim_Snmp::readers_get_objects_in_the_order_they_need()
{
    // Object names only: the part before ' = ' with the ZELMOR-KRD7:: prefix removed, such as
    // stBoostEnable.0.
    auto names = [this](const QString &group) {
        QStringList n;
        for (const QString &line : walk(group))
            n << line.section(QStringLiteral(" = "), 0, 0).section(QStringLiteral("::"), 1);
        return n;
    };
    // a flag word is written on the line of its last flag
    const QStringList battery = names(QStringLiteral("psBatterySettings"));
    // All four flags must come before stBatteryFuseBySW.0, so that line closes their word.
    for (const char *flag : {"stIndBatShuntEnable.0", "stBoostEnable.0", "stTermocompensationEnable.0", "stBlockElementControl.0"})
        QVERIFY(battery.indexOf(QLatin1String(flag)) < battery.indexOf(QStringLiteral("stBatteryFuseBySW.0")));
    const QStringList mains = names(QStringLiteral("psMainsSettings"));
    QVERIFY(mains.indexOf(QStringLiteral("stLineControlEnable.0")) < mains.indexOf(QStringLiteral("stLightProtectionMode.0")));
    QVERIFY(mains.indexOf(QStringLiteral("stLightProtectionEnable.0")) < mains.indexOf(QStringLiteral("stLightProtectionMode.0")));
    const QStringList dzu = names(QStringLiteral("psDZUSettings"));
    // stDZUDelayValue.0 must be the group's last line.
    QCOMPARE(dzu.last(), QStringLiteral("stDZUDelayValue.0"));

    // the masks: a1, a2, r1 .. r6, each from InternallError to BatteryBMSComFail
    const QStringList masks = names(QStringLiteral("psAlarmsMasks"));
    // Eight columns of 299 objects make 2392 lines, and column c starts at index 299 * c.
    QCOMPARE(masks.size(), 8 * 299);
    const QStringList codes{"a1", "a2", "r1", "r2", "r3", "r4", "r5", "r6"};
    for (int c = 0; c < 8; ++c) {
        QCOMPARE(masks[299 * c], codes[c] + QStringLiteral("InternallError.0"));
        QCOMPARE(masks[299 * c + 299 - 1], codes[c] + QStringLiteral("BatteryBMSComFail.0"));
    }
    QCOMPARE(masks.indexOf(QStringLiteral("a1LoadFuses7.0")), 3 + 7);

    // appended register images: the register order
    QCOMPARE(names(QStringLiteral("psTemperature")),
             (QStringList{"psTemperature1.0", "psMeanTemperature1.0", "psTemperature1Status.0",
                          "psTemperature2.0", "psTemperature2Status.0"}));
    // psLoad opens with its three scalars, then fuses 1 and 2, in the same order as the load
    // registers.
    const QStringList load = names(QStringLiteral("psLoad"));
    QCOMPARE(load.mid(0, 5), (QStringList{"psLoadVoltage.0", "psLoadCurrent.0", "psLoadStatus.0",
                                          "psLoadFuseStatus.1", "psLoadFuseStatus.2"}));
    // a group's state word reaches the image on its breaker line
    const QStringList groups = names(QStringLiteral("psGroupTable"));
    // The last psGroupStatus line must come before the first fuse line, so every group's status
    // precedes all the breaker lines.
    QVERIFY(groups.lastIndexOf(QRegularExpression(QStringLiteral("^psGroupStatus"))) < groups.indexOf(QStringLiteral("psGroupFuseStatus.1")));
}

void Test_Sim_Snmp::every_security_level_reaches_the_agent_data()
{
    QTest::addColumn<Credentials>("credentials");
    // Six rows: v2c with each community, and v3 at authPriv with two algorithm pairs, authNoPriv
    // and noAuthNoPriv.
    QTest::newRow("levels/v2c read community") << read_v2c;
    QTest::newRow("levels/v2c write community") << write_v2c;
    QTest::newRow("levels/v3 SHA AES") << sha_aes;
    QTest::newRow("levels/v3 MD5 DES") << Credentials::v3(QStringLiteral("krd7md5"), QStringLiteral("MD5"), QStringLiteral("Krd7Md5Auth"),
                                                   QStringLiteral("DES"), QStringLiteral("Krd7Md5Priv"));
    QTest::newRow("levels/v3 authentication without privacy") << Credentials::v3(QStringLiteral("krd7auth"), QStringLiteral("SHA"), QStringLiteral("Krd7AuthOnly"));
    QTest::newRow("levels/v3 neither") << Credentials::v3(QStringLiteral("krd7none"));
}

void Test_Sim_Snmp::every_security_level_reaches_the_agent()
{
    QFETCH(Credentials, credentials);
    // Every credential must read the single scalar psBatteryStatus. The stderr check rules out a
    // walk that printed data but still reported authentication trouble or a timeout.
    const Snmp_Tool::Result r = tool->walk(credentials, QStringLiteral("psBatteryStatus"));
    QCOMPARE(r.exit_code, 0);
    QCOMPARE(Snmp_Tool::lines(r.out), QStringList{QStringLiteral("ZELMOR-KRD7::psBatteryStatus.0 = INTEGER: 1")});
    QVERIFY(!r.err.contains("Authentication") && !r.err.contains("Timeout"));

    // the same user with a wrong password is refused at once, with nothing on stdout
    if (credentials.version == QLatin1String("3") && !credentials.auth.isEmpty()) {
        // Only v3 users with an authentication protocol have a password to get wrong, and one
        // extra character is enough.
        Credentials wrong = credentials;
        wrong.auth_password += QStringLiteral("x");
        const Snmp_Tool::Result refused = tool->walk(wrong, QStringLiteral("psBatteryStatus"));
        // A wrong password ends with exit 1.
        QCOMPARE(refused.exit_code, 1);
        QVERIFY(refused.out.isEmpty());
        QVERIFY2(refused.err.contains("Authentication failure"), refused.err.constData());
    }
}

void Test_Sim_Snmp::sets_change_what_usb_reads_afterwards()
{
    // Runs one snmpset and returns its echo lines; a failure is only logged, so the comparison
    // that follows shows it.
    auto set = [this](const Credentials &c, const QString &object, const QString &type, const QString &value) {
        const Snmp_Tool::Result r = tool->set(c, object, type, value);
        if (r.exit_code != 0)
            qWarning("set %s: %s", qPrintable(object), r.err.constData());
        return Snmp_Tool::lines(r.out);
    };
    // settings: the echo, then what the USB settings read gives
    QCOMPARE(set(write_v2c, QStringLiteral("stFloatVoltage.0"), QStringLiteral("i"), QStringLiteral("5356")),
             QStringList{QStringLiteral("ZELMOR-KRD7::stFloatVoltage.0 = INTEGER: 5356")});
    // 942 is the float voltage's record offset, the same as in the Modbus TCP test.
    QCOMPARE(usb_registers(3, setting_register(942), 1).value(0), quint16(5356));
    QCOMPARE(set(sha_aes, QStringLiteral("psDescription.0"), QStringLiteral("x"), QStringLiteral("cee0")),
             QStringList{QStringLiteral("ZELMOR-KRD7::psDescription.0 = Hex-STRING: CE E0 ")});
    // Two bytes are written, and the next register reads 0 where the scenario's description had
    // more characters.
    QCOMPARE(usb_registers(3, setting_register(16), 2), (QVector<quint16>{0xCEE0, 0x0000}));
    QCOMPARE(set(write_v2c, QStringLiteral("stIPaddress.0"), QStringLiteral("s"), QStringLiteral("010.000.000.001")),
             QStringList{QStringLiteral("ZELMOR-KRD7::stIPaddress.0 = STRING: \"010.000.000.001\"")});
    QCOMPARE(usb_registers(3, setting_register(1454), 2), (QVector<quint16>{0x0A00, 0x0001}));
    QCOMPARE(set(write_v2c, QStringLiteral("stTestStartTime.0"), QStringLiteral("s"), QStringLiteral("05032024070809")).size(), 1);
    // stTestStartTime stores the given time read as UTC, with no zone shift, unlike psTime below.
    const QVector<quint16> start = usb_registers(3, setting_register(1512), 2);
    QCOMPARE(quint32(start[0]) << 16 | start[1],
             quint32(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9), Qt::UTC).toSecsSinceEpoch()));
    set(write_v2c, QStringLiteral("r3LoadFuses7.0"), QStringLiteral("i"), QStringLiteral("1"));
    // relay 3 is mask column 4 (record 252); LoadFuses7 is bit 9 of A1, the 64-bit word at +4
    const QVector<quint16> a1 = usb_registers(3, setting_register(252 + 4), 4);
    QVERIFY(a1[3] & (1u << 9));
    // a v3 password set over SNMP: written, never read back
    QCOMPARE(set(sha_aes, QStringLiteral("stSNMPAdministratorAuthPassword.0"), QStringLiteral("s"), QStringLiteral("NewAuth01")).size(), 1);
    QCOMPARE(walk(QStringLiteral("stSNMPAdministratorAuthPassword.0")),
             QStringList{QStringLiteral("ZELMOR-KRD7::stSNMPAdministratorAuthPassword.0 = \"\"")});

    // the clock: sent in local time, kept in UTC
    QCOMPARE(set(write_v2c, QStringLiteral("psTime.0"), QStringLiteral("s"), QStringLiteral("01022025030405")),
             QStringList{QStringLiteral("ZELMOR-KRD7::psTime.0 = STRING: \"01022025030405\"")});
    const QVector<quint16> clock = usb_registers(4, 5, 2);
    // Sent as 03:04:05 local time on 1 Feb 2025, so the stored UTC clock is that time minus 10800
    // s; 5 s covers the time between the calls.
    const qint64 expected = QDateTime(QDate(2025, 2, 1), QTime(3, 4, 5), Qt::UTC).toSecsSinceEpoch() - 12 * 900;
    QVERIFY(qAbs(qint64(quint32(clock[0]) << 16 | clock[1]) - expected) <= 5);

    // commands change the live state as the USB commands do
    QCOMPARE(set(write_v2c, QStringLiteral("psTestControl.0"), QStringLiteral("i"), QStringLiteral("1")),
             QStringList{QStringLiteral("ZELMOR-KRD7::psTestControl.0 = INTEGER: 1")});
    // Each command is checked against the simulator's own control answer or USB registers, not
    // only against the SNMP echo.
    QCOMPARE(sim.control(QStringLiteral("procedures")), QStringLiteral("ok 0,1,0"));
    QCOMPARE(usb_registers(4, 0x0302, 1).value(0), quint16(6));
    set(write_v2c, QStringLiteral("psEqChargeControl.0"), QStringLiteral("i"), QStringLiteral("1"));
    QCOMPARE(sim.control(QStringLiteral("procedures")), QStringLiteral("ok 1,1,0"));
    QCOMPARE(set(write_v2c, QStringLiteral("psContactorL1VDState.0"), QStringLiteral("i"), QStringLiteral("1")),
             QStringList{QStringLiteral("ZELMOR-KRD7::psContactorL1VDState.0 = INTEGER: 1")});
    QCOMPARE(sim.control(QStringLiteral("contactors")), QStringLiteral("ok 1"));
    set(write_v2c, QStringLiteral("psContactorL2VDState.0"), QStringLiteral("i"), QStringLiteral("0"));
    QCOMPARE(sim.control(QStringLiteral("contactors")), QStringLiteral("ok 5"));
    // value(2) is the third line of the walk, instance 3.
    QCOMPARE(walk(QStringLiteral("psContactorCoil")).value(2), QStringLiteral("ZELMOR-KRD7::psContactorCoil.3 = INTEGER: 1"));
}

void Test_Sim_Snmp::refused_sets_change_nothing()
{
    // reason is the net-snmp error name expected on stderr.
    struct Case { const char *object; const char *type; const char *value; const char *reason; };
    const Case cases[] = {
        {"psProtocolVer.0", "i", "500", "notWritable"},
        {"stFloatVoltage.0", "i", "70000", "wrongValue"},
        {"stBoostEnable.0", "i", "2", "wrongValue"},
        {"psMenuPassword.0", "s", "12", "wrongLength"},
        {"stMonitoringPassword.0", "s", "ab cd!", "wrongValue"},
        {"stMACAddress.0", "s", "1:2:3", "wrongValue"},
        {"psTime.0", "s", "32132025000000", "wrongValue"},
        {"psTestControl.0", "i", "2", "wrongValue"},
        {"stSNMPOperatorName.0", "s", "elevenchars", "wrongLength"},
    };
    // A snapshot of both settings groups, taken to show that none of the refused sets changed
    // them.
    const QStringList before = walk(QStringLiteral("psBatterySettings")) + walk(QStringLiteral("psNetworkSettings"));
    for (const Case &c : cases) {
        const Snmp_Tool::Result r = tool->set(write_v2c, QLatin1String(c.object), QLatin1String(c.type), QLatin1String(c.value));
        // Each refusal must give exit code 2, empty stdout and the expected reason on stderr; if a
        // case fails, the message shows all three.
        QVERIFY2(r.exit_code == 2 && r.out.isEmpty() && r.err.contains(c.reason),
                 qPrintable(QStringLiteral("%1: exit %2: %3").arg(QLatin1String(c.object)).arg(r.exit_code).arg(QString::fromUtf8(r.err))));
    }
    QCOMPARE(walk(QStringLiteral("psBatterySettings")) + walk(QStringLiteral("psNetworkSettings")), before);
    // No procedure started, even though psTestControl was sent.
    QCOMPARE(sim.control(QStringLiteral("procedures")), QStringLiteral("ok 0,0,0"));
    // the read community cannot write
    const Snmp_Tool::Result r = tool->set(read_v2c, QStringLiteral("stFloatVoltage.0"), QStringLiteral("i"), QStringLiteral("5000"));
    // Here only a non-zero exit is required, whatever the reason.
    QVERIFY(r.exit_code != 0 && r.out.isEmpty());
}

void Test_Sim_Snmp::fault_switches_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QStringList>("expected");
    // The three net-snmp texts for a missing object, a missing instance and the end of the view,
    // used to build the expected lines.
    const QString no_object = QStringLiteral("No Such Object available on this agent at this OID");
    const QString no_instance = QStringLiteral("No Such Instance currently exists at this OID");
    const QString end = QStringLiteral("No more variables left in this MIB View (It is past the end of the MIB tree)");
    // A rule is an object name followed by a switch. missing on a group hides the whole group, and
    // the walk prints one line for the name asked.
    QTest::newRow("faults/group missing") << "psBatterySettings missing" << "psBatterySettings"
                                   << QStringList{"ZELMOR-KRD7::psBatterySettings = " + no_object};
    QTest::newRow("faults/group missing, scalar of it") << "psNetworkSettings missing" << "stIPaddress.0"
                                                 << QStringList{"ZELMOR-KRD7::stIPaddress.0 = " + no_object};
    QTest::newRow("faults/object missing in its group") << "stBatteryShuntVal missing" << "stBatteryShuntVal.0"
                                                 << QStringList{"ZELMOR-KRD7::stBatteryShuntVal.0 = " + no_instance};
    // With end_view at stGroupCapacity, the walk prints the group up to and including that object,
    // then the end text on its name.
    QTest::newRow("faults/view ends inside the group")
        << "stGroupCapacity end_view" << "psBatterySettings"
        << QStringList{"ZELMOR-KRD7::stBatteryGroupsNumber.0 = INTEGER: 2", "ZELMOR-KRD7::st2VElementsPerGroup.0 = INTEGER: 24",
                       "ZELMOR-KRD7::stBatteryShuntVal.0 = INTEGER: 13", "ZELMOR-KRD7::stGroupCapacity.0 = INTEGER: 200",
                       "ZELMOR-KRD7::stGroupCapacity.0 = " + end};
    // A group after the end of the view prints only the end line, named after the group.
    QTest::newRow("faults/view ended before the group") << "stGroupCapacity end_view" << "psContactorSettings"
                                                 << QStringList{"ZELMOR-KRD7::psContactorSettings = " + end};
}

void Test_Sim_Snmp::fault_switches()
{
    QFETCH(QString, rule);
    QFETCH(QString, object);
    QFETCH(QStringList, expected);
    QCOMPARE(sim.control(QStringLiteral("fault snmp ") + rule, restart_ms), QStringLiteral("ok"));
    const Snmp_Tool::Result r = tool->walk(read_v2c, object);
    // The walk still exits 0: these answers are exception values, not errors.
    QCOMPARE(r.exit_code, 0);
    QCOMPARE(Snmp_Tool::lines(r.out), expected);
    // cleared, the agent serves the object again
    QVERIFY((sim.control(QStringLiteral("clear"), restart_ms) == QLatin1String("ok")));
    const QStringList again = Snmp_Tool::lines(tool->walk(read_v2c, object).out);
    // All three texts above contain "No ", so a last line without it means the object is served
    // again.
    QVERIFY(!again.isEmpty() && !again.last().contains(QLatin1String("No ")));
}

void Test_Sim_Snmp::silence_holds_the_agent_until_cleared()
{
    // silent is switched on without restart_ms. The walk then gets no answer at all: exit 1, empty
    // stdout and Timeout on stderr.
    QCOMPARE(sim.control(QStringLiteral("fault snmp psLoadCurrent silent")), QStringLiteral("ok"));
    const Snmp_Tool::Result silent = tool->walk(read_v2c, QStringLiteral("psLoad"), true, 1, 1);
    QCOMPARE(silent.exit_code, 1);
    QVERIFY(silent.out.isEmpty());
    QVERIFY(silent.err.contains("Timeout"));
    QVERIFY((sim.control(QStringLiteral("clear"), restart_ms) == QLatin1String("ok")));
    const QStringList load = walk(QStringLiteral("psLoad"));
    // After clear the walk works again, and psLoadCurrent reads its scenario value.
    QCOMPARE(load.value(1), QStringLiteral("ZELMOR-KRD7::psLoadCurrent.0 = INTEGER: 41250"));

    // a refused set
    QCOMPARE(sim.control(QStringLiteral("fault snmp stFloatVoltage not_writable 1")), QStringLiteral("ok"));
    const Snmp_Tool::Result refused = tool->set(write_v2c, QStringLiteral("stFloatVoltage.0"), QStringLiteral("i"), QStringLiteral("5000"));
    QCOMPARE(refused.exit_code, 2);
    QVERIFY(refused.out.isEmpty() && refused.err.contains("notWritable"));
    QCOMPARE(tool->set(write_v2c, QStringLiteral("stFloatVoltage.0"), QStringLiteral("i"), QStringLiteral("5000")).exit_code, 0);
}

void Test_Sim_Snmp::fixtures_are_what_the_agent_prints()
{
    // small real outputs for the output parser's tests; KRD7_UPDATE_FIXTURES=1 rewrites them
    struct Fixture { const char *file; const char *rule; const char *object; bool hex; const char *set_type; const char *set_value; };
    const Fixture fixtures[] = {
        {"hex_wrapped_value.txt", nullptr, "stMACAddress.0", true, "s", "200:201:202:203:204:205"},
        {"empty_string.txt", nullptr, "stSNMPReadComunity.0", true, nullptr, nullptr},
        {"cp1251_text.txt", nullptr, "psDescription.0", true, nullptr, nullptr},
        {"plain_text_address.txt", nullptr, "stIPaddress.0", false, nullptr, nullptr},
        {"negative_integer.txt", nullptr, "psBMSCurrent", true, nullptr, nullptr},
        {"no_such_object.txt", "psBatterySettings missing", "psBatterySettings", true, nullptr, nullptr},
        {"no_such_instance_empty_table.txt", nullptr, "psAlarm1Table", true, nullptr, nullptr},
        {"no_such_instance_object.txt", "stBatteryShuntVal missing", "stBatteryShuntVal.0", true, nullptr, nullptr},
        {"end_of_view_after_group.txt", nullptr, "psControl", true, nullptr, nullptr},
        {"end_of_view_inside_group.txt", "stGroupCapacity end_view", "psBatterySettings", true, nullptr, nullptr},
        {"end_of_view_named_after_group.txt", "stGroupCapacity end_view", "psContactorSettings", true, nullptr, nullptr},
        {"battery_groups_table.txt", nullptr, "psGroupTable", true, nullptr, nullptr},
    };
    // Any value of the variable switches the test to writing the fixtures.
    const bool update = qEnvironmentVariableIsSet("KRD7_UPDATE_FIXTURES");
    QDir().mkpath(fixture_dir());
    // In update mode the file is overwritten and nothing is compared; otherwise the output must
    // equal the stored file byte for byte.
    auto check = [&](const QString &name, const QByteArray &output) {
        QFile file(fixture_dir() + QLatin1Char('/') + name);
        if (update) {
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(output);
            return;
        }
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
        QCOMPARE(output, file.readAll());
    };
    for (const Fixture &f : fixtures) {
        if (f.set_type)
            QCOMPARE(tool->set(write_v2c, QLatin1String(f.object), QLatin1String(f.set_type), QLatin1String(f.set_value)).exit_code, 0);
        if (f.rule)
            QCOMPARE(sim.control(QStringLiteral("fault snmp ") + QLatin1String(f.rule), restart_ms), QStringLiteral("ok"));
        const Snmp_Tool::Result r = tool->walk(read_v2c, QLatin1String(f.object), f.hex);
        QCOMPARE(r.exit_code, 0);
        check(QLatin1String(f.file), r.out);
        if (f.rule)
            QVERIFY((sim.control(QStringLiteral("clear"), restart_ms) == QLatin1String("ok")));
    }
    // the echoes of snmpset
    QByteArray echoes;
    echoes += tool->set(write_v2c, QStringLiteral("psTime.0"), QStringLiteral("s"), QStringLiteral("14052024103000")).out;
    echoes += tool->set(write_v2c, QStringLiteral("stSNMPOperatorName.0"), QStringLiteral("s"), QStringLiteral("a b\"c")).out;
    echoes += tool->set(write_v2c, QStringLiteral("psDescription.0"), QStringLiteral("x"), QStringLiteral("cee0")).out;
    echoes += tool->set(write_v2c, QStringLiteral("psDescription.0"), QStringLiteral("x"), QStringLiteral("0x")).out;
    echoes += tool->set(write_v2c, QStringLiteral("psTestControl.0"), QStringLiteral("i"), QStringLiteral("1")).out;
    check(QStringLiteral("set_echoes.txt"), echoes);
}

QTEST_GUILESS_MAIN(Test_Sim_Snmp)
#include "test_sim_snmp.moc"
