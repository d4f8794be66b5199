/*
 * Accepts local stream connections on an agent socket and takes each client's first message, with
 * any pipe descriptors passed in it. It then reads pass_persist requests, queues them per
 * connection and writes the answers back. Each connection lives in a map under an id that the
 * notifier lambdas capture, so every handler looks the id up again and does nothing once
 * close_connection has erased it. serve answers the queue in order and stops at a request a fault
 * switch holds; a slow rule's timer, or release_held after the switches change, lets it go on.
 * Every answered or dropped request is written to the request log.
 */
#include "sim/Snmp_Pass_Server.h"

#include "sim/Monotonic_Clock.h"
#include "sim/Socket_Path.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// Longest unfinished line a connection may buffer; read_requests closes the connection past it.
constexpr int max_line = 65536;

QByteArray hex_pairs(const QByteArray &bytes)
{
    // The octet form written to snmpd: upper-case hex pairs separated by blanks, e.g. bytes 0x0a
    // 0xff give "0A FF".
    return bytes.toHex(' ').toUpper();
}

// a notifier ended from within its own signal: off at once, deleted once that has returned
void drop(QSocketNotifier *&notifier)
{
    if (!notifier)
        return;
    // Disabled first so that no further activation arrives before the deferred deletion. The
    // caller's pointer is cleared, so dropping the same field again does nothing.
    notifier->setEnabled(false);
    notifier->deleteLater();
    notifier = nullptr;
}

// Writes every byte, looping over partial writes and EINTR. Returns false on any other error or a
// zero-length write, and callers then close the connection. snmpd's output pipe is set blocking in
// take_hello, so EAGAIN comes from the nonblocking socket of a client without pipes.
bool write_all(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            // a socket client that reads slowly: wait until it takes more
            fd_set writable;
            FD_ZERO(&writable);
            FD_SET(fd, &writable);
            ::select(fd + 1, nullptr, &writable, nullptr, nullptr);
            continue;
        }
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}
} // namespace

Snmp_Pass_Server::Snmp_Pass_Server(Snmp_Object_Server &object_server, Snmp_Faults &fault_switches,
                                   Snmp_Request_Log &request_log, QObject *parent)
    : QObject(parent), objects(object_server), faults(fault_switches), log(request_log)
{
}

// The ids are copied first, because close_connection erases entries from the map and a loop over
// it would lose its place.
Snmp_Pass_Server::~Snmp_Pass_Server()
{
    // closing snmpd's pipes and the relays' sockets frees an snmpd that waits for a held answer
    std::vector<quint64> ids;
    for (const auto &entry : connections)
        ids.push_back(entry.first);
    for (quint64 id : ids)
        close_connection(id);
    // The socket file is removed only if listen bound it, since a failed listen leaves listen_fd
    // at -1.
    if (listen_fd >= 0) {
        ::close(listen_fd);
        ::unlink(socket_path.toLocal8Bit().constData());
    }
}

