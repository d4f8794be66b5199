#pragma once

#include "link/Usb_Reply_Judge.h"

#include <QObject>

#include <functional>

class QTimer;
class Usb_Link;
struct Usb_Request;

// The step machinery of a USB read that sends one request at a time through the window's link:
// the pause before each request, the request in flight and its ticket, the cancel and the
// teardown. The read itself says what each step sends and what a reply means.
//
// A cancel ends the run after the request in flight, or at once (after the caller returns) when
// none is in flight: cancelled() is emitted, and the reader ends its run with finish().
class Usb_Read_Steps : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(const Usb_Verdict &)>;

    Usb_Read_Steps(Usb_Link *link, QObject *parent = nullptr);
    ~Usb_Read_Steps() override;

    // a run begins: step_due() comes gap_ms later
    void begin(int gap_ms);
    // step_due() comes gap_ms from now
    void step_after(int gap_ms);
    // sends one request; the handler gets the verdict only while the run goes on and no cancel
    // came meanwhile (then cancelled() is emitted instead)
    void send(const Usb_Request &request, Handler handler);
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
    Usb_Link *link;
    QTimer *gap;
    bool busy = false;
    bool cancel_asked = false;
    bool in_flight = false;
    quint64 ticket = 0;
};
