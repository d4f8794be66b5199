#include "link/Usb_Link.h"

#include "link/Dravex_Command_Line.h"
#include "link/Process_Worker_Thread.h"
#include "link/Program_Path.h"
#include "link/Usb_Reply_Judge.h"

#include <QDebug>
#include <QTimer>

Usb_Link::Usb_Link(QObject *parent)
    : Register_Link(parent), worker(new Process_Worker_Thread(this)), give_up_timer(new QTimer(this))
{
    give_up_timer->setSingleShot(true);
    connect(worker, &Process_Worker_Thread::data_response, this, &Usb_Link::run_ended);
    connect(give_up_timer, &QTimer::timeout, this, &Usb_Link::give_up);
}

Usb_Link::~Usb_Link()
{
    queue.clear();
    current = Entry();
    worker->disconnect(this);
}

quint64 Usb_Link::send(const Register_Request &request, QObject *context, Handler handler)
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

void Usb_Link::cancel(quint64 ticket)
{
    if (run_going && current.ticket == ticket && !current_delivered) {
        current_delivered = true;
        deliver_later(current, Register_Verdict::of(Register_Verdict::Outcome::Cancelled));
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

void Usb_Link::cancel_all()
{
    give_up_timer->stop();
    if (run_going && !current_delivered) {
        current_delivered = true;
        deliver_later(current, Register_Verdict::of(Register_Verdict::Outcome::Cancelled));
    }
    while (!queue.isEmpty())
        deliver_later(queue.dequeue(), Register_Verdict::of(Register_Verdict::Outcome::Cancelled));
}

bool Usb_Link::idle() const
{
    return !run_going && queue.isEmpty();
}

void Usb_Link::start_next()
{
    while (!run_going && !queue.isEmpty()) {
        current = queue.dequeue();
        const Dravex_Command_Line line = Dravex_Command_Line::of(current.request);
        if (line.arguments.isEmpty()) {
            qDebug() << "USB:" << current.request.label << "has no dravex command";
            deliver_later(current, Register_Verdict::of(Register_Verdict::Outcome::Malformed));
            current = Entry();
            continue;
        }
        current_delivered = false;
        run_going = true;
        worker->program = Program_Path::dravex();
        worker->arguments = line.arguments;
        worker->standard_input = line.standard_input;
        worker->start();
        const int bound = current.request.give_up_ms > 0 ? current.request.give_up_ms : give_up_ms;
        if (bound > 0)
            give_up_timer->start(bound);
        emit request_sent();
    }
}

void Usb_Link::run_ended()
{
    const QByteArray output = worker->response;
    worker->response.clear();
    worker->exit(0);
    give_up_timer->stop();
    run_going = false;
    Entry ended = current;
    current = Entry();
    if (!current_delivered) {
        emit reply_received();
        deliver(ended, Usb_Reply_Judge::judge(ended.request, output));
    }
    current_delivered = false;
    start_next();
}

void Usb_Link::give_up()
{
    if (!run_going || current_delivered)
        return;
    qDebug() << "USB:" << current.request.label << "unanswered, given up";
    current_delivered = true;
    emit reply_received();
    deliver(current, Register_Verdict::of(Register_Verdict::Outcome::Lost));
}

void Usb_Link::deliver(const Entry &entry, const Register_Verdict &verdict)
{
    if (entry.context && entry.handler)
        entry.handler(verdict);
}

void Usb_Link::deliver_later(const Entry &entry, const Register_Verdict &verdict)
{
    if (!entry.context || !entry.handler)
        return;
    const Handler handler = entry.handler;
    QTimer::singleShot(0, entry.context.data(), [handler, verdict]() { handler(verdict); });
}