bool Snmp_Pass_Server::listen(const QString &path, QString *error)
{
    if (!Socket_Path::prepare(path, error))
        return false;
    // an answer to an snmpd that has gone is an error of that write, not the simulator's end
    std::signal(SIGPIPE, SIG_IGN);
    const QByteArray p = path.toLocal8Bit();
    listen_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listen_fd < 0) {
        *error = QStringLiteral("cannot create the agent socket: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, p.constData(), size_t(p.size()));
    // bind creates the socket file, and chmod 0600 limits it to the owner before listen admits
    // anyone. On any failure the descriptor is closed and listen_fd is reset, so the destructor
    // does not unlink a path that was never bound.
    if (::bind(listen_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::chmod(p.constData(), 0600) != 0 || ::listen(listen_fd, 64) != 0) {
        *error = QStringLiteral("cannot listen on %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        ::close(listen_fd);
        listen_fd = -1;
        return false;
    }
    socket_path = path;
    listen_notifier = new QSocketNotifier(listen_fd, QSocketNotifier::Read, this);
    connect(listen_notifier, &QSocketNotifier::activated, this, &Snmp_Pass_Server::accept_clients);
    return true;
}

// Drains every pending connection, since one activation can stand for several; the loop ends when
// accept4 fails. A new connection is watched only for its hello, until take_hello replaces that
// notifier.
void Snmp_Pass_Server::accept_clients()
{
    for (;;) {
        const int fd = ::accept4(listen_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;   // EAGAIN: nobody else waits
        // Ids only grow and are never reused, so a lambda left over from a closed connection finds
        // nothing in the map.
        const quint64 id = next_id++;
        Connection &c = connections[id];
        c.relay = fd;
        c.relay_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(c.relay_notifier, &QSocketNotifier::activated, this, [this, id] { take_hello(id); });
    }
}

// One recvmsg takes the data bytes of the first message and its descriptors. MSG_CMSG_CLOEXEC
// keeps the received descriptors out of programs this process starts later.
void Snmp_Pass_Server::take_hello(quint64 id)
{
    auto it = connections.find(id);
    if (it == connections.end())
        return;
    Connection &c = it->second;
    char data[512];
    iovec part{data, sizeof data};
    alignas(cmsghdr) char control[CMSG_SPACE(2 * sizeof(int))];
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t n = ::recvmsg(c.relay, &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
    // A wakeup with nothing to read: wait for the next activation.
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    // Zero bytes means the client hung up before sending its hello.
    if (n <= 0) {
        close_connection(id);
        return;
    }
    int pipes[2] = {-1, -1};
    int handed = 0;
    for (cmsghdr *h = CMSG_FIRSTHDR(&message); h; h = CMSG_NXTHDR(&message, h)) {
        if (h->cmsg_level != SOL_SOCKET || h->cmsg_type != SCM_RIGHTS)
            continue;
        // Number of descriptors in this control message: e.g. with 4-byte ints, two descriptors
        // give (CMSG_LEN(8) - CMSG_LEN(0)) / 4 = 2.
        const int count = int((h->cmsg_len - CMSG_LEN(0)) / sizeof(int));
        for (int k = 0; k < count; ++k) {
            int fd;
            std::memcpy(&fd, CMSG_DATA(h) + k * sizeof(int), sizeof fd);
            // The first two are kept as the pipes; any extra ones are closed so they do not stay
            // open here.
            if (handed < 2)
                pipes[handed] = fd;
            else
                ::close(fd);
            ++handed;
        }
    }
    drop(c.relay_notifier);
    // Exactly two descriptors are needed: the first carries requests and the second takes answers.
    // With only one, it is closed in the else branch and the socket itself is used.
    if (handed == 2) {
        // snmpd's pipes: requests read as they come, answers written whole; the relay's socket is
        // only kept, to be closed with them (not watched: one descriptor less in every poll)
        c.in = pipes[0];
        c.out = pipes[1];
        ::fcntl(c.in, F_SETFL, ::fcntl(c.in, F_GETFL) | O_NONBLOCK);
        ::fcntl(c.out, F_SETFL, ::fcntl(c.out, F_GETFL) & ~O_NONBLOCK);
    } else {
        for (int fd : pipes)
            if (fd >= 0)
                ::close(fd);
        // no pipes: pass_persist on the socket itself
        c.in = c.out = c.relay;
        c.relay = -1;
    }
    c.in_notifier = new QSocketNotifier(c.in, QSocketNotifier::Read, this);
    connect(c.in_notifier, &QSocketNotifier::activated, this, [this, id] { read_requests(id); });
    // The hello's data bytes start the request stream, so a group line or request sent with them
    // is not lost.
    c.partial.append(data, int(n));
    read_requests(id);
}

// Reads everything available, splits it into complete lines and feeds each to the connection's
// reader. Finished requests are queued with their arrival time, then the queue is served.
void Snmp_Pass_Server::read_requests(quint64 id)
{
    auto it = connections.find(id);
    if (it == connections.end())
        return;
    Connection &c = it->second;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(c.in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            break;
        if (n <= 0) {
            // snmpd closed its end (it ended, or started the handler anew)
            close_connection(id);
            return;
        }
        c.partial.append(buffer, int(n));
        // A short read means the input is empty for now; only a full buffer calls for another
        // read.
        if (n < ssize_t(sizeof buffer))
            break;
    }
    int from = 0;
    // from marks where the next line starts. E.g. partial "get\n.1.3\n.1" yields the lines "get"
    // and ".1.3", and ".1" stays buffered for the next read.
    for (int end = c.partial.indexOf('\n'); end >= 0; end = c.partial.indexOf('\n', from)) {
        const QByteArray line = c.partial.mid(from, end - from);
        from = end + 1;
        Snmp_Pass_Request request;
        if (c.reader.take(line, &request)) {
            request.received_ms = monotonic_ms();
            c.queue.append(request);
        }
    }
    c.partial.remove(0, from);
    // What remains after removing the complete lines is one unfinished line; if it exceeds
    // max_line bytes, the connection is closed.
    if (c.partial.size() > max_line) {
        close_connection(id);
        return;
    }
    serve(id);
}

// Answers the queue front to back, one write per request, and stops while the front request is
// held, so later answers never overtake it.
void Snmp_Pass_Server::serve(quint64 id)
{
    auto it = connections.find(id);
    if (it == connections.end())
        return;
    Connection &c = it->second;
    while (!c.queue.isEmpty() && !c.held) {
        const Snmp_Pass_Request &request = c.queue.first();
        // The hold check runs once per front request. hold_taken stops take_hold being called
        // again when serve resumes after the hold, and it is reset once the request is answered.
        // Pings are never held.
        if (request.kind != Snmp_Pass_Request::Kind::ping && !c.hold_taken) {
            // a walk is held where it reaches the switch's object
            QVector<int> target = request.oid;
            // A getnext is matched against the object its answer would name: e.g. a getnext on
            // .1.2 whose next instance is .1.2.1.0 is checked at .1.2.1.0. When nothing follows,
            // the request's own oid is checked.
            if (request.kind == Snmp_Pass_Request::Kind::get_next) {
                const auto next = objects.get_next(c.reader.root(), request.oid);
                if (next.found)
                    target = next.oid;
            }
            c.hold_taken = true;
            // A slow rule resumes this connection after rule->parameter milliseconds; any other
            // rule waits for release_held.
            if (const auto rule = faults.take_hold(target)) {
                c.held = true;
                c.held_oid = target;
                c.slow = rule->action == Snmp_Fault_Rule::Action::slow;
                if (c.slow) {
                    // The timer looks the id up again, because the connection may have closed in
                    // the meantime.
                    QTimer::singleShot(rule->parameter, this, [this, id] {
                        auto at = connections.find(id);
                        if (at == connections.end())
                            return;
                        at->second.held = false;
                        serve(id);
                    });
                }
                return;
            }
        }
        // request refers into the queue, so the answer is built before removeFirst invalidates it.
        const QByteArray bytes = answer(c.reader.root(), request);
        c.queue.removeFirst();
        c.hold_taken = false;
        if (!write_all(c.out, bytes.constData(), size_t(bytes.size()))) {
            close_connection(id);
            return;
        }
    }
}

// Logs the still-queued requests as dropped, disables and deletes the notifiers, closes each
// descriptor, and forgets the connection. When in and out share the socket, out is skipped so it
// is not closed twice.
void Snmp_Pass_Server::close_connection(quint64 id)
{
    auto it = connections.find(id);
    if (it == connections.end())
        return;
    Connection &c = it->second;
    // Logging comes first, while the queue and the held flag still exist.
    log_dropped(c);
    drop(c.relay_notifier);
    drop(c.in_notifier);
    for (int fd : {c.relay, c.in, c.out == c.in ? -1 : c.out})
        if (fd >= 0)
            ::close(fd);
    connections.erase(it);
}

// Slow holds are left to their timers; an ordinary hold is released once its oid is no longer
// silent. The ids are collected first, because serve can close a connection and erase it from the
// map being walked.
void Snmp_Pass_Server::release_held()
{
    QList<quint64> ready;
    for (auto &entry : connections) {
        Connection &c = entry.second;
        if (c.held && !c.slow && !faults.silent(c.held_oid)) {
            c.held = false;
            ready.append(entry.first);
        }
    }
    for (quint64 id : ready)
        serve(id);
}

QByteArray Snmp_Pass_Server::answer(const QVector<int> &root, const Snmp_Pass_Request &request)
{
    using Kind = Snmp_Pass_Request::Kind;
    if (request.kind == Kind::ping)
        return "PONG\n";
    const QString object = objects.name_of(request.oid);
    if (request.kind == Kind::set) {
        const Snmp_Object_Server::Value v = Snmp_Object_Server::set_value(request.type, request.value);
        // The value as logged: a number as int:<n>, a secret object's bytes as their length and
        // digest, and other bytes as hex.
        const QByteArray value = v.integer ? Snmp_Request_Log::integer_value(v.number)
                               : objects.secret(request.oid) ? Snmp_Request_Log::secret_value(v.octets)
                                                             : Snmp_Request_Log::bytes_value(v.octets);
        // A fault switch's refusal replaces the object server's answer and is logged with the
        // fault mark; the value is logged either way.
        const QByteArray refusal = faults.take_refusal(request.oid);
        const QByteArray result = refusal.isEmpty() ? objects.set(request.oid, request.type, request.value)
                                                    : refusal;
        log.write(request.received_ms, "set", object, request.type, value, result, !refusal.isEmpty());
        return result + '\n';
    }
    // a get outside the registered group is not this handler's
    const bool inside = request.oid.size() > root.size()
        && std::equal(root.begin(), root.end(), request.oid.begin());
    // A get must name something strictly below the root: with root .1.2, .1.2.3.0 is inside, but
    // .1.2 itself and .1.3.0 are not. A getnext is resolved by get_next within the root.
    const Snmp_Object_Server::Answer a = request.kind == Kind::get
        ? (inside ? objects.get(request.oid) : Snmp_Object_Server::Answer())
        : objects.get_next(root, request.oid);
    const QByteArray word = request.kind == Kind::get ? QByteArray("get") : QByteArray("getnext");
    if (!a.found) {
        log.write(request.received_ms, word, object, {}, {}, "NONE", false);
        return "NONE\n";
    }
    log.write(request.received_ms, word, object, {},
              a.value.integer ? Snmp_Request_Log::integer_value(a.value.number)
                              : Snmp_Request_Log::bytes_value(a.value.octets),
              objects.name_of(a.oid).toUtf8(), false);
    // An answer is three lines, oid, type and value: e.g. integer 7 gives "<oid>\ninteger\n7\n",
    // and bytes go out as octet with spaced hex pairs.
    QByteArray out = Snmp_Object_Server::oid_text(a.oid) + '\n';
    if (a.value.integer)
        out += "integer\n" + QByteArray::number(a.value.number) + '\n';
    else
        out += "octet\n" + hex_pairs(a.value.octets) + '\n';
    return out;
}

// Every queued request except a ping is logged as dropped. All of them carry the fault mark when
// the connection's front request is held.
void Snmp_Pass_Server::log_dropped(const Connection &c)
{
    using Kind = Snmp_Pass_Request::Kind;
    for (const Snmp_Pass_Request &r : c.queue) {
        if (r.kind == Kind::ping)
            continue;
        const QByteArray word = r.kind == Kind::set ? QByteArray("set")
                              : r.kind == Kind::get ? QByteArray("get") : QByteArray("getnext");
        log.write(r.received_ms, word, objects.name_of(r.oid), r.type, {}, "dropped", c.held);
    }
}
