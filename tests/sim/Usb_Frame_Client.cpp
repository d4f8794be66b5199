/*
 * Talks to a Unix-domain SOCK_SEQPACKET socket, where each send and each recv moves exactly one
 * message, so a frame needs no reassembly. fd is -1 while not connected; connect_to closes any
 * earlier socket first, and the destructor closes the socket too. frame puts the USB length byte
 * in front of a PDU.
 */
#include "tests/sim/Usb_Frame_Client.h"

#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

Usb_Frame_Client::~Usb_Frame_Client()
{
    close();
}

bool Usb_Frame_Client::connect_to(const QString &path)
{
    close();
    fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const QByteArray p = path.toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Only paths that leave room for a terminating zero in the zeroed sun_path are accepted.
    if (size_t(p.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, p.constData(), size_t(p.size()));
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        close();
        return false;
    }
    return true;
}

void Usb_Frame_Client::close()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

bool Usb_Frame_Client::send(const QByteArray &frame)
{
    // MSG_NOSIGNAL makes a send to a closed peer return an error instead of raising SIGPIPE; a
    // partial send counts as failure.
    return fd >= 0
        && ::send(fd, frame.constData(), size_t(frame.size()), MSG_NOSIGNAL) == frame.size();
}

QByteArray Usb_Frame_Client::receive(int timeout_ms, bool *closed)
{
    if (closed)
        *closed = false;
    if (fd < 0)
        return {};
    pollfd p{fd, POLLIN, 0};
    // A timeout or a poll error returns empty without setting *closed.
    if (::poll(&p, 1, timeout_ms) <= 0)
        return {};
    char buffer[1024];
    // On a seqpacket socket, recv discards whatever part of a message does not fit in the 1024
    // bytes.
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    // recv returning 0 after POLLIN means the peer shut down; a recv error is reported the same
    // way.
    if (n <= 0) {
        if (closed)
            *closed = true;
        return {};
    }
    return QByteArray(buffer, int(n));
}

QByteArray Usb_Frame_Client::exchange(const QByteArray &frame, int timeout_ms)
{
    return send(frame) ? receive(timeout_ms) : QByteArray();
}

QByteArray Usb_Frame_Client::frame(const QByteArray &pdu)
{
    // The length byte counts itself, so a 5-byte PDU gets 6; only the low 8 bits are kept.
    return QByteArray(1, char((pdu.size() + 1) & 0xFF)) + pdu;
}
