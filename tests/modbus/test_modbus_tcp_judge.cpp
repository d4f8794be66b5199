// What a finished reply of Qt's Modbus TCP client is worth: Qt's error state first, then the
// reply PDU through the PDU judge.

#include "modbus/Modbus_Tcp_Judge.h"

#include <QModbusResponse>
#include <QtTest>

// Checks, row by row, how Modbus_Tcp_Judge::judge turns a request, the error Qt's client left on
// the reply and the reply PDU into a verdict: outcome, data and exception code. Three requests are
// used: a read of two input registers, an event-log file-record read and a close write. Each of
// six client errors gives Lost whatever the PDU holds. Otherwise the PDU must fit the request, and
// Qt's UnknownError is overlooked only for file-record reads. A second slot checks pdu_of, which
// rebuilds the PDU bytes from a Qt response.
Q_DECLARE_METATYPE(Register_Request)

namespace {

using Outcome = Register_Verdict::Outcome;
// The outcomes as ints, so the data table can hold them in an int column and compare them with
// int(v.outcome).
const int G = int(Outcome::Good), R = int(Outcome::Refused), M = int(Outcome::Malformed),
          L = int(Outcome::Lost);

// Builds bytes from hex text; the rows write their PDUs this way.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

} // namespace

class Test_Modbus_Tcp_Judge : public QObject
{
    Q_OBJECT

private slots:
    void replies_data();
    void replies();
    void pdu_of_a_response();
};

// Each row gives the request, Qt's error as an int, the reply PDU, the outcome expected and the
// data the verdict must carry; an empty data column means the verdict carries none.
void Test_Modbus_Tcp_Judge::replies_data()
{
    QTest::addColumn<Register_Request>("request");
    QTest::addColumn<int>("error");   // QModbusDevice::Error
    QTest::addColumn<QByteArray>("pdu");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QByteArray>("data");

    // The good read's data is the part the good row expects back, 00010002, so the verdict keeps
    // the data and drops what comes before it.
    const Register_Request read = Register_Request::read(4, 0, 2);
    const QByteArray good_read = hex("040400010002");
    const Register_Request events = Register_Request::eventlog({100});
    const QByteArray good_file = hex("140e0d06") + QByteArray(12, '\x11');
    // The close write is judged against its echo, which good_close stands for.
    const Register_Request close = Register_Request::close_write(hex("12345678"), QStringLiteral("T3st01"));
    const QByteArray good_close = hex("1040000006");

    // no answer, whatever the PDU holds: Qt's state decides
    const QModbusDevice::Error lost[] = {QModbusDevice::TimeoutError, QModbusDevice::ReplyAbortedError,
                                         QModbusDevice::ConnectionError, QModbusDevice::ReadError,
                                         QModbusDevice::WriteError, QModbusDevice::ConfigurationError};
    // Every client error is crossed with all three requests, each carrying its good PDU, so a
    // well-formed answer never outweighs Qt's error.
    for (QModbusDevice::Error e : lost) {
        QTest::addRow("read, client error %d", int(e)) << read << int(e) << good_read << L << QByteArray();
        QTest::addRow("file, client error %d", int(e)) << events << int(e) << good_file << L << QByteArray();
        QTest::addRow("close, client error %d", int(e)) << close << int(e) << good_close << L << QByteArray();
    }
    QTest::newRow("read, time-out, nothing") << read << int(QModbusDevice::TimeoutError) << QByteArray() << L
                                             << QByteArray();

    // an answer
    QTest::newRow("read: good") << read << int(QModbusDevice::NoError) << good_read << G << hex("00010002");
    // Qt reports no error, yet the data holds one register where two were asked: the judge counts
    // registers itself and calls it Malformed.
    QTest::newRow("read: one register fewer, Qt content")
        << read << int(QModbusDevice::NoError) << hex("04020001") << M << QByteArray();
    QTest::newRow("read: exception") << read << int(QModbusDevice::ProtocolError) << hex("8402") << R
                                     << QByteArray();
    // An exception counts as Refused only when its function matches the request; here it does not,
    // so it is Malformed.
    QTest::newRow("read: exception of another function")
        << read << int(QModbusDevice::ProtocolError) << hex("8302") << M << QByteArray();
    // A ProtocolError must come with an exception PDU; a normal PDU under that flag is Malformed,
    // not Good.
    QTest::newRow("read: good PDU, flagged an exception")
        << read << int(QModbusDevice::ProtocolError) << good_read << M << QByteArray();
    // For register reads UnknownError is not overlooked, unlike the file rows below.
    QTest::newRow("read: good PDU, flagged invalid")
        << read << int(QModbusDevice::UnknownError) << good_read << M << QByteArray();
    QTest::newRow("read: answer without a PDU") << read << int(QModbusDevice::NoError) << QByteArray() << M
                                                << QByteArray();
    QTest::newRow("read: invalid answer without a PDU")
        << read << int(QModbusDevice::UnknownError) << QByteArray() << M << QByteArray();

    // every Read File Record reply is flagged invalid by Qt: its PDU decides
    QTest::newRow("file: good, flagged invalid") << events << int(QModbusDevice::UnknownError) << good_file << G
                                                 << QByteArray(12, '\x11');
    QTest::newRow("file: good") << events << int(QModbusDevice::NoError) << good_file << G
                                << QByteArray(12, '\x11');
    // Even with Qt's flag overlooked, a file record shorter than the request asks for is
    // Malformed.
    QTest::newRow("file: short record, flagged invalid")
        << events << int(QModbusDevice::UnknownError) << hex("140c0b06") + QByteArray(10, '\x11') << M
        << QByteArray();
    QTest::newRow("file: exception") << events << int(QModbusDevice::ProtocolError) << hex("9402") << R
                                     << QByteArray();
    QTest::newRow("file: good PDU, flagged an exception")
        << events << int(QModbusDevice::ProtocolError) << good_file << M << QByteArray();

    // a write counts only with its echo: Qt does not compare it
    QTest::newRow("close: echo") << close << int(QModbusDevice::NoError) << good_close << G << QByteArray();
    // The echo must repeat the start the write used; another start makes it Malformed even though
    // Qt reports no error.
    QTest::newRow("close: echo of another start")
        << close << int(QModbusDevice::NoError) << hex("1040010006") << M << QByteArray();
    QTest::newRow("close: refused") << close << int(QModbusDevice::ProtocolError) << hex("9004") << R
                                    << QByteArray();
    // The leniency for UnknownError stops at file reads: a write's echo under that flag is
    // Malformed.
    QTest::newRow("close: echo, flagged invalid")
        << close << int(QModbusDevice::UnknownError) << good_close << M << QByteArray();
}

