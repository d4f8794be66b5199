/*
 * Runs register requests one at a time through a simulator engine inside the process. send queues
 * a request and schedules start_next on the event loop. start_next takes the next entry, lets the
 * engine answer its PDU, logs the exchange, and chooses a verdict and a delay, then arms a
 * single-shot timer. When the timer fires, end_current hands the verdict to the handler, unless
 * the request was cancelled, and starts the next request. Engine_Sim offers the link's control
 * commands and log in the simulator's log-line form.
 */
#include "support/Engine_Link.h"

#include "link/Modbus_Pdu_Judge.h"
#include "sim/Link_Limits.h"
#include "sim/Scenario_Loader.h"
#include "support/Sim_Process.h"

Engine_Link::Engine_Link(QObject *parent) : Register_Link(parent), answer_timer(new QTimer(this))
{
    QString error;
    // The scenario path comes from KRD7_SCENARIO, and a load failure aborts the whole test
    // process.
    if (!Scenario_Loader::load_file(qEnvironmentVariable("KRD7_SCENARIO"), &data, &error))
        qFatal("scenario: %s", qPrintable(error));
    // "reset": the controller as the scenario has it, its log emptied, as krd7-sim does
    commands.set_reset([this]() {
        Controller_Data fresh;
        QString why;
        if (!Scenario_Loader::load_file(qEnvironmentVariable("KRD7_SCENARIO"), &fresh, &why))
            return QStringLiteral("error ") + why;
        // The reset keeps the current SNMP access setting instead of taking the scenario's.
        fresh.snmp_access = data.snmp_access;
        data = fresh;
        log.clear();
        // answered is cleared together with log so the two lists stay aligned index for index.
        answered.clear();
        return QStringLiteral("ok");
    });
    answer_timer->setSingleShot(true);
    // The timer delivers whatever verdict start_next last left in pending.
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

QByteArray Engine_Link::settings_image() const
{
    QByteArray bytes;
    // Each word is appended high byte first, so read_words words give twice as many bytes.
    for (int r = 0; r < Settings_Store::read_words; ++r) {
        const quint16 word = data.settings.read_word(r);
        bytes.append(char(word >> 8));
        bytes.append(char(word & 0xFF));
    }
    return bytes;
}

quint64 Engine_Link::send(const Register_Request &request, QObject *context, Handler handler)
{
    const quint64 ticket = queue.add(request, context, std::move(handler));
    // A zero timer defers the start, so a handler never runs inside send; while a request runs,
    // end_current starts the next one instead.
    if (!running)
        QTimer::singleShot(0, this, &Engine_Link::start_next);
    return ticket;
}

void Engine_Link::cancel(quint64 ticket)
{
    // A running request cannot be stopped: its handler is dropped so end_current delivers nothing,
    // but the link stays busy until the timer fires.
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
    const Sim_Outcome out = engine.handle(
        Sim_Link::usb, current.request.pdu(),
        [this](const QByteArray &pdu) { return engine.handler().process(pdu, Link_Limits::usb()); },
        Sim_Process::monotonic_ms());
    log.append(out.log);
    answered.append(out.kind == Sim_Outcome::Kind::reply);
    int after = out.delay_ms;
    switch (out.kind) {
    case Sim_Outcome::Kind::reply:
        // A reply shorter than its frame promises is never judged; it ends as Lost after
        // silent_ms.
        if (out.reply.size() < out.full_size) {
            // the frame's length byte promises more than comes: the link waits for the rest
            pending = Register_Verdict::of(Register_Verdict::Outcome::Lost);
            after = silent_ms;
            break;
        }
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
        // A closed connection keeps the engine's delay_ms rather than waiting silent_ms.
        pending = Register_Verdict::of(Register_Verdict::Outcome::Lost);
        break;
    }
    // The request's own give_up_ms wins over the link's, and zero or less means no bound. Example:
    // a silent reply with silent_ms 30 and a bound of 20 fires after 20 as Lost, while a bound of
    // 100 leaves it at 30.
    const int bound = current.request.give_up_ms > 0 ? current.request.give_up_ms : give_up_ms;
    if (bound > 0 && after > bound) {
        after = bound;
        pending = Register_Verdict::of(Register_Verdict::Outcome::Lost);
    }
    answer_timer->start(after);
}

void Engine_Link::end_current(const Register_Verdict &verdict)
{
    // The entry is copied and cleared before delivery, so a handler that sends or cancels sees an
    // idle link with no stale current entry.
    const Link_Queue::Entry ended = current;
    current = Link_Queue::Entry();
    running = false;
    if (ended.handler) {
        emit reply_received();
        Link_Queue::deliver(ended, verdict);
    }
    // start_next returns at once when nothing is waiting.
    start_next();
}

QString Engine_Sim::control(const QString &command, int) const
{
    return link.control(command);
}

QList<Sim_Log_Line> Engine_Sim::log() const
{
    QList<Sim_Log_Line> out;
    for (int i = 0; i < link.log.size(); ++i) {
        const Sim_Log_Entry &e = link.log.at(i);
        Sim_Log_Line line;
        line.ms = e.received_ms;
        line.link = sim_link_name(e.link);
        line.function = e.info.function;
        line.address = e.info.address;
        line.record = e.info.record;
        line.count = e.info.count;
        // value(i) yields false for any index that answered has no entry for.
        line.answered = link.answered.value(i);
        line.note = e.note;
        out.append(line);
    }
    return out;
}
