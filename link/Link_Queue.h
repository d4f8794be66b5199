#pragma once

#include "link/Register_Link.h"

#include <QPointer>
#include <QQueue>

// The requests a register link holds, in the order sent: the one under way and those waiting,
// with the tickets and the handlers every link delivers its verdicts to the same way.
class Link_Queue
{
public:
    struct Entry
    {
        quint64 ticket = 0;
        Register_Request request;
        QPointer<QObject> context;
        Register_Link::Handler handler;
    };

    // a request waits its turn; returns its ticket
    quint64 add(const Register_Request &request, QObject *context, Register_Link::Handler handler);
    bool waiting() const { return !queue.isEmpty(); }
    Entry next() { return queue.dequeue(); }
    // the waiting request of ticket ends as Cancelled; false when none waits
    bool cancel_waiting(quint64 ticket);
    // every waiting request ends as Cancelled
    void cancel_all_waiting();
    // drops the waiting requests without a word (the link is going away)
    void clear() { queue.clear(); }

    // the handler gets the verdict now, while its context lives
    static void deliver(const Entry &entry, const Register_Verdict &verdict);
    // the handler gets the verdict from the event loop, while its context lives
    static void deliver_later(const Entry &entry, const Register_Verdict &verdict);
    static void cancelled(const Entry &entry)
    {
        deliver_later(entry, Register_Verdict::of(Register_Verdict::Outcome::Cancelled));
    }

private:
    QQueue<Entry> queue;
    quint64 last_ticket = 0;
};
