// The MIB module ZELMOR-KRD7: written from the object table, committed as written, copied next
// to the programs, and every object found by net-snmp with the type the command lines need.

#include "mibs/Mib_Table.h"
#include "mibs/Mib_Writer.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The source and build folders come from the environment the test runs in.
QString source_dir() { return qEnvironmentVariable("KRD7_SOURCE_DIR"); }
QString bin_dir() { return qEnvironmentVariable("KRD7_BIN_DIR"); }

// An unreadable file reads as empty, so it fails the comparisons below instead of stopping the
// test.
QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// snmptranslate with the module's folder as the only MIB folder
QByteArray translate(const QStringList &options, const QStringList &objects, QByteArray *errors = nullptr)
{
    // Clearing MIBS keeps snmptranslate from loading its default module list, so each name
    // resolves only through the -M folder.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MIBS"), QString());
    p.setProcessEnvironment(env);
    QStringList args{QStringLiteral("-M"), bin_dir() + QStringLiteral("/mibs")};
    args << options;
    for (const QString &o : objects)
        args << QStringLiteral("ZELMOR-KRD7::") + o;
    p.start(QStringLiteral("snmptranslate"), args);
    // A run that does not finish within a minute gives empty output and leaves *errors untouched.
    if (!p.waitForFinished(60000))
        return {};
    if (errors)
        *errors = p.readAllStandardError();
    return p.readAllStandardOutput();
}

} // namespace

class Test_Mib_Module : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void module_is_written_from_the_table();
    void every_object_translates_to_its_identifier();
    void types_fit_the_command_lines_data();
    void types_fit_the_command_lines();

private:
    Mib_Table table;
};

void Test_Mib_Module::initTestCase()
{
    QString error;
    // The table loaded here supplies both the object count and the identifiers each object must
    // translate to.
    QVERIFY2(Mib_Table::load(source_dir() + QStringLiteral("/mibs/krd7_objects.txt"), &table, &error), qPrintable(error));
}

void Test_Mib_Module::module_is_written_from_the_table()
{
    // the committed module is what krd7-mibgen writes now, and the build put it next to the programs
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("ZELMOR-KRD7.txt"));
    // Regenerates the module into a temporary folder, then compares it byte for byte with the
    // committed copy and with the copy in the build folder.
    QCOMPARE(QProcess::execute(bin_dir() + QStringLiteral("/krd7-mibgen"),
                               {source_dir() + QStringLiteral("/mibs/krd7_objects.txt"), out}), 0);
    const QByteArray committed = read(source_dir() + QStringLiteral("/mibs/ZELMOR-KRD7.txt"));
    QVERIFY2(read(out) == committed,
             "mibs/ZELMOR-KRD7.txt is not what the table gives: cmake --build build --target krd7_mib_update");
    QCOMPARE(read(bin_dir() + QStringLiteral("/mibs/ZELMOR-KRD7.txt")), committed);

    // self-contained, and nothing that changes how the tools print a value
    QVERIFY(!QString::fromLatin1(committed).contains(QRegularExpression(QStringLiteral("^\\s*IMPORTS"), QRegularExpression::MultilineOption)));
    // Each check below looks for plain text in the whole module file.
    QVERIFY(committed.startsWith("ZELMOR-KRD7 DEFINITIONS ::= BEGIN"));
    QVERIFY(!committed.contains("DISPLAY-HINT"));
    QVERIFY(!committed.contains("UNITS"));
    QVERIFY(!committed.contains("TEXTUAL-CONVENTION"));
}

void Test_Mib_Module::every_object_translates_to_its_identifier()
{
    QStringList names;
    QStringList expected;
    for (const Mib_Object &o : table.objects) {
        names << o.name;
        expected << o.oid_text();
    }
    // the module defines exactly these, besides the standard nodes up to enterprises
    const QByteArray module = read(source_dir() + QStringLiteral("/mibs/ZELMOR-KRD7.txt"));
    // Subtracting the five standard nodes up to enterprises leaves one definition per table
    // object.
    QCOMPARE(module.count(" OBJECT-TYPE\n") + module.count(" OBJECT IDENTIFIER ::=") - 5, names.size());
    QStringList got;
    // Names go to snmptranslate 400 per run; -On prints one numeric identifier per name, in input
    // order, so the collected lines line up with the table.
    for (int at = 0; at < names.size(); at += 400) {
        QByteArray errors;
        const QByteArray out = translate({QStringLiteral("-On")}, names.mid(at, 400), &errors);
        QVERIFY2(errors.isEmpty(), errors.constData());
        for (const QByteArray &line : out.split('\n'))
            if (!line.trimmed().isEmpty())
                got << QString::fromLatin1(line.trimmed());
    }
    // Both order and content must match, so one object that fails to resolve shifts the rest of
    // the list.
    QCOMPARE(got, expected);
}

void Test_Mib_Module::types_fit_the_command_lines_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("syntax");
    // written with i: INTEGER
    for (const char *o : {"psSerial", "psTimeZone", "psBuzzerEnable", "stSignalRelayAmount", "stFloatVoltage",
                          "stDZUType", "stDZUDelayValue", "stSNMPVersion", "stSNMPTrap4Enable", "stRS485Address",
                          "psTestControl", "psShortTestControl", "psEqChargeControl", "psContactorBLVDState",
                          "psContactorL3VDState", "a1LoadFuses7", "r6BatteryBMSComFail", "stShortTestVoltage"})
        QTest::newRow(o) << o << "INTEGER";
    // written with s or x, or read as hex: OCTET STRING
    for (const char *o : {"psTime", "psDescription", "psMenuPassword", "stIPaddress", "stNetworkMask",
                          "stNetworkGateway", "stMACAddress", "stMonitoringPassword", "stSNMPReadComunity",
                          "stSNMPWriteComunity", "stSNMPAdministratorName", "stSNMPOperatorPrivPassword",
                          "stSNMPTrap1ServerIP", "stSNMPTrap4ServerIP", "stTestStartTime", "stShortTestStartTime",
                          "psExtJournalTime", "psTestStartTime", "psShortTestStartTime"})
        QTest::newRow(o) << o << "OCTET STRING";
    // read whole as numbers, some above 2^31 or negative
    for (const char *o : {"psDzuID", "psExtJournalEvent", "psExtJournalMode", "psBMSCurrent", "psBMSCell16Voltage",
                          "psTest4PointTemperature", "psAlarm2Event", "psRelayEventAmount", "psLoadCurrent"})
        QTest::newRow(o) << o << "INTEGER";
}

void Test_Mib_Module::types_fit_the_command_lines()
{
    QFETCH(QString, object);
    QFETCH(QString, syntax);
    // -Td prints the object's full definition, with the base type on a tab-separated SYNTAX line.
    const QString text = QString::fromLatin1(translate({QStringLiteral("-Td")}, {object}));
    static const QRegularExpression re(QStringLiteral("SYNTAX\\t([^\\n]*)"));
    // The whole SYNTAX text must equal the expected type, so a range or other detail after it
    // fails the row.
    QCOMPARE(re.match(text).captured(1).trimmed(), syntax);
    QVERIFY(!text.contains(QLatin1String("DISPLAY-HINT")) && !text.contains(QLatin1String("UNITS")));
}

QTEST_GUILESS_MAIN(Test_Mib_Module)
#include "test_mib_module.moc"
