/*
 * Runs register requests over USB one at a time through a single dravex runner thread. send queues
 * a request and calls start_next, which takes the next entry with a dravex command, hands it to
 * the worker and arms the give-up timer. run_ended then judges the output and starts the next
 * entry. current_delivered records that the running entry's handler has already been answered by
 * cancel, cancel_all or give_up, so the run's own end answers nothing more but still frees the
 * link for the next request.
 */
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

// Clearing the queue and the current entry and disconnecting the worker means a run that ends
// during or after destruction reaches no run_ended and no handler.
Usb_Link::~Usb_Link()
{
    queue.clear();
    current = Link_Queue::Entry();
    worker->disconnect(this);
}

quint64 Usb_Link::send(const Register_Request &request, QObject *context, Handler handler)
{
    const quint64 ticket = queue.add(request, context, std::move(handler));
    start_next();
    return ticket;
}

void Usb_Link::cancel(quint64 ticket)
{
    // A running request is answered as cancelled at once, but its run goes on; run_ended later
    // sees current_delivered and only starts the next request.
    if (run_going && current.ticket == ticket && !current_delivered) {
        current_delivered = true;
        Link_Queue::cancelled(current);
        return;
    }
    queue.cancel_waiting(ticket);
}

void Usb_Link::cancel_all()
{
    give_up_timer->stop();
    if (run_going && !current_delivered) {
        current_delivered = true;
        Link_Queue::cancelled(current);
    }
    queue.cancel_all_waiting();
}

bool Usb_Link::idle() const
{
    return !run_going && !queue.waiting();
}

void Usb_Link::start_next()
{
    // A loop, so an entry without a dravex command is answered as Malformed on a later turn and
    // the next entry is tried at once, with no run.
    while (!run_going && queue.waiting()) {
        current = queue.next();
        const Dravex_Command_Line line = Dravex_Command_Line::of(current.request);
        if (line.arguments.isEmpty()) {
            qDebug() << "USB:" << current.request.label << "has no dravex command";
            Link_Queue::deliver_later(current,
                                      Register_Verdict::of(Register_Verdict::Outcome::Malformed));
            current = Link_Queue::Entry();
            continue;
        }
        current_delivered = false;
        run_going = true;
        worker->program = Program_Path::dravex();
        worker->arguments = line.arguments;
        worker->standard_input = line.standard_input;
        worker->start();
        // The request's own bound wins over the link's, and no timer runs when both are zero or
        // less; for example, a request with 0 on a link with 3000 gets 3000 ms.
        const int bound = current.request.give_up_ms > 0 ? current.request.give_up_ms : give_up_ms;
        if (bound > 0)
            give_up_timer->start(bound);
        emit request_sent();
    }
}

void Usb_Link::run_ended()
{
    // The response is taken and cleared before anything else, so the next run starts with an empty
    // buffer.
    const QByteArray output = worker->response;
    worker->response.clear();
    worker->exit(0);
    give_up_timer->stop();
    run_going = false;
    // Copied and cleared before delivery, because the handler may call send, which starts a new
    // run and overwrites current.
    const Link_Queue::Entry ended = current;
    current = Link_Queue::Entry();
    if (!current_delivered) {
        emit reply_received();
        Link_Queue::deliver(ended, Usb_Reply_Judge::judge(ended.request, output));
    }
    current_delivered = false;
    start_next();
}

void Usb_Link::give_up()
{
    // A late timeout, after the run ended or after a cancel, does nothing; otherwise the request
    // is answered as Lost, and the queue waits for run_ended.
    if (!run_going || current_delivered)
        return;
    qDebug() << "USB:" << current.request.label << "unanswered, given up";
    current_delivered = true;
    emit reply_received();
    Link_Queue::deliver(current, Register_Verdict::of(Register_Verdict::Outcome::Lost));
}
