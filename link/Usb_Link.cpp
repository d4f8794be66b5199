#include "link/Usb_Link.h"

#include "link/Process_Worker_Thread.h"
#include "link/Program_Path.h"

#include <QDebug>
#include <QTimer>

Usb_Link::Usb_Link(QObject *parent)
    : QObject(parent), worker(new Process_Worker_Thread(this)), give_up_timer(new QTimer(this))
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

quint64 Usb_Link::send(const Usb_Request &request, QObject *context, Handler handler)
{
    Entry entry;
    entry.ticket = ++last_ticket;
    entry.request = request;
    entry.context = context;
    entry.handler = std::move(handler);
    queue.enqueue(entry);
    if (!run_going)
        start_next();
    return entry.ticket;
}

void Usb_Link::cancel(quint64 ticket)
{
    if (current.ticket == ticket)
        current_delivered = true;
    for (int i = 0; i < queue.size(); ++i) {
        if (queue.at(i).ticket == ticket) {
            queue.removeAt(i);
            break;
        }
    }
}

void Usb_Link::cancel_all()
{
    queue.clear();
    current_delivered = true;
    give_up_timer->stop();
}

bool Usb_Link::idle() const
{
    return !run_going && queue.isEmpty();
}

void Usb_Link::start_next()
{
    if (run_going || queue.isEmpty())
        return;
    current = queue.dequeue();
    current_delivered = false;
    run_going = true;
    worker->program = Program_Path::dravex();
    worker->arguments = current.request.arguments;
    worker->standard_input = current.request.standard_input;
    worker->start();
    if (give_up_ms > 0)
        give_up_timer->start(give_up_ms);
    emit request_sent();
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
    const bool delivered = current_delivered;
    current_delivered = false;
    if (!delivered) {
        emit reply_received();
        deliver(ended, Usb_Reply_Judge::judge(ended.request, output));
    }
    // a handler may have queued the next request already; it starts once this run is over
    start_next();
}

void Usb_Link::give_up()
{
    if (!run_going || current_delivered)
        return;
    qDebug() << "USB:" << current.request.label << "unanswered, given up";
    current_delivered = true;
    emit reply_received();
    deliver(current, Usb_Verdict());
}

void Usb_Link::deliver(Entry entry, const Usb_Verdict &verdict)
{
    if (entry.context && entry.handler)
        entry.handler(verdict);
}
