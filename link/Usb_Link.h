#pragma once

#include "link/Usb_Reply_Judge.h"
#include "link/Usb_Request.h"

#include <QObject>
#include <QPointer>
#include <QQueue>

#include <functional>

class Process_Worker_Thread;
class QTimer;

// The one USB link of a window: one dravex runner and a first-in-first-out queue of requests,
// so two dravex runs at once cannot happen. Every reply is judged before it is handed back.
//
// A request's handler is called once, on the GUI thread, with the verdict; never for a request
// that was cancelled. A request still unanswered after give_up_ms is handed back as Lost; its
// run goes on to its own end (the runner kills it after its time limit), and the next request
// starts only then.
class Usb_Link : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(const Usb_Verdict &)>;

    explicit Usb_Link(QObject *parent = nullptr);
    ~Usb_Link() override;

    // 0: wait for the run's own end
    int give_up_ms = 0;

    // queues a request; the handler runs only while context lives. Returns its ticket
    quint64 send(const Usb_Request &request, QObject *context, Handler handler);
    // the request never reaches its handler (a run under way is left to end by itself)
    void cancel(quint64 ticket);
    void cancel_all();

    bool idle() const;
    Process_Worker_Thread *runner() const { return worker; }

signals:
    void request_sent();
    void reply_received();

private slots:
    void run_ended();
    void give_up();

private:
    struct Entry
    {
        quint64 ticket = 0;
        Usb_Request request;
        QPointer<QObject> context;
        Handler handler;
    };

    void start_next();
    void deliver(Entry entry, const Usb_Verdict &verdict);

    Process_Worker_Thread *worker;
    QTimer *give_up_timer;
    QQueue<Entry> queue;
    Entry current;
    bool run_going = false;
    bool current_delivered = false;
    quint64 last_ticket = 0;
};