// For Refused rows the exception code must be the second byte of the exception PDU, the byte after
// the function.
void Test_Modbus_Tcp_Judge::replies()
{
    QFETCH(Register_Request, request);
    QFETCH(int, error);
    QFETCH(QByteArray, pdu);
    QFETCH(int, outcome);
    QFETCH(QByteArray, data);
    const Register_Verdict v = Modbus_Tcp_Judge::judge(request, QModbusDevice::Error(error), pdu);
    QCOMPARE(int(v.outcome), outcome);
    QCOMPARE(v.data.toHex(), data.toHex());
    if (v.outcome == Outcome::Refused)
        QCOMPARE(v.exception_code, int(quint8(pdu.at(1))));
}

// pdu_of puts the function code before the response data; an exception response carries its error
// code, and an empty QModbusResponse gives no bytes.
void Test_Modbus_Tcp_Judge::pdu_of_a_response()
{
    QCOMPARE(Modbus_Tcp_Judge::pdu_of(QModbusResponse(QModbusPdu::ReadInputRegisters, hex("020001"))),
             hex("04020001"));
    QCOMPARE(Modbus_Tcp_Judge::pdu_of(QModbusExceptionResponse(QModbusPdu::ReadFileRecord,
                                                               QModbusPdu::IllegalDataAddress)),
             hex("9402"));
    QVERIFY(Modbus_Tcp_Judge::pdu_of(QModbusResponse()).isEmpty());
}

QTEST_GUILESS_MAIN(Test_Modbus_Tcp_Judge)
#include "test_modbus_tcp_judge.moc"
