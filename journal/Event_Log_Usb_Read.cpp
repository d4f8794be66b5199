/*
 * Reads the event ring over a USB link in two stages. A general-information read gives the newest
 * event index, then send_batch() requests the ring 15 records at a time from index 0. The
 * single-shot gap timer paces every step. busy, cancelled and in_flight are shared by all the
 * handlers, which check them first, and end() is the exit for Done, Failed and Cancelled.
 */
#include "journal/Event_Log_Usb_Read.h"

#include "link/Usb_Link.h"
#include "link/Usb_Request.h"
#include "parameters/General_Information_Record.h"
#include "parameters/Input_Register_Map.h"

#include <QDebug>
#include <QTimer>

Event_Log_Usb_Read::Event_Log_Usb_Read(Usb_Link *link, QObject *parent)
    : QObject(parent), link(link), gap(new QTimer(this))
{
    gap->setSingleShot(true);
    gap->setTimerType(Qt::PreciseTimer);
    connect(gap, &QTimer::timeout, this, &Event_Log_Usb_Read::send_next);
}

Event_Log_Usb_Read::~Event_Log_Usb_Read() = default;

void Event_Log_Usb_Read::start()
{
    if (busy)
        return;
    busy = true;
    cancelled = false;
    in_flight = false;
    next = 0;
    // A newest of -1 makes the first timer step read the general information instead of a batch.
    newest = -1;
    failed_outcome = Usb_Verdict::Outcome::Good;
    ring.clear();
    ring.reserve(ring_size);
    gap->start(step_gap_ms);
}

void Event_Log_Usb_Read::cancel()
{
    if (!busy)
        return;
    cancelled = true;
    // between two batches: nothing is in flight, the read ends now (after the caller returns)
    if (!in_flight) {
        gap->stop();
        // The end is queued rather than emitted inside cancel(). The flags are checked again when
        // it runs, so a stop() or a new start in between makes it do nothing.
        QTimer::singleShot(0, this, [this]() {
            if (busy && cancelled && !in_flight)
                end(End::Cancelled);
        });
    }
}

void Event_Log_Usb_Read::stop()
{
    // stop() emits nothing and leaves the ring as it is. The request in flight is cancelled by its
    // ticket and busy is cleared, so a handler that still runs returns at its busy check.
    gap->stop();
    if (in_flight)
        link->cancel(ticket);
    in_flight = false;
    busy = false;
    cancelled = false;
}

void Event_Log_Usb_Read::send_next()
{
    if (!busy || cancelled)
        return;
    if (newest >= 0) {
        send_batch();
        return;
    }
    const Register_Block block = Input_Register_Map::general_information;
    in_flight = true;
    ticket = link->send(Usb_Request::read(Input_Register_Map::function, block.start, block.count),
                        this, [this](const Usb_Verdict &verdict) { take_general_information(verdict); });
}

void Event_Log_Usb_Read::take_general_information(const Usb_Verdict &verdict)
{
    in_flight = false;
    if (!busy)
        return;
    if (cancelled) {
        end(End::Cancelled);
        return;
    }
    if (!verdict.good()) {
        qDebug() << "event log: general information not read";
        failed_outcome = verdict.outcome;
        end(End::Failed);
        return;
    }
    newest = General_Information_Record::decode(verdict.data).newest_event_index;
    qDebug() << "event log: newest event index" << newest;
    gap->start(step_gap_ms);
}

void Event_Log_Usb_Read::send_batch()
{
    const int first = next;
    const int count = qMin(batch_size, ring_size - first);
    QVector<quint16> indexes;
    for (int i = 0; i < count; ++i)
        indexes.append(quint16(first + i));
    next = first + count;
    in_flight = true;
    ticket = link->send(Usb_Request::eventlog(indexes), this,
                        [this, first, count](const Usb_Verdict &verdict) {
                            take_reply(verdict, first, count);
                        });
    // every eighth batch and the last: a repaint a batch would cost the GUI thread more than the
    // bar shows (the bar moves by less than a percent a batch)
    const int batch = first / batch_size;
    if (batch % progress_every == 0 || next >= ring_size)
        emit progress(next);
}

void Event_Log_Usb_Read::take_reply(const Usb_Verdict &verdict, int first, int count)
{
    // in_flight is cleared before any other check, so a cancel() made after this reply takes the
    // queued path.
    in_flight = false;
    if (!busy)
        return;
    if (cancelled) {
        end(End::Cancelled);
        return;
    }
    // A good reply must also carry exactly count records: the last batch of 3 must bring 36 bytes,
    // and any other length is reported as Malformed.
    if (!verdict.good() || verdict.data.size() != count * Event_Record::size) {
        qDebug() << "event log: batch from" << first << "not read";
        failed_outcome = verdict.good() ? Usb_Verdict::Outcome::Malformed : verdict.outcome;
        end(End::Failed);
        return;
    }
    ring += Event_Record::decode_all(verdict.data);
    if (next >= ring_size) {
        end(End::Done);
        return;
    }
    gap->start(step_gap_ms);
}

void Event_Log_Usb_Read::end(End how)
{
    gap->stop();
    // busy is cleared before finished is emitted, so a slot connected to it may call start()
    // again.
    busy = false;
    cancelled = false;
    if (how != End::Done)
        ring.clear();
    emit finished(how);
}
