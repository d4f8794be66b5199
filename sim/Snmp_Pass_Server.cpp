#include "sim/Snmp_Pass_Server.h"

#include "sim/Monotonic_Clock.h"
#include "sim/Socket_Path.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

namespace {
constexpr qint64 max_line = 65536;

QByteArray hex_pairs(const QByteArray &bytes)
{
    return bytes.toHex(' ').toUpper();
}
} // namespace

Snmp_Pass_Server::Snmp_Pass_Server(Snmp_Object_Server &object_server, Snmp_Faults &fault_switches,
                                   Snmp_Request_Log &request_log, QObject *parent)
    : QObject(parent), objects(object_server), faults(fault_switches), log(request_log)
{
}

Snmp_Pass_Server::~Snmp_Pass_Server()
{
    if (server)
        server->close();
}

bool Snmp_Pass_Server::listen(const QString &path, QString *error)
{
    if (!Socket_Path::prepare(path, error))
        return false;
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) {
        *error = QStringLiteral("cannot listen on %1: %2").arg(path, server->errorString());
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, &Snmp_Pass_Server::accept_clients);
    return true;
}

void Snmp_Pass_Server::accept_clients()
{
    while (QLocalSocket *socket = server->nextPendingConnection()) {
        connections[socket];
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read_lines(socket); });
        // queued: a write may report the end of the connection while serve() still uses it
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            const auto it = connections.find(socket);
            if (it != connections.end())
                log_dropped(it->second);
            connections.erase(socket);
            socket->deleteLater();
        }, Qt::QueuedConnection);
        read_lines(socket);
    }
}

void Snmp_Pass_Server::read_lines(QLocalSocket *socket)
{
    auto it = connections.find(socket);
    if (it == connections.end())
        return;
    while (socket->canReadLine()) {
        QByteArray line = socket->readLine(max_line);
        if (line.endsWith('\n'))
            line.chop(1);
        Snmp_Pass_Request request;
        if (it->second.reader.take(line, &request)) {
            request.received_ms = monotonic_ms();
            it->second.queue.append(request);
        }
    }
    if (socket->bytesAvailable() > max_line) {
        socket->abort();
        return;
    }
    serve(socket);
}

void Snmp_Pass_Server::serve(QLocalSocket *socket)
{
    auto it = connections.find(socket);
    if (it == connections.end())
        return;
    Connection &c = it->second;
    while (!c.queue.isEmpty() && !c.held) {
        const Snmp_Pass_Request &request = c.queue.first();
        if (request.kind != Snmp_Pass_Request::Kind::ping && !c.hold_taken) {
            // a walk is held where it reaches the switch's object
            QVector<int> target = request.oid;
            if (request.kind == Snmp_Pass_Request::Kind::get_next) {
                const auto next = objects.get_next(c.reader.root(), request.oid);
                if (next.found)
                    target = next.oid;
            }
            c.hold_taken = true;
            if (const auto rule = faults.take_hold(target)) {
                c.held = true;
                c.held_oid = target;
                c.slow = rule->action == Snmp_Fault_Rule::Action::slow;
                if (c.slow) {
                    QPointer<QLocalSocket> guard(socket);
                    QTimer::singleShot(rule->parameter, this, [this, guard] {
                        if (!guard)
                            return;
                        auto at = connections.find(guard.data());
                        if (at == connections.end())
                            return;
                        at->second.held = false;
                        serve(guard.data());
                    });
                }
                return;
            }
        }
        socket->write(answer(c.reader.root(), request));
        socket->flush();
        c.queue.removeFirst();
        c.hold_taken = false;
    }
}

void Snmp_Pass_Server::release_held()
{
    QList<QLocalSocket *> ready;
    for (auto &entry : connections) {
        Connection &c = entry.second;
        if (c.held && !c.slow && !faults.silent(c.held_oid)) {
            c.held = false;
            ready.append(entry.first);
        }
    }
    for (QLocalSocket *socket : ready)
        serve(socket);
}

QByteArray Snmp_Pass_Server::answer(const QVector<int> &root, const Snmp_Pass_Request &request)
{
    using Kind = Snmp_Pass_Request::Kind;
    if (request.kind == Kind::ping)
        return "PONG\n";
    const QString object = objects.name_of(request.oid);
    if (request.kind == Kind::set) {
        const Snmp_Object_Server::Value v = Snmp_Object_Server::set_value(request.type, request.value);
        const QByteArray value = v.integer ? Snmp_Request_Log::integer_value(v.number)
                               : objects.secret(request.oid) ? Snmp_Request_Log::secret_value(v.octets)
                                                             : Snmp_Request_Log::bytes_value(v.octets);
        const QByteArray refusal = faults.take_refusal(request.oid);
        const QByteArray result = refusal.isEmpty() ? objects.set(request.oid, request.type, request.value)
                                                    : refusal;
        log.write(request.received_ms, "set", object, request.type, value, result, !refusal.isEmpty());
        return result + '\n';
    }
    // a get outside the registered group is not this handler's
    const bool inside = request.oid.size() > root.size()
        && std::equal(root.begin(), root.end(), request.oid.begin());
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
    QByteArray out = Snmp_Object_Server::oid_text(a.oid) + '\n';
    if (a.value.integer)
        out += "integer\n" + QByteArray::number(a.value.number) + '\n';
    else
        out += "octet\n" + hex_pairs(a.value.octets) + '\n';
    return out;
}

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
