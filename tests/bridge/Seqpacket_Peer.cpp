/*
 * Serves a SOCK_SEQPACKET listening socket on its own thread: the constructor binds and listens,
 * then starts serve(), which polls a wake pipe, the listener and every accepted client in one
 * loop. Each received record is appended to frames_ under mutex_, which frames() also takes. The
 * record and its index then go to the responder. Its answer is sent at once, or queued with a due
 * time that shortens the next poll timeout. The destructor writes to the wake pipe and joins the
 * thread before it closes the listener and unlinks the path, so the thread never sees its
 * descriptors closed.
 */
#include "bridge/Seqpacket_Peer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// An answer held back by its delay; fd is the client it must go to.
struct Pending {
    Clock::time_point due;
    int fd;
    QByteArray bytes;
};

}

Seqpacket_Peer::Seqpacket_Peer(const QString &path, Responder responder)
    : path_(path), responder_(std::move(responder))
{
    const QByteArray native = path.toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The >= keeps at least one byte of the zeroed sun_path as the terminator. On any failure
    // listen_fd_ stays -1, so listening() reports false and no thread starts.
    if (native.size() >= int(sizeof(address.sun_path)) || pipe(wake_fds_) != 0)
        return;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    if (bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0 || listen(fd, 16) != 0) {
        close(fd);
        return;
    }
    listen_fd_ = fd;
    thread_ = std::thread([this] { serve(); });
}

Seqpacket_Peer::~Seqpacket_Peer()
{
    // Only a started thread can be waiting in poll; one byte on the pipe wakes it and makes
    // serve() leave its loop.
    if (thread_.joinable()) {
        const char stop = 1;
        (void)!write(wake_fds_[1], &stop, 1);
        thread_.join();
    }
    if (listen_fd_ >= 0) {
        close(listen_fd_);
        // Removing the socket file lets a later peer bind the same path.
        unlink(path_.toLocal8Bit().constData());
    }
    for (int fd : wake_fds_) {
        if (fd >= 0)
            close(fd);
    }
}

QList<QByteArray> Seqpacket_Peer::frames() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return frames_;
}

void Seqpacket_Peer::serve()
{
    std::vector<int> clients;
    std::vector<Pending> pending;
    for (;;) {
        std::vector<pollfd> fds{{wake_fds_[0], POLLIN, 0}, {listen_fd_, POLLIN, 0}};
        for (int fd : clients)
            fds.push_back({fd, POLLIN, 0});
        // -1 makes poll block until a descriptor is ready; otherwise the nearest due time is used,
        // clamped at 0. For example, answers due in 1200 and 300 ms give 300.
        int timeout = -1;
        for (const Pending &p : pending) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(p.due - Clock::now()).count();
            const int ms = left < 0 ? 0 : int(left);
            timeout = timeout < 0 ? ms : std::min(timeout, ms);
        }
        // On a poll error such as an interrupt, the loop rebuilds the set and polls again.
        if (poll(fds.data(), fds.size(), timeout) < 0)
            continue;
        // A stop request wins: no due answer is sent and no new frame is read after it.
        if (fds[0].revents)
            break;

        // delayed answers that are due
        const auto now = Clock::now();
        for (auto it = pending.begin(); it != pending.end();) {
            if (it->due <= now) {
                // MSG_NOSIGNAL keeps a client that has gone from raising SIGPIPE in the test
                // process.
                send(it->fd, it->bytes.constData(), size_t(it->bytes.size()), MSG_NOSIGNAL);
                it = pending.erase(it);
            } else {
                ++it;
            }
        }

        if (fds[1].revents & POLLIN) {
            const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                clients.push_back(fd);
                ++connections_;
            }
        }

        // Client entries start at index 2, after the pipe and the listener, in the order of
        // clients.
        for (size_t i = 2; i < fds.size(); ++i) {
            if (!fds[i].revents)
                continue;
            const int fd = fds[i].fd;
            char buffer[1024];
            // One recv takes one whole record; the socket type drops any part of a record beyond
            // the 1024 bytes.
            const ssize_t got = recv(fd, buffer, sizeof(buffer), MSG_DONTWAIT);
            if (got < 0 && errno == EAGAIN)
                continue;
            // Zero or an error other than EAGAIN means the client is gone. Its queued answers are
            // dropped with it, so none is later sent to a reused descriptor number.
            if (got <= 0) {
                close(fd);
                clients.erase(std::find(clients.begin(), clients.end(), fd));
                pending.erase(std::remove_if(pending.begin(), pending.end(),
                                             [fd](const Pending &p) { return p.fd == fd; }),
                              pending.end());
                continue;
            }
            const QByteArray frame(buffer, int(got));
            int index;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                frames_.append(frame);
                // The index counts frames over all connections, so replies lists line up with
                // frames even across reconnects.
                index = frames_.size() - 1;
            }
            // The responder runs on this thread, outside the lock.
            const Peer_Answer answer = responder_ ? responder_(frame, index) : Peer_Answer{};
            if (answer.bytes.isEmpty())
                continue;
            if (answer.delay_ms <= 0)
                send(fd, answer.bytes.constData(), size_t(answer.bytes.size()), MSG_NOSIGNAL);
            else
                pending.push_back({Clock::now() + std::chrono::milliseconds(answer.delay_ms), fd, answer.bytes});
        }
    }
    for (int fd : clients)
        close(fd);
}
