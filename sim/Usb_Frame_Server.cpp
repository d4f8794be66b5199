/*
 * Serves the simulated USB device on a nonblocking SOCK_SEQPACKET Unix socket. listen prepares and
 * binds the path and watches the listening fd. accept_connections gives each client an id, a read
 * notifier and a Reply_Queue that sends whole messages to that fd, closes the connection and
 * writes the log. read_messages passes each message to handle_frame, which checks the length byte,
 * lets Sim_Engine choose the outcome and queues the reply or close with its due time. Callbacks
 * hold ids rather than pointers, so they find nothing once the connection is closed.
 */
#include "sim/Usb_Frame_Server.h"

#include "sim/Monotonic_Clock.h"
#include "sim/Reply_Queue.h"
#include "sim/Socket_Path.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// Largest message read; longer ones are still seen whole in size through MSG_TRUNC.
constexpr int max_frame = 4096;
}

Usb_Frame_Server::Usb_Frame_Server(Sim_Engine &sim_engine, Request_Log &request_log, QObject *parent)
    : QObject(parent), engine(sim_engine), log(request_log)
{
}

Usb_Frame_Server::~Usb_Frame_Server()
{
    // The keys are copied because close_connection removes entries from the hash.
    const auto ids = connections.keys();
    for (quint64 id : ids)
        close_connection(id);
    if (listen_fd >= 0) {
        ::close(listen_fd);
        ::unlink(socket_path.toLocal8Bit().constData());
    }
}

bool Usb_Frame_Server::listen(const QString &path, QString *error)
{
    if (!Socket_Path::prepare(path, error))
        return false;
    const QByteArray p = path.toLocal8Bit();
    // SEQPACKET keeps message boundaries, so one recv returns exactly one frame.
    listen_fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listen_fd < 0) {
        *error = QStringLiteral("cannot create the USB socket: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, p.constData(), size_t(p.size()));
    if (::bind(listen_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(listen_fd, 16) != 0) {
        *error = QStringLiteral("cannot listen on %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        ::close(listen_fd);
        listen_fd = -1;
        return false;
    }
    socket_path = path;
    listen_notifier = new QSocketNotifier(listen_fd, QSocketNotifier::Read, this);
    connect(listen_notifier, &QSocketNotifier::activated, this, &Usb_Frame_Server::accept_connections);
    return true;
}

void Usb_Frame_Server::accept_connections()
{
    for (;;) {
        // Any failure ends the drain; the notifier fires again when another client waits.
        const int fd = ::accept4(listen_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;   // EAGAIN: nothing more waiting
        auto *c = new Connection;
        c->id = next_id++;
        c->fd = fd;
        const quint64 id = c->id;
        c->notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        // Captures the id, not c, so a notifier firing after close finds no connection.
        connect(c->notifier, &QSocketNotifier::activated, this, [this, id] { read_messages(id); });
        c->queue = new Reply_Queue(
            [fd](const QByteArray &bytes) {
                // True only if the whole message went out in one send; MSG_NOSIGNAL turns a
                // vanished peer into an error instead of SIGPIPE.
                return ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL | MSG_DONTWAIT)
                    == bytes.size();
            },
            [this, id] { close_connection(id); },
            [this](const Sim_Log_Entry &entry, bool answered) { log.write(entry, answered); },
            this);
        connections.insert(id, c);
        // Each open reported here is matched by connection_closed in close_connection.
        engine.connection_opened(Sim_Link::usb);
    }
}

void Usb_Frame_Server::read_messages(quint64 id)
{
    char buffer[max_frame];
    // Looked up again on every pass, so the loop ends as soon as the connection is closed.
    while (Connection *c = connections.value(id)) {
        // With MSG_TRUNC, n is the real message length: a 5000-byte message returns 5000, and its
        // bytes past 4096 are discarded.
        const ssize_t n = ::recv(c->fd, buffer, sizeof buffer, MSG_DONTWAIT | MSG_TRUNC);
        if (n == 0) {
            close_connection(id);   // the client went away (or only probed)
            return;
        }
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                close_connection(id);
            return;
        }
        // An oversized message is logged and skipped, and the connection stays open.
        if (n > max_frame) {
            Sim_Log_Entry entry;
            entry.received_ms = monotonic_ms();
            entry.link = Sim_Link::usb;
            entry.note = QStringLiteral("bad_frame");
            log.write(entry, false);
            continue;
        }
        handle_frame(c, QByteArray(buffer, int(n)));
    }
}

void Usb_Frame_Server::handle_frame(Connection *c, const QByteArray &frame)
{
    const qint64 received = monotonic_ms();
    // byte 0 counts the whole frame (its low 8 bits); anything else is a broken frame
    if (frame.size() < 2 || quint8(frame[0]) != (frame.size() & 0xFF)) {
        Sim_Log_Entry entry;
        entry.received_ms = received;
        entry.link = Sim_Link::usb;
        entry.info = Request_Info::of(frame.mid(1));
        entry.note = QStringLiteral("bad_frame");
        log.write(entry, false);
        return;
    }
    // The engine sees the PDU without its length byte; reply delays are measured from the arrival
    // time passed here.
    const Sim_Outcome out = engine.handle(
        Sim_Link::usb, frame.mid(1),
        [this](const QByteArray &request) { return engine.handler().process(request, Link_Limits::usb()); },
        received);
    switch (out.kind) {
    // A silent outcome sends nothing and is logged as unanswered.
    case Sim_Outcome::Kind::silent:
        log.write(out.log, false);
        break;
    case Sim_Outcome::Kind::close:
        c->queue->push_close(received, out.log);
        break;
    case Sim_Outcome::Kind::reply: {
        // a reply cut short keeps the length byte of the whole frame; cut after its header, it is
        // that byte alone
        QByteArray reply(1, char((1 + out.full_size) & 0xFF));
        reply.append(out.reply);
        // The reply becomes due delay_ms after the request arrived.
        c->queue->push_reply(received + out.delay_ms, reply, out.log);
        break;
    }
    }
}

void Usb_Frame_Server::close_connection(quint64 id)
{
    // Taking the entry out first makes a second call, for example from the queue's close callback,
    // return at once.
    Connection *c = connections.take(id);
    if (!c)
        return;
    // Disabled at once, but deleted later, since this can run inside that notifier's own
    // activation or the queue's callback.
    c->notifier->setEnabled(false);
    c->notifier->deleteLater();
    c->queue->drop_all();
    c->queue->deleteLater();
    ::close(c->fd);
    delete c;
    engine.connection_closed(Sim_Link::usb);
}
