#pragma once

#include "link/Register_Request.h"
#include "link/Register_Verdict.h"

#include <QObject>

#include <functional>

// A transport's way to the controller's registers, one request at a time in the order sent.
//
// Every request ends exactly once: its handler gets the judge's verdict (Good, Refused,
// Malformed), Lost when no answer came or the request was given up, or Cancelled when it was
// withdrawn. The handler runs on the thread of the link, from the event loop (never inside
// send() or cancel()), and only while its context lives.
class Register_Link : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(const Register_Verdict &)>;

    using QObject::QObject;
    ~Register_Link() override = default;

    // a request still unanswered after this long ends as Lost (0: the transport's own bound);
    // a request's own give_up_ms overrides it
    int give_up_ms = 0;

    // queues a request; returns its ticket
    virtual quint64 send(const Register_Request &request, QObject *context, Handler handler) = 0;
    // the request ends as Cancelled; one already on its way is left to end behind the link
    virtual void cancel(quint64 ticket) = 0;
    virtual void cancel_all() = 0;
    // nothing queued and nothing on its way
    virtual bool idle() const = 0;

signals:
    void request_sent();
    void reply_received();
};
