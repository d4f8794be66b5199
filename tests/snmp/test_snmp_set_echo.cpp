// The control writes and settings sets judged by their echo, with the stand-in snmpset run as
// the program runs the real one: an echo other than the value sent is a failure for the clock
// and the contactors; the commands follow the echoed object and value; a settings string with
// quotes, backslashes and blanks reaches the tool as it is and its echo matches; a refused set
// is no answer.

#include "snmp/Snmp_Command_Line.h"
#include "snmp/Snmp_Echo_Judge.h"
#include "snmp/Snmp_Tool_Runner.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds v2c settings aimed at the loopback port 16100 with only a write community, which is all
// the set commands in these tests need from the connection.
Snmp_Connection_Settings settings()
{
    Snmp_Connection_Settings s;
    s.version = Snmp_Connection_Settings::Version::V2c;
    s.host = QStringLiteral("127.0.0.1");
    s.port = QStringLiteral("16100");
    s.write_community = QStringLiteral("private");
    return s;
}

} // namespace

class Test_Snmp_Set_Echo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void control_writes_data();
    void control_writes();
    void settings_values_reach_the_tool_data();
    void settings_values_reach_the_tool();

private:
    // Runs one set and waits on the spy; if the run cannot start or no finished signal comes
    // within 20 s, a default-constructed reply is returned and checked like any other.
    Snmp_Tool_Reply set(const QString &object, const Snmp_Set_Value &value);
    void steer(const QString &file, const QByteArray &content);
    QByteArray calls() const;

    QTemporaryDir path_dir;
    QTemporaryDir steer_dir;
};

void Test_Snmp_Set_Echo::initTestCase()
{
    QVERIFY(path_dir.isValid() && steer_dir.isValid());
    QVERIFY(QFile::link(qEnvironmentVariable("KRD7_BIN_DIR") + QStringLiteral("/krd7-snmpset-stand-in"),
                        path_dir.filePath(QStringLiteral("snmpset"))));
    // Prepended, so the link is found before any installed snmpset.
    qputenv("PATH", path_dir.path().toLocal8Bit() + ":" + qgetenv("PATH"));
    qputenv("KRD7_SNMPSET_DIR", steer_dir.path().toLocal8Bit());
}

void Test_Snmp_Set_Echo::init()
{
    // Every plain file goes before each row, so neither steering files nor the calls log of an
    // earlier row can reach the next one.
    for (const QString &f : QDir(steer_dir.path()).entryList(QDir::Files))
        QFile::remove(steer_dir.filePath(f));
}

void Test_Snmp_Set_Echo::steer(const QString &file, const QByteArray &content)
{
    QFile f(steer_dir.filePath(file));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The QFile closes when it leaves scope, so the content is on disk before any tool reads it.
    f.write(content);
}

QByteArray Test_Snmp_Set_Echo::calls() const
{
    QFile f(steer_dir.filePath(QStringLiteral("calls")));
    // No file means no call was made; the empty result then fails the comparison with the expected
    // log line.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

Snmp_Tool_Reply Test_Snmp_Set_Echo::set(const QString &object, const Snmp_Set_Value &value)
{
    Snmp_Tool_Runner runner;
    QSignalSpy finished(&runner, &Snmp_Tool_Runner::finished);
    const Snmp_Tool_Command command = Snmp_Command_Line::snmp_set_command(settings(), "/nonexistent/mibs", object, value);
    if (!runner.run(command) || !finished.wait(20000))
        return Snmp_Tool_Reply();
    return finished.first().first().value<Snmp_Tool_Reply>();
}

void Test_Snmp_Set_Echo::control_writes_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("echo");     // steered echo, empty: the value's own
    QTest::addColumn<int>("exit_code");       // steered exit, 0: none
    QTest::addColumn<QString>("box");         // the verdict's box text, empty: none
    // The expected clock text comes from the same formatter the program uses, so the rows do not
    // depend on its format.
    const QString clock = Snmp_Echo_Judge::clock_text(QDate(2025, 2, 1), QTime(3, 4, 5));
    QTest::newRow("clock/echoed") << "psTime.0" << "s" << clock << QByteArray() << 0 << "";
    // The echoed digits differ from the sent ones in their last place, so the clock counts as not
    // set even though the tool answered.
    QTest::newRow("clock/other echo") << "psTime.0" << "s" << clock << QByteArray("STRING: \"01022025030406\"")
                                      << 0 << "Дата и время не установлены";
    // Exit 2 is a refusal: there is no answer, the judge gets empty output and gives the same
    // clock box as a wrong echo.
    QTest::newRow("clock/refused") << "psTime.0" << "s" << clock << QByteArray() << 2 << "Дата и время не установлены";
    QTest::newRow("contactor/echoed") << "psContactorL1VDState.0" << "i" << "1" << QByteArray() << 0 << "";
    QTest::newRow("contactor/other echo") << "psContactorL1VDState.0" << "i" << "1" << QByteArray("INTEGER: 0")
                                          << 0 << "Ошибка. Положение контактора не изменено";
    // For commands a confirmed echo still gives a box, one naming what was started, unlike the
    // clock and the contactors, whose success has none.
    QTest::newRow("command/start") << "psTestControl.0" << "i" << "1" << QByteArray() << 0
                                   << "Стандартный батарейный тест запущен";
    // A 0 is sent but the echo carries 1, and the box follows the echo, not the value sent.
    QTest::newRow("command/stop echoed as a start") << "psShortTestControl.0" << "i" << "0"
                                                    << QByteArray("INTEGER: 1") << 0 << "Короткий батарейный тест запущен";
    // Exit 1 is a time-out: the output is dropped and the command judge gives the connection box.
    QTest::newRow("command/time-out") << "psEqChargeControl.0" << "i" << "1" << QByteArray() << 1
                                      << "Ошибка. Проверьте подключение";
}

