#pragma once

#include <QByteArray>
#include <QString>

// A raw client of the simulator's USB socket (SOCK_SEQPACKET): one message per frame.
class Usb_Frame_Client
{
public:
    ~Usb_Frame_Client();

    bool connect_to(const QString &path);
    void close();
    bool send(const QByteArray &frame);
    // one reply message; empty when none came within timeout_ms (*closed: the peer closed)
    QByteArray receive(int timeout_ms = 2000, bool *closed = nullptr);
    // send, then receive
    QByteArray exchange(const QByteArray &frame, int timeout_ms = 2000);

    // a frame from a PDU: the length byte first
    static QByteArray frame(const QByteArray &pdu);

private:
    int fd = -1;
};
