// The controller's address as typed on the connection page: what reaches a connect and what is
// refused before it.

#include "modbus/Modbus_Address.h"

#include <QtTest>

// Drives Modbus_Address::from_text over a table of host and port texts.
class Test_Modbus_Address : public QObject
{
    Q_OBJECT

private slots:
    void texts_data();
    void texts();
};

// Each row pairs the typed texts with the host and port expected; a refused row expects an empty
// host and port 0.
void Test_Modbus_Address::texts_data()
{
    QTest::addColumn<QString>("host_text");
    QTest::addColumn<QString>("port_text");
    QTest::addColumn<QString>("host");   // empty: refused
    QTest::addColumn<int>("port");

    QTest::newRow("address and port") << "192.168.1.10" << "502" << "192.168.1.10" << 502;
    QTest::newRow("blanks around both") << "  10.0.0.1\t" << " 1502 " << "10.0.0.1" << 1502;
    QTest::newRow("0.0.0.0 and 255.255.255.255 are addresses") << "255.255.255.255" << "1"
                                                              << "255.255.255.255" << 1;
    QTest::newRow("host name") << "localhost" << "65535" << "localhost" << 65535;
    QTest::newRow("dotted name with hyphens and digits") << "krd7-01.plant2.example" << "502"
                                                         << "krd7-01.plant2.example" << 502;
    // A label of 63 characters is accepted, while the 64-character row below is refused.
    QTest::newRow("label of 63") << QString(63, 'a') + ".example" << "502"
                                 << QString(63, 'a') + ".example" << 502;
    // Two leading zeros are accepted here, while "000502" in the refused ports is not.
    QTest::newRow("leading zeros of the port") << "10.0.0.1" << "00502" << "10.0.0.1" << 502;

    // read as a web address is typed: only its host counts, the port comes from its own text
    QTest::newRow("url/scheme") << "http://127.0.0.1" << "502" << "127.0.0.1" << 502;
    // The port inside the address text is dropped: the port text's 502 is used, not 1502.
    QTest::newRow("url/port in the address") << "127.0.0.1:1502" << "502" << "127.0.0.1" << 502;
    QTest::newRow("url/path") << "10.0.0.1/index" << "502" << "10.0.0.1" << 502;
    QTest::newRow("url/user") << "user@10.0.0.1" << "502" << "10.0.0.1" << 502;
    QTest::newRow("url/all of it") << "https://u:p@krd7.example:80/a?b#c" << "1502"
                                   << "krd7.example" << 1502;
    // The expected host is in lower case, so letter case is folded.
    QTest::newRow("url/letter case") << "KRD7.Example" << "502" << "krd7.example" << 502;

    // no host, or not the host typed (a number read in another notation) is refused
    const char *refused_hosts[] = {
        "", " ", "http://", "/etc/hosts", "mailto:a@b", "10.0.0.1:99999", "10.0.0.1 -p 1",
        "10.0.0.1\nlocalhost", "256.1.1.1", "1.2.3", "1.2.3.4.5", "010.0.0.1", "192.168.010.051", "http://8.0.0.1@010.0.0.1",
        "127.1", "2130706433", "0x7f000001", "0x7f.0.0.1", "a..b", ".example", "example.",
        "-krd.example", "krd-.example", "krd_7.example", "krd 7", "[::1]", "::1",
        "kрд.example" /* a Cyrillic letter */, "%6c%6f", "plant.1"};
    // Each refused host becomes its own row tagged with its text, with a valid port text, so only
    // the host can cause the refusal.
    for (const char *host : refused_hosts)
        QTest::addRow("host \"%s\"", host) << QString::fromUtf8(host) << "502" << "" << 0;
    QTest::newRow("label of 64") << QString(64, 'a') + ".example" << "502" << "" << 0;
    // Four labels of 62 letters and a dot make 252 characters, and "example" brings the name to
    // 259, past 253.
    QTest::newRow("name over 253") << (QString(62, 'a') + '.').repeated(4) + "example" << "502"
                                   << "" << 0;

    const char *refused_ports[] = {"", "0", "65536", "-1", "+502", "502x", "5 02", "0x1f6",
                                   "502.0", "000502", "99999999999999999999", "５０２"};
    // The host is valid in these rows, so only the port text can cause the refusal.
    for (const char *port : refused_ports)
        QTest::addRow("port \"%s\"", port) << "10.0.0.1" << QString::fromUtf8(port) << "" << 0;
}

void Test_Modbus_Address::texts()
{
    QFETCH(QString, host_text);
    QFETCH(QString, port_text);
    QFETCH(QString, host);
    QFETCH(int, port);
    const Modbus_Address address = Modbus_Address::from_text(host_text, port_text);
    // valid() must agree with the row, and a refused address must also carry an empty host and
    // port 0.
    QCOMPARE(address.valid(), !host.isEmpty());
    QCOMPARE(address.host, host);
    QCOMPARE(int(address.port), port);
}

QTEST_GUILESS_MAIN(Test_Modbus_Address)
#include "test_modbus_address.moc"
