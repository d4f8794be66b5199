#pragma once

#include "link/Link_Queue.h"
#include "link/Register_Link.h"

class Process_Worker_Thread;
class QTimer;

// The USB link of a window: one dravex runner and a first-in-first-out queue of requests, so two
// dravex runs at once cannot happen. Every reply is judged (Usb_Reply_Judge) before it is handed
// back.
//
// A request still unanswered after its give-up time is handed back as Lost; its run goes on to
// its own end (the runner kills it after its time limit), and the next request starts only then.
// A request dravex has no command for ends as Malformed without a run.
class Usb_Link : public Register_Link
{
    Q_OBJECT
public:
    explicit Usb_Link(QObject *parent = nullptr);
    ~Usb_Link() override;

    quint64 send(const Register_Request &request, QObject *context, Handler handler) override;
    void cancel(quint64 ticket) override;
    void cancel_all() override;
    bool idle() const override;

    Process_Worker_Thread *runner() const { return worker; }

private slots:
    void run_ended();
    void give_up();

private:
    void start_next();

    Process_Worker_Thread *worker;
    QTimer *give_up_timer;
    Link_Queue queue;
    Link_Queue::Entry current;
    bool run_going = false;
    bool current_delivered = false;
};
