#pragma once

#include "journal/Event_Record.h"
#include "journal/Read_Steps.h"
#include "journal/Journal_End.h"
#include "link/Register_Verdict.h"

#include <QObject>
#include <QVector>

class Register_Link;

// The read of the whole event ring over a register link: 15 records a request, in ring order
// from index 0, each request 10 ms after the reply to the one before; one request in flight at a
// time. The index of the newest event is the one the poll read last.
//
// Only a good reply (the judge checked its length, function, data length and each sub-response)
// adds records, so every record stays at its own ring index. A batch without a good reply ends
// the read as Failed: nothing is shown from a ring that was not read whole. A cancel ends the
// read after the batch in flight (at once when none is).
class Event_Log_Read : public QObject
{
    Q_OBJECT
public:
    using End = Journal_End;

    static constexpr int batch_size = 15;
    static constexpr int progress_every = 8;  // batches between two progress reports
    static constexpr int ring_size = 12288;

    Event_Log_Read(Register_Link *link, QObject *parent = nullptr);
    ~Event_Log_Read() override;

    int step_gap_ms = 10;

    // from ring index 0, the newest event at newest_index; ignored while a read runs
    void start(int newest_index);
    void cancel();
    // teardown: whatever is under way reaches nobody, nothing is reported
    void stop();

    bool running() const { return steps->running(); }
    int next_index() const { return next; }
    // after Done: the 12288 ring records, entry k for ring index k, and the newest index
    const QVector<Event_Record> &records() const { return ring; }
    int newest_index() const { return newest; }
    // after Failed: how the batch that ended the read was answered
    Register_Verdict::Outcome failure() const { return failed_outcome; }

signals:
    // the first ring index not yet requested, after the first request, every eighth and the last
    void progress(int next_index);
    void finished(Journal_End end);

private:
    void send_batch();
    void take_reply(const Register_Verdict &verdict, int first);
    void end(End how);

    Read_Steps *steps;
    QVector<Event_Record> ring;
    int next = 0;
    int newest = -1;
    Register_Verdict::Outcome failed_outcome = Register_Verdict::Outcome::Good;
};
