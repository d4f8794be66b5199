/*
 * Sends one guarded write at a time through the register link and turns its verdict into a single
 * finished() signal; a write counter makes answers to writes superseded by stop() or a newer send
 * reach nobody.
 */
#include "link/Guarded_Command.h"

#include "link/Register_Link.h"

#include <QDebug>

Guarded_Command::Guarded_Command(Register_Link *link, QObject *parent) : QObject(parent), link(link)
{
}

Guarded_Command::~Guarded_Command() = default;

void Guarded_Command::send(const Register_Request &request)
{
    if (busy)
        return;
    busy = true;
    Register_Request r = request;
    // A positive give_up_ms overrides the request's own bound; 0 keeps it.
    if (give_up_ms > 0)
        r.give_up_ms = give_up_ms;
    const quint64 at = ++write;
    ticket = link->send(r, this, [this, at](const Register_Verdict &verdict) {
        if (at != write || !busy)
            return;
        busy = false;
        if (verdict.outcome == Register_Verdict::Outcome::Lost)
            qDebug() << "TIMEOUT";
        emit finished(guarded_write_outcome(verdict));
    });
}

void Guarded_Command::stop()
{
    ++write;
    if (busy)
        link->cancel(ticket);
    busy = false;
}
