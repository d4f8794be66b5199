/*
 * Runs one Modbus TCP request on a client created for it alone. start() arms the watchdog and
 * connects, state_changed() starts the pause timer once the connection is up, send_request() hands
 * the request to the client, and reply_finished() judges the reply. Every way out goes through
 * finish(), which sets over, stops both timers, cuts and frees the client, and queues ended().
 * Every slot checks over first, so a signal that arrives after the end does nothing.
 */
#include "modbus/Modbus_Exchange.h"

#include "modbus/Modbus_Tcp_Judge.h"

#include <QDebug>
#include <QModbusReply>
#include <QModbusTcpClient>

namespace {

// the client's own response timer runs from the send and may fire early (a coarse timer); it
// is set well past the watchdog, which alone bounds the exchange
int client_timeout(int timeout_ms)
{
    // Example: a 15000 ms time-out gives the client 30010 ms; above 0x3FFFFFFF the largest int is
    // used instead of the doubled value.
    return timeout_ms > 0x3FFFFFFF ? 0x7FFFFFFF : 2 * timeout_ms + 10;
}

// Holding (3) and input (4) register reads, whether plain or as an Open_Write's read, go through
// Qt's read request; every other request is sent as its raw PDU.
bool is_register_read(const Register_Request &request)
{
    return (request.kind == Register_Request::Kind::Read
            || request.kind == Register_Request::Kind::Open_Write)
           && (request.function == 3 || request.function == 4);
}

QDebug operator<<(QDebug debug, const Register_Request &request)
{
    // the label and the register or file only: never the request's bytes
    QDebugStateSaver saver(debug);
    debug.nospace().noquote() << request.label << " at 0x" << QString::number(request.start, 16);
    return debug;
}

// Names an outcome for the debug log; the empty text is returned only for a value outside the
// enumeration.
const char *outcome_name(Register_Verdict::Outcome outcome)
{
    switch (outcome) {
    case Register_Verdict::Outcome::Good: return "good";
    case Register_Verdict::Outcome::Refused: return "refused";
    case Register_Verdict::Outcome::Malformed: return "malformed";
    case Register_Verdict::Outcome::Lost: return "lost";
    case Register_Verdict::Outcome::Cancelled: return "cancelled";
    }
    return "";
}

} // namespace

Modbus_Exchange::Modbus_Exchange(const Register_Request &request,
                                 const Modbus_Address &where, int timeout, QObject *parent,
                                 int send_pause)
    : QObject(parent), asked(request), address(where), timeout_ms(timeout), pause_ms(send_pause)
{
    watchdog.setSingleShot(true);
    watchdog.setTimerType(Qt::PreciseTimer);
    pause.setSingleShot(true);
    pause.setTimerType(Qt::PreciseTimer);
    connect(&watchdog, &QTimer::timeout, this, &Modbus_Exchange::watchdog_expired);
    connect(&pause, &QTimer::timeout, this, &Modbus_Exchange::send_request);
}

Modbus_Exchange::~Modbus_Exchange()
{
    release_client();
}

void Modbus_Exchange::start()
{
    // The watchdog starts before anything can fail and gets at least 1 ms, so a zero or negative
    // time-out still gives the timer a positive interval.
    watchdog.start(qMax(1, timeout_ms));
    if (!address.valid()) {
        finish(Register_Verdict::of(Register_Verdict::Outcome::Lost), "no valid address");
        return;
    }
    client = new QModbusTcpClient(this);
    client->setTimeout(client_timeout(timeout_ms));
    // No client retries: the request may reach the controller at most once.
    client->setNumberOfRetries(0);
    client->setConnectionParameter(QModbusDevice::NetworkAddressParameter, address.host);
    client->setConnectionParameter(QModbusDevice::NetworkPortParameter, int(address.port));
    // linked before the attempt: a connect that fails at once is heard as well
    connect(client, &QModbusDevice::stateChanged, this, &Modbus_Exchange::state_changed);
    if (!client->connectDevice())
        finish(Register_Verdict::of(Register_Verdict::Outcome::Lost), "connect refused at once");
}

void Modbus_Exchange::abort()
{
    // After the end this does nothing, so an ended() that finish() has already queued still comes.
    if (over)
        return;
    over = true;
    watchdog.stop();
    pause.stop();
    release_client();
}

