#include "support/Engine_Link.h"

#include "link/Modbus_Pdu_Judge.h"
#include "sim/Link_Limits.h"
#include "sim/Scenario_Loader.h"

#include <QElapsedTimer>

Engine_Link::Engine_Link(QObject *parent) : Register_Link(parent), answer_timer(new QTimer(this))
{
    QString error;
    if (!Scenario_Loader::load_file(qEnvironmentVariable("KRD7_SCENARIO"), &data, &error))
        qFatal("scenario: %s", qPrintable(error));
    answer_timer->setSingleShot(true);
    connect(answer_timer, &QTimer::timeout, this, [this]() { end_current(pending); });
}

Engine_Link::~Engine_Link() = default;

QStringList Engine_Link::requests() const
{
    QStringList out;
    for (const Sim_Log_Entry &e : log)
        out << QStringLiteral("%1:%2/%3").arg(e.info.function).arg(e.info.where()).arg(e.info.count);
    return out;
}

quint64 Engine_Link::send(const Register_Request &request, QObject *context, Handler handler)
{
    const quint64 ticket = queue.add(request, context, std::move(handler));
    if (!running)
        QTimer::singleShot(0, this, &Engine_Link::start_next);
    return ticket;
}

void Engine_Link::cancel(quint64 ticket)
{
    if (running && current.ticket == ticket) {
        Link_Queue::cancelled(current);
        current.handler = nullptr;
        return;
    }
    queue.cancel_waiting(ticket);
}

void Engine_Link::cancel_all()
{
    if (running) {
        Link_Queue::cancelled(current);
        current.handler = nullptr;
    }
    queue.cancel_all_waiting();
}

bool Engine_Link::idle() const
{
    return !running && !queue.waiting();
}

void Engine_Link::start_next()
{
    if (running || !queue.waiting())
        return;
    current = queue.next();
    running = true;
    emit request_sent();
    static QElapsedTimer since;
    if (!since.isValid())
        since.start();
    const Sim_Outcome out = engine.handle(
        Sim_Link::usb, current.request.pdu(),
        [this](const QByteArray &pdu) { return engine.handler().process(pdu, Link_Limits::usb()); },
        since.elapsed());
    log.append(out.log);
    int after = out.delay_ms;
    switch (out.kind) {
    case Sim_Outcome::Kind::reply:
        pending = Modbus_Pdu_Judge::judge(current.request, out.reply);
        break;
    case Sim_Outcome::Kind::silent:
        pending = Register_Verdict::of(Register_Verdict::Outcome::Lost);
        after = silent_ms;
        break;
    case Sim_Outcome::Kind::close:
        pending = Register_Verdict::of(Register_Verdict::Outcome::Lost);
        break;
    }
    const int bound = current.request.give_up_ms > 0 ? current.request.give_up_ms : give_up_ms;
    if (bound > 0 && after > bound) {
        after = bound;
        pending = Register_Verdict::of(Register_Verdict::Outcome::Lost);
    }
    answer_timer->start(after);
}

void Engine_Link::end_current(const Register_Verdict &verdict)
{
    const Link_Queue::Entry ended = current;
    current = Link_Queue::Entry();
    running = false;
    if (ended.handler) {
        emit reply_received();
        Link_Queue::deliver(ended, verdict);
    }
    start_next();
}
