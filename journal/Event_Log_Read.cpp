/*
 * Drives the batched read of the ring over a register link. start() resets the state and asks
 * Read_Steps for the first step. Each step_due sends one batch, and take_reply() either appends
 * its records and schedules the next step or ends the read. end() is the one exit for Done, Failed
 * and Cancelled, and the ring survives only Done.
 */
#include "journal/Event_Log_Read.h"

#include "link/Register_Request.h"

#include <QDebug>

Event_Log_Read::Event_Log_Read(Register_Link *link, QObject *parent)
    : QObject(parent), steps(new Read_Steps(link, this))
{
    connect(steps, &Read_Steps::step_due, this, &Event_Log_Read::send_batch);
    connect(steps, &Read_Steps::cancelled, this, [this]() { end(End::Cancelled); });
}

Event_Log_Read::~Event_Log_Read() = default;

void Event_Log_Read::start(int newest_index)
{
    if (steps->running())
        return;
    next = 0;
    newest = newest_index;
    failed_outcome = Register_Verdict::Outcome::Good;
    ring.clear();
    ring.reserve(ring_size);
    steps->begin(step_gap_ms);
}

void Event_Log_Read::cancel()
{
    steps->cancel();
}

void Event_Log_Read::stop()
{
    steps->stop();
}

void Event_Log_Read::send_batch()
{
    const int first = next;
    // 12288 is not a multiple of 15: 819 full batches reach index 12285, and the last batch asks
    // for the remaining 3.
    const int count = qMin(batch_size, ring_size - first);
    QVector<quint16> indexes;
    for (int i = 0; i < count; ++i)
        indexes.append(quint16(first + i));
    // next moves before the reply arrives, so take_reply() compares it with ring_size to tell
    // whether this was the last batch.
    next = first + count;
    qDebug() << next;
    if (next >= ring_size)
        qDebug().noquote() << "Структуры:" << ring_size;
    steps->send(Register_Request::eventlog(indexes),
                [this, first](const Register_Verdict &verdict) { take_reply(verdict, first); });
    // every eighth batch and the last: a repaint a batch would cost the GUI thread more than the
    // bar shows (the bar moves by less than a percent a batch)
    const int batch = first / batch_size;
    if (batch % progress_every == 0 || next >= ring_size)
        emit progress(next);
}

void Event_Log_Read::take_reply(const Register_Verdict &verdict, int first)
{
    if (!verdict.good()) {
        qDebug() << "event log: batch from" << first << "not read";
        failed_outcome = verdict.outcome;
        end(End::Failed);
        return;
    }
    // Batches go out in ring order with one in flight, so appending keeps entry k at ring index k.
    ring += Event_Record::decode_all(verdict.data);
    qDebug().noquote() << "Байты:" << ring.size() * Event_Record::size;
    if (next >= ring_size) {
        end(End::Done);
        return;
    }
    steps->step_after(step_gap_ms);
}

void Event_Log_Read::end(End how)
{
    steps->finish();
    if (how != End::Done)
        ring.clear();
    emit finished(how);
}
