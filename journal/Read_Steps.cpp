/*
 * Drives a read as a chain of timed steps: begin() arms a pause that emits step_due(), the reader
 * answers with send(), and its handler arms the next pause with step_after() or ends the run with
 * finish(). Two counters keep old work from acting: the epoch of runs drops replies and timers of
 * an ended run, and gap lets only the pause armed last fire. A cancel turns the next reply, or the
 * gap between two requests, into cancelled().
 */
#include "journal/Read_Steps.h"

#include "link/Register_Link.h"

Read_Steps::Read_Steps(Register_Link *link, QObject *parent) : QObject(parent), link(link) {}

Read_Steps::~Read_Steps()
{
    runs.move_on();
}

void Read_Steps::begin(int gap_ms)
{
    runs.move_on();
    busy = true;
    cancel_asked = false;
    in_flight = false;
    step_after(gap_ms);
}

void Read_Steps::step_after(int gap_ms)
{
    // Arming a pause, or a cancel between requests, bumps gap, so a timer armed earlier sees a
    // different value and does nothing.
    const quint64 due = ++gap;
    runs.after(gap_ms, [this, due]() {
        if (due == gap && busy && !cancel_asked)
            emit step_due();
    });
}

void Read_Steps::send(const Register_Request &request, Handler handler)
{
    in_flight = true;
    const quint64 run = runs.epoch();
    ticket = link->send(request, this, [this, run, handler](const Register_Verdict &verdict) {
        if (!runs.still(run))
            return;
        in_flight = false;
        // A verdict the link itself reports as Cancelled also ends the run as cancelled, not
        // through the handler.
        if (cancel_asked || verdict.outcome == Register_Verdict::Outcome::Cancelled) {
            emit cancelled();
            return;
        }
        handler(verdict);
    });
}

void Read_Steps::cancel()
{
    if (!busy || cancel_asked)
        return;
    cancel_asked = true;
    // between two requests: nothing is in flight, the run ends now (after the caller returns)
    if (!in_flight) {
        // Bumping gap here keeps the pause already armed from emitting step_due() after the
        // cancel.
        ++gap;
        const quint64 run = runs.epoch();
        runs.after(0, [this, run]() {
            if (runs.still(run) && busy && cancel_asked && !in_flight)
                emit cancelled();
        });
    }
}

void Read_Steps::stop()
{
    runs.move_on();
    if (in_flight)
        link->cancel(ticket);
    in_flight = false;
    busy = false;
    cancel_asked = false;
}

void Read_Steps::finish()
{
    runs.move_on();
    busy = false;
    cancel_asked = false;
}
