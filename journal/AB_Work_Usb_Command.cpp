/*
 * Runs one ab_work request at a time over Usb_Link, guarded by a single-shot give-up timer. send
 * marks the command busy, starts the timer and sends. Whichever comes first, the link's verdict or
 * the timer, calls end, which stops the timer, clears busy and emits finished. The busy test in
 * both paths keeps the later one from emitting again, and stop cancels without emitting.
 */
#include "journal/AB_Work_Usb_Command.h"

#include "link/Guarded_Write_Report.h"
#include "link/Usb_Link.h"
#include "link/Usb_Request.h"

#include <QDebug>
#include <QTimer>

AB_Work_Usb_Command::AB_Work_Usb_Command(Usb_Link *link, QObject *parent)
    : QObject(parent), link(link), give_up(new QTimer(this))
{
    give_up->setSingleShot(true);
    connect(give_up, &QTimer::timeout, this, [this]() {
        if (!busy)
            return;
        // a late answer reaches nobody: the run ends by itself behind the link
        qDebug() << "ab_work: TIMEOUT";
        this->link->cancel(ticket);
        end(Guarded_Write_Outcome::Lost);
    });
}

AB_Work_Usb_Command::~AB_Work_Usb_Command() = default;

void AB_Work_Usb_Command::send(const QString &monitoring_password, AB_Work_Command command)
{
    if (busy)
        return;
    busy = true;
    current = command;
    give_up->start(give_up_ms);
    // The ticket is kept so that the timer or stop can cancel this request.
    ticket = link->send(Usb_Request::ab_work(monitoring_password, int(command)), this,
                        [this](const Usb_Verdict &verdict) {
                            if (busy)
                                end(Guarded_Write_Report::outcome_of(verdict));
                        });
}

void AB_Work_Usb_Command::stop()
{
    give_up->stop();
    if (busy)
        link->cancel(ticket);
    busy = false;
}

void AB_Work_Usb_Command::end(Guarded_Write_Outcome outcome)
{
    give_up->stop();
    busy = false;
    emit finished(outcome);
}
