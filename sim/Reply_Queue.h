#pragma once

#include "sim/Sim_Log_Entry.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>

// The outgoing side of one connection: replies go out in the order their requests came,
// each not before its due time (a slow reply holds back the ones behind it). A close item
// closes the connection in that order. Every item is logged when it goes out or is dropped.
class Reply_Queue : public QObject
{
    Q_OBJECT

public:
    using Writer = std::function<bool(const QByteArray &)>;   // false: the write failed
    using Closer = std::function<void()>;
    using Logger = std::function<void(const Sim_Log_Entry &, bool answered)>;

    Reply_Queue(Writer writer, Closer closer, Logger logger, QObject *parent = nullptr);

    void push_reply(qint64 due_ms, const QByteArray &bytes, const Sim_Log_Entry &entry);
    void push_close(qint64 due_ms, const Sim_Log_Entry &entry);
    // the connection is gone: everything still waiting is logged as not answered
    void drop_all();

private:
    struct Item
    {
        qint64 due_ms = 0;
        bool close = false;
        QByteArray bytes;
        Sim_Log_Entry entry;
    };

    void push(Item item);
    void flush();

    Writer writer;
    Closer closer;
    Logger logger;
    QList<Item> items;
    qint64 last_due_ms = 0;
    QTimer timer;
    bool closed = false;
};