void Modbus_Exchange::state_changed(QModbusDevice::State state)
{
    if (over)
        return;
    // The pause starts only once: a further ConnectedState, before or after the send, neither
    // restarts it nor sends again.
    if (state == QModbusDevice::ConnectedState && !request_sent && !pause.isActive())
        pause.start(pause_ms);
    else if (state == QModbusDevice::UnconnectedState)
        finish(Register_Verdict::of(Register_Verdict::Outcome::Lost),
               request_sent ? "connection dropped" : "no connection");
}

void Modbus_Exchange::send_request()
{
    if (over)
        return;
    // The connection can drop during the pause; the request is then not sent, and the exchange
    // ends as Lost.
    if (!client || client->state() != QModbusDevice::ConnectedState) {
        finish(Register_Verdict::of(Register_Verdict::Outcome::Lost), "no connection");
        return;
    }
    QModbusReply *answer = send_to_client();
    // Marked as sent even when the client returns no reply, so a later drop is logged as a dropped
    // connection.
    request_sent = true;
    if (answer) {
        reply = answer;
        connect(answer, &QModbusReply::finished, this, &Modbus_Exchange::reply_finished);
    }
    // A slot of sent() may abort or destroy this exchange, so self and over are checked before
    // anything else is touched.
    const QPointer<Modbus_Exchange> self(this);
    emit sent();
    if (!self || over)
        return;
    // A reply that was already finished when it was returned may have emitted finished() before
    // the link above was made, so it is judged here.
    if (!answer)
        finish(Register_Verdict::of(Register_Verdict::Outcome::Lost), "not sent");
    else if (answer->isFinished())
        reply_finished();
}

QModbusReply *Modbus_Exchange::send_to_client()
{
    if (is_register_read(asked)) {
        const auto type = asked.function == 4 ? QModbusDataUnit::InputRegisters
                                              : QModbusDataUnit::HoldingRegisters;
        return client->sendReadRequest(QModbusDataUnit(type, asked.start, quint16(asked.count)),
                                       server_address);
    }
    // The first byte of the request's PDU is the function code and the rest is its data.
    const QByteArray pdu = asked.pdu();
    return client->sendRawRequest(
        QModbusRequest(QModbusPdu::FunctionCode(quint8(pdu.at(0))), pdu.mid(1)), server_address);
}

void Modbus_Exchange::reply_finished()
{
    // reply is a guarded pointer that release_client() clears, so a finished() that comes after
    // the end, or after the reply was freed, is ignored.
    if (over || !reply)
        return;
    const QModbusDevice::Error error = reply->error();
    const Register_Verdict verdict =
        Modbus_Tcp_Judge::judge(asked, error, Modbus_Tcp_Judge::pdu_of(reply->rawResult()));
    // Only verdicts other than good are logged: the label, the start and Qt's error code, never
    // the bytes.
    if (!verdict.good())
        qDebug() << "Modbus TCP:" << asked << outcome_name(verdict.outcome) << "( client error"
                 << int(error) << ")";
    finish(verdict);
}

void Modbus_Exchange::watchdog_expired()
{
    if (over)
        return;
    // Ends the exchange as Lost at whatever stage it is in: connecting, pausing or waiting for the
    // reply.
    qDebug() << "Modbus TCP:" << asked << "unanswered after" << timeout_ms << "ms, given up";
    finish(Register_Verdict::of(Register_Verdict::Outcome::Lost));
}

void Modbus_Exchange::finish(const Register_Verdict &verdict, const char *why)
{
    if (over)
        return;
    if (why)
        qDebug() << "Modbus TCP:" << asked << why;
    over = true;
    watchdog.stop();
    pause.stop();
    release_client();
    // from the event loop: never inside start() nor inside a signal of the client
    QMetaObject::invokeMethod(this, [this, verdict]() { emit ended(verdict); },
                              Qt::QueuedConnection);
}

void Modbus_Exchange::release_client()
{
    // the links go first: a client deleted with a reply pending finishes it during its
    // destruction and reports its state; nothing of this exchange may hear of either
    if (reply)
        reply->disconnect(this);
    // reply is cleared even when there is no client, so no reply of an ended exchange is ever
    // judged.
    reply = nullptr;
    if (!client)
        return;
    client->disconnect(this);
    // deleteLater rather than delete, because release_client() can run inside a slot of this
    // client's own stateChanged().
    client->deleteLater();
    client = nullptr;
}
