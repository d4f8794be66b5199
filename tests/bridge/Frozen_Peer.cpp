/*
 * Makes a Unix seqpacket socket at a path look like a peer that never answers. The constructor
 * listens with a backlog of 0 and makes one connection that is never accepted, which fills the
 * queue. frozen() checks this with a non-blocking connect that is refused with EAGAIN. The
 * destructor closes both sockets and removes the path.
 */
#include "bridge/Frozen_Peer.h"

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The path is copied only if it is shorter than sun_path, so the zero-filled struct keeps a
// terminating NUL.
sockaddr_un address_of(const QByteArray &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() < int(sizeof(address.sun_path)))
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return address;
}

}

Frozen_Peer::Frozen_Peer(const QString &path)
    : path_(path)
{
    const sockaddr_un address = address_of(path.toLocal8Bit());
    listen_fd_ = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (listen_fd_ < 0 || bind(listen_fd_, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0
        || listen(listen_fd_, 0) != 0)
        return;
    // fills the backlog; it is never accepted
    waiting_fd_ = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    // If this connect fails, waiting_fd_ becomes -1 and frozen() reports false.
    if (waiting_fd_ >= 0
        && connect(waiting_fd_, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0) {
        close(waiting_fd_);
        waiting_fd_ = -1;
    }
}

Frozen_Peer::~Frozen_Peer()
{
    if (waiting_fd_ >= 0)
        close(waiting_fd_);
    if (listen_fd_ >= 0) {
        close(listen_fd_);
        // The socket file is unlinked only when the listening socket was created.
        unlink(path_.toLocal8Bit().constData());
    }
}

bool Frozen_Peer::frozen() const
{
    if (waiting_fd_ < 0)
        return false;
    const sockaddr_un address = address_of(path_.toLocal8Bit());
    const int probe = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return false;
    // A non-blocking connect to a full queue fails with EAGAIN instead of waiting, so only that
    // error counts as frozen.
    const bool blocked = connect(probe, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0
                         && errno == EAGAIN;
    close(probe);
    return blocked;
}
