/*
 * Serves Modbus TCP for the simulated controller, with frames read off each socket by this class
 * instead of the stock QModbusTcpServer. At accept time, the connection observer hands each socket
 * to take_over. take_over gives the socket a Client with a receive buffer and a Reply_Queue, and
 * tells the engine a connection opened. read_socket cuts MBAP frames and passes each PDU to
 * engine.handle, using serve as the handler. It then queues the framed reply, a close, or nothing,
 * according to the outcome. forget undoes take_over once per socket. processRequest serves the
 * same handler for requests the stock server handles itself.
 */
#include "sim/Modbus_Tcp_Link.h"

#include "sim/Monotonic_Clock.h"
#include "sim/Reply_Queue.h"

#include <QModbusTcpConnectionObserver>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <functional>

namespace {

// Transaction id (2 bytes), protocol id (2), length (2) and unit id (1).
constexpr int mbap_size = 7;

// hands every accepted socket to the link before the stock server reads from it
class Connection_Gate : public QModbusTcpConnectionObserver
{
public:
    explicit Connection_Gate(std::function<void(QTcpSocket *)> f) : take(std::move(f)) {}
    bool acceptNewConnection(QTcpSocket *socket) override
    {
        // Returning true keeps the connection open. The link has already hooked the socket's
        // signals by then.
        take(socket);
        return true;
    }

private:
    std::function<void(QTcpSocket *)> take;
};

quint16 be16(const QByteArray &b, int at)
{
    return quint16((quint8(b[at]) << 8) | quint8(b[at + 1]));
}

void append16(QByteArray &b, quint16 v)
{
    b.append(char(v >> 8));
    b.append(char(v & 0xFF));
}

} // namespace

Modbus_Tcp_Link::Modbus_Tcp_Link(Sim_Engine &sim_engine, Request_Log &request_log, QObject *parent)
    : QModbusTcpServer(parent), engine(sim_engine), log(request_log)
{
    // Requests carry unit 0; read_socket logs any other unit without answering it.
    setServerAddress(0);
    installConnectionObserver(new Connection_Gate([this](QTcpSocket *s) { take_over(s); }));
}

Modbus_Tcp_Link::~Modbus_Tcp_Link()
{
    // The keys are copied first because forget removes entries from clients while the loop runs.
    const auto sockets = clients.keys();
    for (QTcpSocket *s : sockets)
        forget(s);
    disconnectDevice();
}

bool Modbus_Tcp_Link::listen(const QString &address, quint16 port, QString *error)
{
    setConnectionParameter(QModbusDevice::NetworkAddressParameter, address);
    setConnectionParameter(QModbusDevice::NetworkPortParameter, port);
    // A successful connectDevice call alone is not taken as listening; the state must also be
    // ConnectedState.
    if (!connectDevice() || state() != QModbusDevice::ConnectedState) {
        *error = QStringLiteral("cannot listen on %1:%2: %3").arg(address).arg(port).arg(errorString());
        return false;
    }
    return true;
}

quint16 Modbus_Tcp_Link::port() const
{
    // the listening socket of the stock server; it reports the port the system chose
    const auto *server = findChild<QTcpServer *>();
    // Reports 0 while no listening socket exists, for example before listen.
    return server ? server->serverPort() : 0;
}

QModbusResponse Modbus_Tcp_Link::processRequest(const QModbusPdu &request)
{
    // The handler expects the function code as the first byte, so the PDU is rebuilt from the code
    // and the data.
    QByteArray pdu(1, char(request.functionCode()));
    pdu.append(request.data());
    const QByteArray reply = engine.handler().process(pdu, Link_Limits::tcp());
    // An empty reply means no answer; a default QModbusResponse is returned for it.
    if (reply.isEmpty())
        return QModbusResponse();
    const quint8 function = quint8(reply[0]);
    // A reply with the exception bit set is turned back into an exception response. A reply of one
    // byte only gets exception code 0.
    if (function & 0x80)
        return QModbusExceptionResponse(QModbusPdu::FunctionCode(function & 0x7F),
                                        QModbusPdu::ExceptionCode(reply.size() > 1 ? quint8(reply[1]) : 0));
    return QModbusResponse(QModbusPdu::FunctionCode(function), reply.mid(1));
}

QByteArray Modbus_Tcp_Link::serve(const QByteArray &request)
{
    // the PDU as it came: a function code with the exception bit is no request of the function
    // without it (a QModbusRequest would drop that bit)
    return engine.handler().process(request, Link_Limits::tcp());
}

