#pragma once

#include "journal/Event_Record.h"

#include <QVector>

// The controller's event ring: 12288 records, the newest at the index the general information
// reports. The log shows the 10000 positions that end at the newest, wrapping at the ring's end;
// the 2288 positions after the newest (the oldest part of the ring) are never shown.
class Event_Ring
{
public:
    static constexpr int ring_size = 12288;
    static constexpr int shown_positions = 10000;

    static bool valid_index(int newest) { return newest >= 0 && newest < ring_size; }

    // the ring positions the log visits, oldest first; none for an index outside the ring
    static QVector<int> walk(int newest);

    // the present records of the walk, newest first: at most 10000. A position without an entry
    // in records (a list shorter than the ring) is passed over like an absent record.
    static QVector<Event_Record> shown_records(const QVector<Event_Record> &records, int newest);
};
