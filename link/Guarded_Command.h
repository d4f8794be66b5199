#pragma once

#include "link/Guarded_Write_Outcome.h"
#include "link/Register_Request.h"

#include <QObject>

class Register_Link;

// One write to a command group that carries the monitoring password (the clock, a battery-test
// or equalizing-charge command, the contactor hand control). Accepted only on the controller's
// echo; its exception reply is a refusal; anything else, and no answer within give_up_ms, is
// lost. finished() comes exactly once per write.
class Guarded_Command : public QObject
{
    Q_OBJECT
public:
    Guarded_Command(Register_Link *link, QObject *parent = nullptr);
    ~Guarded_Command() override;

    // 0: the link's own bound
    int give_up_ms = 0;

    // ignored while a write waits
    void send(const Register_Request &request);
    // teardown: the answer reaches nobody, nothing is reported
    void stop();

    bool running() const { return busy; }

signals:
    void finished(Guarded_Write_Outcome outcome);

private:
    Register_Link *link;
    bool busy = false;
    quint64 ticket = 0;
    quint64 write = 0;  // the write under way; an older one's answer reaches nobody
};
