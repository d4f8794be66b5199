/*
 * Paces a USB read one request at a time. The single-shot gap timer emits step_due, and the reader
 * then sends through send(). The reply callback passes the verdict on only while the run is live
 * and no cancel came. busy, cancel_asked and in_flight gate every callback, so stop() and finish()
 * silence anything still pending.
 */
#include "journal/Usb_Read_Steps.h"

#include "link/Usb_Link.h"
#include "link/Usb_Request.h"

#include <QTimer>

Usb_Read_Steps::Usb_Read_Steps(Usb_Link *link, QObject *parent)
    : QObject(parent), link(link), gap(new QTimer(this))
{
    gap->setSingleShot(true);
    gap->setTimerType(Qt::PreciseTimer);
    connect(gap, &QTimer::timeout, this, [this]() {
        if (busy && !cancel_asked)
            emit step_due();
    });
}

Usb_Read_Steps::~Usb_Read_Steps() = default;

void Usb_Read_Steps::begin(int gap_ms)
{
    busy = true;
    cancel_asked = false;
    in_flight = false;
    gap->start(gap_ms);
}

void Usb_Read_Steps::step_after(int gap_ms)
{
    gap->start(gap_ms);
}

void Usb_Read_Steps::send(const Usb_Request &request, Handler handler)
{
    in_flight = true;
    ticket = link->send(request, this, [this, handler](const Usb_Verdict &verdict) {
        in_flight = false;
        if (!busy)
            return;
        if (cancel_asked) {
            emit cancelled();
            return;
        }
        handler(verdict);
    });
}

void Usb_Read_Steps::cancel()
{
    if (!busy || cancel_asked)
        return;
    cancel_asked = true;
    // between two requests: nothing is in flight, the run ends now (after the caller returns)
    if (!in_flight) {
        gap->stop();
        // The zero-delay shot checks the flags again, so a stop or finish in between emits
        // nothing.
        QTimer::singleShot(0, this, [this]() {
            if (busy && cancel_asked && !in_flight)
                emit cancelled();
        });
    }
}

void Usb_Read_Steps::stop()
{
    gap->stop();
    if (in_flight)
        link->cancel(ticket);
    in_flight = false;
    busy = false;
    cancel_asked = false;
}

void Usb_Read_Steps::finish()
{
    gap->stop();
    busy = false;
    cancel_asked = false;
}
