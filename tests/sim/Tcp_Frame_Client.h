#pragma once

#include <QByteArray>
#include <QTcpSocket>

// A raw Modbus TCP client of the simulator: it frames a PDU as it is given (unit id 0), so
// requests the toolkit's client would not send can be sent, and it hands back the reply bytes
// as they came, the MBAP header included.
class Tcp_Frame_Client
{
public:
    bool connect_to(quint16 port);
    bool send(const QByteArray &pdu, quint16 transaction = 1);
    // the bytes of one reply frame: once its header and the PDU it announces are in, or what
    // came within timeout_ms (*closed: the peer closed)
    QByteArray receive(int timeout_ms = 2000, bool *closed = nullptr);
    // send, then the reply's PDU (empty when no whole frame came)
    QByteArray exchange(const QByteArray &pdu, int timeout_ms = 2000);
    bool connected() const { return socket.state() == QAbstractSocket::ConnectedState; }

    static constexpr int header_size = 7;

private:
    QTcpSocket socket;
    QByteArray buffer;
};