void Test_Snmp_Set_Echo::control_writes()
{
    QFETCH(QString, object);
    QFETCH(QString, type);
    QFETCH(QString, value);
    QFETCH(QByteArray, echo);
    QFETCH(int, exit_code);
    QFETCH(QString, box);
    if (!echo.isEmpty())
        steer(QStringLiteral("echo-") + object, echo);
    if (exit_code)
        steer(QStringLiteral("exit-") + object, QByteArray::number(exit_code));
    // The type column picks the constructor; for "i" the text is parsed with toLongLong.
    const Snmp_Tool_Reply reply = set(object, type == QLatin1String("i") ? Snmp_Set_Value::integer(value.toLongLong())
                                                                        : Snmp_Set_Value::string(value));
    QCOMPARE(reply.answered, exit_code == 0);
    QCOMPARE(calls(), object.toUtf8() + ' ' + type.toUtf8() + ' ' + value.toUtf8().toHex() + '\n');
    // the caller hands over an answered run's output only
    const QByteArray output = reply.answered ? reply.output : QByteArray();
    Snmp_Echo_Verdict v;
    // The judge is chosen by object: the clock by its exact name, contactors by prefix, everything
    // else as a command, whose judge sees only the output and the object.
    if (object == QLatin1String("psTime.0"))
        v = Snmp_Echo_Judge::clock(output, value);
    else if (object.startsWith(QLatin1String("psContactor")))
        v = Snmp_Echo_Judge::contactor(output, object, value);
    else
        v = Snmp_Echo_Judge::command(output, object);
    // An empty expected text means the verdict has no box.
    QCOMPARE(v.text, box);
}

void Test_Snmp_Set_Echo::settings_values_reach_the_tool_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("bytes");
    // Quotes, a backslash and blanks must arrive as the same bytes, with no shell quoting added or
    // lost on the way.
    QTest::newRow("string/quotes, backslash, blanks") << "stSNMPOperatorName.0" << "s" << "a b\"c\\ d"
                                                      << QByteArray("a b\"c\\ d");
    // A value that starts with a dash must still reach the tool as a value, not be read as an
    // option.
    QTest::newRow("string/an option's look") << "stSNMPOperatorName.0" << "s" << "-c x" << QByteArray("-c x");
    QTest::newRow("string/empty") << "stSNMPOperatorName.0" << "s" << "" << QByteArray();
    // For type x the value is hex text and the tool gets the decoded bytes, two of them here.
    QTest::newRow("hex/Windows-1251 bytes") << "psDescription.0" << "x" << "cee0" << QByteArray("\xCE\xE0");
    // A bare 0x prefix carries no bytes, so the log shows an empty value.
    QTest::newRow("hex/none") << "psDescription.0" << "x" << "0x" << QByteArray();
    // 20 bytes give 40 hex digits, longer than a single line.
    QTest::newRow("hex/more than a line") << "psDescription.0" << "x" << QString(QByteArray(20, '\x01').toHex())
                                          << QByteArray(20, '\x01');
    QTest::newRow("integer/negative") << "stLowTemperatureTherehold.0" << "i" << "-50" << QByteArray("-50");
}

void Test_Snmp_Set_Echo::settings_values_reach_the_tool()
{
    QFETCH(QString, object);
    QFETCH(QString, type);
    QFETCH(QString, value);
    QFETCH(QByteArray, bytes);
    // Hex has no named constructor here, so the value is built directly from the type "x" and the
    // hex text.
    const Snmp_Set_Value v = type == QLatin1String("i") ? Snmp_Set_Value::integer(value.toLongLong())
                           : type == QLatin1String("x") ? Snmp_Set_Value{QStringLiteral("x"), value}
                                                        : Snmp_Set_Value::string(value);
    const Snmp_Tool_Reply reply = set(object, v);
    QVERIFY(reply.answered);
    QCOMPARE(calls(), object.toUtf8() + ' ' + type.toUtf8() + ' ' + bytes.toHex() + '\n');
    // On a mismatch the failure message prints the tool's whole output.
    QVERIFY2(Snmp_Echo_Judge::set_echo_matches(reply.output, object, type.at(0), value), reply.output.constData());
    // an echo of other bytes does not match
    steer(QStringLiteral("echo-") + object, type == QLatin1String("i") ? "INTEGER: 7" : "STRING: \"other\"");
    // The second call runs the tool again; only its echo is judged, and the calls log is not
    // checked after it.
    QVERIFY(!Snmp_Echo_Judge::set_echo_matches(set(object, v).output, object, type.at(0), value));
}

QTEST_GUILESS_MAIN(Test_Snmp_Set_Echo)
#include "test_snmp_set_echo.moc"
