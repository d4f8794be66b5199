// What scripts/run.sh prints about the simulator it started: each address and port on a line
// of its own, taken from the simulator's ready line, and the scenario's SNMP test values.

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class Test_Run_Script : public QObject
{
    Q_OBJECT
private slots:
    void addresses_data();
    void addresses();
};

// Each row gives a ready line, lines that must appear whole in the output, and the number of
// non-empty lines printed.
void Test_Run_Script::addresses_data()
{
    QTest::addColumn<QByteArray>("ready");
    QTest::addColumn<QStringList>("lines");  // lines that must be there, whole
    QTest::addColumn<int>("line_count");
    // With an snmp= key the output has 8 lines, including the SNMP agent's address and the v2c
    // read community.
    QTest::newRow("Modbus TCP and SNMP")
        << QByteArray("krd7-sim ready usb=/tmp/k/krd7.sock tcp=1502 control=/tmp/k/control.sock "
                      "snmp=1161\n")
        << QStringList{"Modbus TCP: 127.0.0.1, port 1502", "SNMP agent: 127.0.0.1, port 1161",
                       "  v2c read community:  krd7-read"}
        << 8;
    // Without snmp= only the Modbus TCP line is printed; the log= key adds nothing.
    QTest::newRow("Modbus TCP alone, a log named")
        << QByteArray("krd7-sim ready usb=/tmp/k/krd7.sock tcp=40123 control=/tmp/k/control.sock "
                      "log=/tmp/k/log\n")
        << QStringList{"Modbus TCP: 127.0.0.1, port 40123"} << 1;
}

void Test_Run_Script::addresses()
{
    QFETCH(QByteArray, ready);
    QFETCH(QStringList, lines);
    QFETCH(int, line_count);
    // When KRD7_SOURCE_DIR is unset this is empty, the script path becomes "/scripts/…", and the
    // exit code check fails.
    const QString source = qEnvironmentVariable("KRD7_SOURCE_DIR");
    QTemporaryDir dir;
    QFile out(dir.filePath("sim.out"));
    QVERIFY(out.open(QIODevice::WriteOnly));
    // A line before the ready line, so the script has to find the ready line instead of taking the
    // first line.
    out.write("a line before\n" + ready);
    out.close();
    QProcess script;
    // Runs the script with the simulator's output file and the scenario file as its two arguments.
    script.start(QStringLiteral("bash"), {source + "/scripts/sim_addresses.sh", out.fileName(),
                                          source + "/sim/scenario.txt"});
    QVERIFY(script.waitForFinished(30000));
    QCOMPARE(script.exitCode(), 0);
    const QStringList printed =
        QString::fromUtf8(script.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    for (const QString &line : lines)
        QVERIFY2(printed.contains(line), qPrintable(printed.join('|')));
    QCOMPARE(printed.size(), line_count);
}

QTEST_GUILESS_MAIN(Test_Run_Script)
#include "test_run_script.moc"
