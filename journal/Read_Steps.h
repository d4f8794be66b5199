#pragma once

#include "link/Epoch_Single_Shot.h"
#include "link/Register_Verdict.h"

#include <QObject>

#include <functional>

class Register_Link;
struct Register_Request;

// The step machinery of a read that sends one request at a time through a register link: the
// pause before each request, the request in flight and its ticket, the cancel and the teardown.
// The read itself says what each step sends and what a reply means.
//
// A cancel ends the run after the request in flight, or at once (after the caller returns) when
// none is in flight: cancelled() is emitted, and the reader ends its run with finish().
class Read_Steps : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(const Register_Verdict &)>;

    Read_Steps(Register_Link *link, QObject *parent = nullptr);
    ~Read_Steps() override;

    // a run begins: step_due() comes gap_ms later
    void begin(int gap_ms);
    // step_due() comes gap_ms from now
    void step_after(int gap_ms);
    // sends one request; the handler gets the verdict only while the run goes on and no cancel
    // came meanwhile (then cancelled() is emitted instead)
    void send(const Register_Request &request, Handler handler);
    void cancel();
    // teardown: the pause stopped, the request in flight reaches nobody, nothing is emitted
    void stop();
    // the run has ended: nothing more is due
    void finish();

    bool running() const { return busy; }

signals:
    void step_due();
    void cancelled();

private:
    Register_Link *link;
    Epoch_Single_Shot runs{this}; // moves on with every run's end: nothing of it comes after
    bool busy = false;
    bool cancel_asked = false;
    bool in_flight = false;
    quint64 ticket = 0;
    quint64 gap = 0;              // the pause due; an older one comes to nothing
};