void Modbus_Tcp_Link::take_over(QTcpSocket *socket)
{
    auto *c = new Client;
    c->socket = socket;
    // The QPointer lets the writer and closer see that the socket has been deleted, instead of
    // using a freed pointer.
    QPointer<QTcpSocket> guarded(socket);
    c->queue = new Reply_Queue(
        [guarded](const QByteArray &bytes) {
            // A write counts as answered only when the socket is connected and takes every byte of
            // the frame.
            return guarded && guarded->state() == QAbstractSocket::ConnectedState
                && guarded->write(bytes) == bytes.size();
        },
        [guarded] {
            if (guarded)
                guarded->abort();
        },
        [this](const Sim_Log_Entry &entry, bool answered) { log.write(entry, answered); }, this);
    clients.insert(socket, c);
    engine.connection_opened(Sim_Link::tcp);
    // connected before the stock server's own handlers: this one empties the socket first
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read_socket(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { forget(socket); });
    // Both disconnected and destroyed call forget. The second call finds no entry in clients and
    // returns early.
    connect(socket, &QObject::destroyed, this, [this, socket] { forget(socket); });
}

void Modbus_Tcp_Link::forget(QTcpSocket *socket)
{
    Client *c = clients.take(socket);
    if (!c)
        return;
    // Replies still waiting are logged as unanswered first. deleteLater is used because a close
    // item's closer aborts the socket from inside the queue's own flush, and that can bring the
    // link here.
    c->queue->drop_all();
    c->queue->deleteLater();
    delete c;
    engine.connection_closed(Sim_Link::tcp);
}

void Modbus_Tcp_Link::read_socket(QTcpSocket *socket)
{
    Client *c = clients.value(socket);
    if (!c)
        return;
    c->buffer.append(socket->readAll());
    // The client is looked up again on each pass because a close handled just now can abort the
    // socket and forget it. The loop then stops instead of reading a freed buffer.
    while (clients.value(socket) == c && c->buffer.size() >= mbap_size) {
        const quint16 transaction = be16(c->buffer, 0);
        const quint16 protocol = be16(c->buffer, 2);
        const int length = be16(c->buffer, 4);
        const quint8 unit = quint8(c->buffer[6]);
        // The length counts the unit byte plus the PDU, so anything under 2 or over 254 aborts the
        // connection.
        if (protocol != 0 || length < 2 || length > 254) {
            socket->abort();   // not a Modbus stream
            return;
        }
        // The frame is incomplete, so the loop waits for more bytes. A length of 6 needs 12 bytes:
        // a 7-byte header and a 5-byte PDU.
        if (c->buffer.size() < 6 + length)
            return;
        const QByteArray pdu = c->buffer.mid(mbap_size, length - 1);
        // The whole frame is removed, including a frame whose unit is wrong, so the next frame
        // starts at byte 0.
        c->buffer.remove(0, 6 + length);
        const qint64 received = monotonic_ms();

        // A request for another unit is logged as unanswered with the note, and no reply is sent.
        if (unit != serverAddress()) {
            Sim_Log_Entry entry;
            entry.received_ms = received;
            entry.link = Sim_Link::tcp;
            entry.info = Request_Info::of(pdu);
            entry.note = QStringLiteral("wrong_unit:%1").arg(unit);
            log.write(entry, false);
            continue;
        }

        const Sim_Outcome out = engine.handle(
            Sim_Link::tcp, pdu, [this](const QByteArray &r) { return serve(r); }, received);
        switch (out.kind) {
        case Sim_Outcome::Kind::silent:
            log.write(out.log, false);
            break;
        case Sim_Outcome::Kind::close:
            c->queue->push_close(received, out.log);
            break;
        case Sim_Outcome::Kind::reply: {
            // a reply cut after its header announces the whole PDU and sends none of it
            QByteArray frame;
            append16(frame, transaction);
            append16(frame, 0);
            // The MBAP length is the PDU size plus the unit byte. A header-only reply announces
            // full_size even though its PDU bytes are not sent.
            append16(frame, quint16((out.header_only ? out.full_size : out.reply.size()) + 1));
            frame.append(char(unit));
            frame.append(out.reply);
            // The reply is due at its receive time plus the engine's delay. The queue still keeps
            // the order in which requests arrived.
            c->queue->push_reply(received + out.delay_ms, frame, out.log);
            break;
        }
        }
    }
}
