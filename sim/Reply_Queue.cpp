/*
 * Holds one connection's replies and closes, and releases them in arrival order, none before its
 * due time. Each push raises the item's due time to at least that of the item before it and then
 * calls flush. flush sends every item that is due and sets a single-shot timer for the next one. A
 * close item, or drop_all, marks the queue closed. After that, every pushed or waiting item is
 * only logged as unanswered. The writer, closer and logger callbacks are the queue's only contact
 * with the socket and the log.
 */
#include "sim/Reply_Queue.h"

#include "sim/Monotonic_Clock.h"

Reply_Queue::Reply_Queue(Writer w, Closer c, Logger l, QObject *parent)
    : QObject(parent), writer(std::move(w)), closer(std::move(c)), logger(std::move(l))
{
    // One shot per wait. flush starts the timer again for whichever item is then at the front.
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, &Reply_Queue::flush);
}

void Reply_Queue::push_reply(qint64 due_ms, const QByteArray &bytes, const Sim_Log_Entry &entry)
{
    Item item;
    item.due_ms = due_ms;
    item.bytes = bytes;
    item.entry = entry;
    push(item);
}

void Reply_Queue::push_close(qint64 due_ms, const Sim_Log_Entry &entry)
{
    Item item;
    item.due_ms = due_ms;
    item.close = true;
    item.entry = entry;
    push(item);
}

void Reply_Queue::push(Item item)
{
    if (closed) {
        logger(item.entry, false);
        return;
    }
    // Due times never go backwards. For example, an item due at 50 behind one due at 100 waits
    // until 100, so replies keep their order.
    item.due_ms = qMax(item.due_ms, last_due_ms);
    last_due_ms = item.due_ms;
    items.append(item);
    // An item that is already due goes out right away, without waiting for the timer.
    flush();
}

void Reply_Queue::drop_all()
{
    timer.stop();
    closed = true;
    // The list is copied and cleared before logging, so nothing reads the queue's items while the
    // logger runs.
    const QList<Item> left = items;
    items.clear();
    for (const Item &item : left)
        logger(item.entry, false);
}

void Reply_Queue::flush()
{
    while (!items.isEmpty() && !closed) {
        const qint64 now = monotonic_ms();
        if (items.first().due_ms > now) {
            // The timer waits only until the front item is due; items behind it wait their turn
            // after it.
            timer.start(int(items.first().due_ms - now));
            return;
        }
        const Item item = items.takeFirst();
        if (item.close) {
            // A close item is logged as unanswered, and every item behind it is dropped before the
            // connection closes.
            logger(item.entry, false);
            drop_all();
            closer();   // may end the connection (and this queue, later)
            return;
        }
        // The logger gets the writer's result, so a failed or partial write is logged as
        // unanswered.
        logger(item.entry, writer(item.bytes));
    }
}
