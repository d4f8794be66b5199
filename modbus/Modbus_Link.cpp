/*
 * Serialises requests through Link_Queue. send() queues a request and calls start_next(), which
 * starts a Modbus_Exchange only when none is under way. The exchange's ended() delivers the
 * verdict and starts the next request. cancel() and cancel_all() end the request under way through
 * drop_exchange().
 */
#include "modbus/Modbus_Link.h"

#include "modbus/Modbus_Exchange.h"
#include "modbus/Modbus_Logging.h"

Modbus_Link::Modbus_Link(QObject *parent)
    : Register_Link(parent), send_pause_ms(Modbus_Exchange::send_pause_ms)
{
    // Qt's Modbus logging is switched off before any client of this link exists.
    Modbus_Logging::force_off();
}

Modbus_Link::~Modbus_Link()
{
    queue.clear();
    drop_exchange();
}

bool Modbus_Link::check_address(const QString &host, const QString &port)
{
    return Modbus_Address::from_text(host, port).valid();
}

quint64 Modbus_Link::send(const Register_Request &request, QObject *context, Handler handler)
{
    const quint64 ticket = queue.add(request, context, std::move(handler));
    start_next();
    return ticket;
}

void Modbus_Link::cancel(quint64 ticket)
{
    if (exchange && current.ticket == ticket) {
        drop_exchange();
        Link_Queue::cancelled(current);
        current = Link_Queue::Entry();
        start_next();
        return;
    }
    queue.cancel_waiting(ticket);
}

void Modbus_Link::cancel_all()
{
    if (exchange) {
        drop_exchange();
        Link_Queue::cancelled(current);
        current = Link_Queue::Entry();
    }
    queue.cancel_all_waiting();
}

bool Modbus_Link::idle() const
{
    return !exchange && !queue.waiting();
}

int Modbus_Link::timeout_of(const Register_Request &request) const
{
    // Example: a request with give_up_ms 0, on a link whose give_up_ms is also 0, gets
    // reply_timeout_ms, which is 15000 by default.
    if (request.give_up_ms > 0)
        return request.give_up_ms;
    return give_up_ms > 0 ? give_up_ms : reply_timeout_ms;
}

void Modbus_Link::start_next()
{
    if (exchange || !queue.waiting())
        return;
    current = queue.next();
    current_sent = false;
    // The exchange keeps its own copy of the address, so a change to address affects only requests
    // started after it.
    exchange = new Modbus_Exchange(current.request, address, timeout_of(current.request), this,
                                   send_pause_ms);
    connect(exchange, &Modbus_Exchange::sent, this, &Modbus_Link::exchange_sent);
    connect(exchange, &Modbus_Exchange::ended, this, &Modbus_Link::exchange_ended);
    exchange->start();
}

void Modbus_Link::exchange_sent()
{
    current_sent = true;
    if (current.request.counted)
        emit request_sent();
}

void Modbus_Link::exchange_ended(const Register_Verdict &verdict)
{
    // current and current_sent are copied first, because drop_exchange() resets current_sent and a
    // handler may start a new request into current.
    const Link_Queue::Entry ended = current;
    const bool was_sent = current_sent;
    current = Link_Queue::Entry();
    drop_exchange();
    // A slot of reply_received(), or the handler, may destroy the link; nothing of the link is
    // touched once self is null.
    const QPointer<Modbus_Link> self(this);
    if (was_sent && ended.request.counted)
        emit reply_received();
    if (self)
        Link_Queue::deliver(ended, verdict);
    // a handler may have sent the next request already, or ended the link
    if (self)
        start_next();
}

void Modbus_Link::drop_exchange()
{
    if (!exchange)
        return;
    // Disconnected first: an ended() that finish() has already queued is still emitted, but the
    // link no longer hears it.
    exchange->disconnect(this);
    exchange->abort();
    exchange->deleteLater();
    exchange = nullptr;
    current_sent = false;
}
