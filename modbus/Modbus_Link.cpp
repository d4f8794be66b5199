#include "modbus/Modbus_Link.h"

#include "modbus/Modbus_Exchange.h"
#include "modbus/Modbus_Logging.h"

#include <QTimer>

Modbus_Link::Modbus_Link(QObject *parent) : Register_Link(parent)
{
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
    Entry entry;
    entry.ticket = ++last_ticket;
    entry.request = request;
    entry.context = context;
    entry.handler = std::move(handler);
    queue.enqueue(entry);
    start_next();
    return entry.ticket;
}

void Modbus_Link::cancel(quint64 ticket)
{
    if (exchange && current.ticket == ticket) {
        drop_exchange();
        deliver_later(current, Register_Verdict::of(Register_Verdict::Outcome::Cancelled));
        current = Entry();
        start_next();
        return;
    }
    for (int i = 0; i < queue.size(); ++i) {
        if (queue.at(i).ticket == ticket) {
            deliver_later(queue.takeAt(i),
                          Register_Verdict::of(Register_Verdict::Outcome::Cancelled));
            return;
        }
    }
}

void Modbus_Link::cancel_all()
{
    if (exchange) {
        drop_exchange();
        deliver_later(current, Register_Verdict::of(Register_Verdict::Outcome::Cancelled));
        current = Entry();
    }
    while (!queue.isEmpty())
        deliver_later(queue.dequeue(), Register_Verdict::of(Register_Verdict::Outcome::Cancelled));
}

bool Modbus_Link::idle() const
{
    return !exchange && queue.isEmpty();
}

int Modbus_Link::timeout_of(const Register_Request &request) const
{
    if (request.give_up_ms > 0)
        return request.give_up_ms;
    return give_up_ms > 0 ? give_up_ms : reply_timeout_ms;
}

void Modbus_Link::start_next()
{
    if (exchange || queue.isEmpty())
        return;
    current = queue.dequeue();
    current_sent = false;
    exchange = new Modbus_Exchange(current.request, address, timeout_of(current.request), this);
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
    const Entry ended = current;
    const bool was_sent = current_sent;
    current = Entry();
    drop_exchange();
    const QPointer<Modbus_Link> self(this);
    if (was_sent && ended.request.counted)
        emit reply_received();
    if (self && ended.context && ended.handler)
        ended.handler(verdict);
    // a handler may have sent the next request already, or ended the link
    if (self)
        start_next();
}

void Modbus_Link::drop_exchange()
{
    if (!exchange)
        return;
    exchange->disconnect(this);
    exchange->abort();
    exchange->deleteLater();
    exchange = nullptr;
    current_sent = false;
}

void Modbus_Link::deliver_later(const Entry &entry, const Register_Verdict &verdict)
{
    if (!entry.context || !entry.handler)
        return;
    const Handler handler = entry.handler;
    QTimer::singleShot(0, entry.context.data(), [handler, verdict]() { handler(verdict); });
}
