/*
 * Wraps a given PDU in a Modbus TCP header and reads whole reply frames back from a loopback
 * socket. send writes a seven-byte header before the PDU: the transaction id, two zero bytes, the
 * length, then unit id 0. receive collects bytes in the member buffer until the frame the header
 * announces is complete, hands out that frame and keeps any surplus for the next call. exchange
 * chains the two and strips the header from a complete reply.
 */
#include "tests/sim/Tcp_Frame_Client.h"

#include <QDeadlineTimer>
#include <QHostAddress>

namespace {

// Whole frame length as the header announces it: the six bytes up to and including the length
// field, plus the length, which counts the unit id and the PDU. It is -1 until header_size bytes
// are in; length bytes 00 05 give 11.
int frame_size(const QByteArray &bytes)
{
    if (bytes.size() < Tcp_Frame_Client::header_size)
        return -1;
    return 6 + (quint8(bytes[4]) << 8 | quint8(bytes[5]));
}

} // namespace

bool Tcp_Frame_Client::connect_to(quint16 port)
{
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(5000);
}

bool Tcp_Frame_Client::send(const QByteArray &pdu, quint16 transaction)
{
    QByteArray adu;
    adu.append(char(transaction >> 8)).append(char(transaction & 0xFF));
    adu.append(2, '\0');
    // The length counts the unit id byte too, so a 5-byte PDU is sent with length 6.
    const int length = pdu.size() + 1;
    adu.append(char(length >> 8)).append(char(length & 0xFF));
    adu.append('\0');
    adu.append(pdu);
    return socket.write(adu) == adu.size() && socket.waitForBytesWritten(5000);
}

QByteArray Tcp_Frame_Client::receive(int timeout_ms, bool *closed)
{
    if (closed)
        *closed = false;
    QDeadlineTimer deadline(timeout_ms);
    // Waits while the header is incomplete or the buffer is still shorter than the frame it
    // announces.
    while (frame_size(buffer) < 0 || buffer.size() < frame_size(buffer)) {
        if (deadline.hasExpired())
            break;
        // Each wait takes at least 1 ms, even when the deadline has almost run out.
        if (!socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) {
            // A failed wait on a socket that is no longer connected means the peer closed;
            // otherwise the wait just ended early and the loop retries until the deadline.
            if (socket.state() != QAbstractSocket::ConnectedState) {
                if (closed)
                    *closed = true;
                break;
            }
            continue;
        }
        buffer += socket.readAll();
    }
    const int size = frame_size(buffer);
    // Without a readable header, every byte that came is returned and the buffer is emptied; with
    // one, at most the announced frame leaves the buffer.
    const QByteArray frame = size > 0 ? buffer.left(size) : buffer;
    buffer.remove(0, frame.size());
    return frame;
}

QByteArray Tcp_Frame_Client::exchange(const QByteArray &pdu, int timeout_ms)
{
    if (!send(pdu))
        return {};
    const QByteArray frame = receive(timeout_ms);
    // A frame cut short by a timeout or a close fails this check and yields an empty result.
    if (frame_size(frame) != frame.size())
        return {};
    return frame.mid(header_size);
}
