// Qt's Modbus logging categories print every request, the monitoring password among them. With
// the environment turning them on (QT_LOGGING_RULES), the link keeps them off: no password byte
// reaches the message handler.

#include "modbus/Modbus_Link.h"
#include "support/Sim_Process.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QModbusTcpClient>
#include <QtTest>

namespace {

QStringList messages;

void keep(QtMsgType, const QMessageLogContext &context, const QString &text)
{
    messages << QString::fromLatin1(context.category ? context.category : "") + QLatin1Char(' ') + text;
}

// "Zq7Wp2" as it may stand in a message: as text, or its bytes in hex
bool shows_password(const QString &message)
{
    return message.contains(QLatin1String("Zq7Wp2"))
           || message.contains(QLatin1String("5a71375770"), Qt::CaseInsensitive)
           || message.contains(QLatin1String("5a 71 37 57 70"), Qt::CaseInsensitive);
}

int password_messages()
{
    int n = 0;
    for (const QString &m : qAsConst(messages))
        n += shows_password(m);
    return n;
}

} // namespace

class Test_Modbus_Logging : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // in this order: the categories are forced off for the rest of the process by the first link
    void without_the_link_qt_prints_the_password();
    void the_link_keeps_qt_modbus_logging_off();

private:
    Sim_Process sim;
};

void Test_Modbus_Logging::initTestCase()
{
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    qInstallMessageHandler(keep);
}

void Test_Modbus_Logging::cleanupTestCase()
{
    qInstallMessageHandler(nullptr);
    sim.stop();
}

void Test_Modbus_Logging::without_the_link_qt_prints_the_password()
{
    // the environment's rules win over the program's own rules
    QLoggingCategory::setFilterRules(QStringLiteral("qt.modbus*=false"));
    QVERIFY(QLoggingCategory("qt.modbus").isDebugEnabled());
    QVERIFY(QLoggingCategory("qt.modbus.lowlevel").isDebugEnabled());

    messages.clear();
    QModbusTcpClient client;
    client.setConnectionParameter(QModbusDevice::NetworkAddressParameter, QStringLiteral("127.0.0.1"));
    client.setConnectionParameter(QModbusDevice::NetworkPortParameter, sim.tcp_port());
    client.setNumberOfRetries(0);
    QVERIFY(client.connectDevice());
    QTRY_COMPARE(client.state(), QModbusDevice::ConnectedState);
    const QByteArray data = QByteArray::fromHex("4200000408") + "Zq7Wp2" + QByteArray::fromHex("0001");
    QScopedPointer<QModbusReply> reply(
        client.sendRawRequest(QModbusRequest(QModbusRequest::WriteMultipleRegisters, data), 0));
    QVERIFY(reply);
    QTRY_VERIFY(reply->isFinished());
    QVERIFY2(password_messages() > 0, qPrintable(messages.join('\n')));
}

void Test_Modbus_Logging::the_link_keeps_qt_modbus_logging_off()
{
    messages.clear();
    Modbus_Link link;
    link.address = Modbus_Address::from_text(QStringLiteral("127.0.0.1"), QString::number(sim.tcp_port()));
    QList<Register_Verdict> verdicts;
    const auto keep_verdict = [&verdicts](const Register_Verdict &v) { verdicts << v; };
    link.send(Register_Request::ab_work(QStringLiteral("Zq7Wp2"), 1), this, keep_verdict);
    link.send(Register_Request::close_write(QByteArray::fromHex("00000000"), QStringLiteral("Zq7Wp2")),
              this, keep_verdict);
    link.send(Register_Request::set_date_time(QStringLiteral("Zq7Wp2"), 1741950000u), this, keep_verdict);
    QTRY_COMPARE(verdicts.size(), 3);
    // the wrong password is refused: the requests went out and came back
    for (const Register_Verdict &v : verdicts)
        QCOMPARE(int(v.outcome), int(Register_Verdict::Outcome::Refused));
    QCOMPARE(password_messages(), 0);
    QVERIFY(!QLoggingCategory("qt.modbus").isDebugEnabled());
    QVERIFY(!QLoggingCategory("qt.modbus.lowlevel").isDebugEnabled());
    QVERIFY(!QLoggingCategory("qt.modbus").isWarningEnabled());
    // rules set later do not turn them on again
    QLoggingCategory::setFilterRules(QStringLiteral("qt.modbus*=true"));
    QVERIFY(!QLoggingCategory("qt.modbus.lowlevel").isDebugEnabled());
    // the environment's rules still hold for the other categories
    QVERIFY(!QLoggingCategory("krd7.probe").isDebugEnabled());
}

int main(int argc, char *argv[])
{
    qputenv("QT_LOGGING_RULES", "qt.modbus*=true;krd7.probe.debug=false");
    QCoreApplication app(argc, argv);
    Test_Modbus_Logging test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_modbus_logging.moc"
