/*
 * Keeps a register link's requests in arrival order with rising tickets and hands verdicts to
 * their handlers, skipping any handler whose context object has been destroyed.
 */
#include "link/Link_Queue.h"

#include <QTimer>

quint64 Link_Queue::add(const Register_Request &request, QObject *context,
                        Register_Link::Handler handler)
{
    Entry entry;
    // Tickets start at 1, so 0 never names a request.
    entry.ticket = ++last_ticket;
    entry.request = request;
    entry.context = context;
    entry.handler = std::move(handler);
    queue.enqueue(entry);
    return entry.ticket;
}

bool Link_Queue::cancel_waiting(quint64 ticket)
{
    for (int i = 0; i < queue.size(); ++i) {
        if (queue.at(i).ticket == ticket) {
            cancelled(queue.takeAt(i));
            return true;
        }
    }
    return false;
}

void Link_Queue::cancel_all_waiting()
{
    while (!queue.isEmpty())
        cancelled(queue.dequeue());
}

void Link_Queue::deliver(const Entry &entry, const Register_Verdict &verdict)
{
    if (entry.context && entry.handler)
        entry.handler(verdict);
}

void Link_Queue::deliver_later(const Entry &entry, const Register_Verdict &verdict)
{
    if (!entry.context || !entry.handler)
        return;
    const Register_Link::Handler handler = entry.handler;
    // The handler is copied out of the entry; a single shot bound to the context is dropped if
    // that context is destroyed before it fires.
    QTimer::singleShot(0, entry.context.data(), [handler, verdict]() { handler(verdict); });
}
