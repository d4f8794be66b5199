/*
 * Turns the newest index into the shown slice of the ring: walk() lists positions oldest first,
 * and shown_records() reads them backwards.
 */
#include "journal/Event_Ring.h"

QVector<int> Event_Ring::walk(int newest)
{
    QVector<int> positions;
    if (!valid_index(newest))
        return positions;
    positions.reserve(shown_positions);
    // For newest 5 the walk starts at -9994, which wraps to 2294, and runs to 12287 and then from
    // 0 to 5.
    const int first = newest - (shown_positions - 1);
    for (int k = 0; k < shown_positions; ++k)
        positions.append((first + k + ring_size) % ring_size);
    return positions;
}

QVector<Event_Record> Event_Ring::shown_records(const QVector<Event_Record> &records, int newest)
{
    const QVector<int> positions = walk(newest);
    QVector<Event_Record> shown;
    shown.reserve(positions.size());
    for (int k = positions.size() - 1; k >= 0; --k) {
        const int at = positions.at(k);
        if (at < records.size() && records.at(at).present())
            shown.append(records.at(at));
    }
    return shown;
}
