#pragma once

#include <QByteArray>
#include <QList>
#include <QTcpServer>

class QTcpSocket;

// A Modbus TCP peer for the tests that answers every request with the reply PDU it is given, in
// a whole frame with the request's transaction and unit: what a controller may send that the
// simulator never does. It keeps the request PDUs it got.
class Scripted_Modbus_Server : public QTcpServer
{
    Q_OBJECT
public:
    explicit Scripted_Modbus_Server(QObject *parent = nullptr);

    bool start();
    quint16 port() const { return serverPort(); }

    QByteArray reply_pdu;
    QList<QByteArray> requests;

private:
    void serve(QTcpSocket *socket);
};
