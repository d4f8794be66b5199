/*
 * A loopback Modbus TCP server on a port the system picks. Each accepted socket's readyRead calls
 * serve, which joins the bytes kept in the socket's "buffer" property with the new ones. It cuts
 * out every whole frame, records its PDU and answers it with reply_pdu under a header carrying the
 * request's transaction, protocol and unit. Sockets are deleted once they disconnect.
 */
#include "Scripted_Modbus_Server.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace {
constexpr int mbap_size = 7;
}

Scripted_Modbus_Server::Scripted_Modbus_Server(QObject *parent) : QTcpServer(parent)
{
    connect(this, &QTcpServer::newConnection, this, [this]() {
        while (QTcpSocket *socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool Scripted_Modbus_Server::start()
{
    return listen(QHostAddress::LocalHost, 0);
}

void Scripted_Modbus_Server::serve(QTcpSocket *socket)
{
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    while (buffer.size() >= mbap_size) {
        // The length field counts the unit byte and the PDU, so a whole frame is 6 + length bytes;
        // with length 6 it is 12 bytes, and its PDU is the 5 bytes from offset 7.
        const int length = quint8(buffer[4]) << 8 | quint8(buffer[5]);
        if (buffer.size() < 6 + length)
            break;
        requests << buffer.mid(mbap_size, length - 1);
        QByteArray frame = buffer.left(4);   // transaction, protocol
        const int reply_length = reply_pdu.size() + 1;
        frame.append(char(reply_length >> 8)).append(char(reply_length & 0xFF));
        frame.append(buffer.at(6));          // unit
        frame.append(reply_pdu);
        socket->write(frame);
        buffer.remove(0, 6 + length);
    }
    // A trailing partial frame is kept on the socket until the next readyRead completes it.
    socket->setProperty("buffer", buffer);
}
