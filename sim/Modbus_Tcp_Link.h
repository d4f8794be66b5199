#pragma once

#include "sim/Request_Log.h"
#include "sim/Sim_Engine.h"

#include <QHash>
#include <QModbusTcpServer>
#include <QPointer>

class QTcpSocket;
class Reply_Queue;

// Modbus TCP side of the controller: server address 0. processRequest serves every
// function of the controller, Read File Record and the guarded groups included.
//
// Each new connection is taken over at accept time (through the connection observer), so
// that the fault switches can lose, delay, cut or close per request: the link reads the
// MBAP frames itself, hands each PDU to processRequest and writes the framed reply in order.
class Modbus_Tcp_Link : public QModbusTcpServer
{
    Q_OBJECT

public:
    Modbus_Tcp_Link(Sim_Engine &engine, Request_Log &log, QObject *parent = nullptr);
    ~Modbus_Tcp_Link() override;

    // port 0: the system picks a free one
    bool listen(const QString &address, quint16 port, QString *error);
    quint16 port() const;

protected:
    QModbusResponse processRequest(const QModbusPdu &request) override;

private:
    struct Client
    {
        QPointer<QTcpSocket> socket;
        QByteArray buffer;
        Reply_Queue *queue = nullptr;
    };

    void take_over(QTcpSocket *socket);
    void read_socket(QTcpSocket *socket);
    void forget(QTcpSocket *socket);
    QByteArray serve(const QByteArray &request);

    Sim_Engine &engine;
    Request_Log &log;
    QHash<QTcpSocket *, Client *> clients;
};
