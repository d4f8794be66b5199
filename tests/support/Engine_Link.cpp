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
    Entry entry;
    entry.ticket = ++last_ticket;
    entry.request = request;
    entry.context = context;
    entry.handler = std::move(handler);
    queue.enqueue(entry);
    if (!running)
        QTimer::singleShot(0, this, &Engine_Link::start_next);
    return entry.ticket;
}

void Engine_Link::cancel(quint64 ticket)
{
    if (running && current.ticket == ticket) {
        deliver_later(current, Register_Verdict::of(Register_Verdict::Outcome::Cancelled));
        current.handler = nullptr;
        return;
    }
    for (int i = 0; i < queue.size(); ++i)
        if (queue.at(i).ticket == ticket) {
            deliver_later(queue.takeAt(i), Register_Verdict::of(Register_Verdict::Outcome::Cancelled));
            return;
        }
}

void Engine_Link::cancel_all()
{
    if (running) {
        deliver_later(current, Register_Verdict::of(Register_Verdict::Outcome::Cancelled));
        current.handler = nullptr;
    }
    while (!queue.isEmpty())
        deliver_later(queue.dequeue(), Register_Verdict::of(Register_Verdict::Outcome::Cancelled));
}

bool Engine_Link::idle() const
{
    return !running && queue.isEmpty();
}

void Engine_Link::start_next()
{
    if (running || queue.isEmpty())
        return;
    current = queue.dequeue();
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
        // a reply cut after its header never ends: as silent
        if (out.header_only) {
            pending = Register_Verdict::of(Register_Verdict::Outcome::Lost);
            after = silent_ms;
        }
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
    Entry ended = current;
    current = Entry();
    running = false;
    if (ended.handler) {
        emit reply_received();
        if (ended.context)
            ended.handler(verdict);
    }
    start_next();
}

void Engine_Link::deliver_later(const Entry &entry, const Register_Verdict &verdict)
{
    if (!entry.context || !entry.handler)
        return;
    const Handler handler = entry.handler;
    QTimer::singleShot(0, entry.context.data(), [handler, verdict]() { handler(verdict); });
}
