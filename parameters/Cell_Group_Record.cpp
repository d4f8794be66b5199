/*
 * Decodes one group's 90 big-endian registers into per-cell voltage, signed temperature and state,
 * three consecutive registers per cell.
 */
#include "parameters/Cell_Group_Record.h"

namespace {
quint16 word_at(const QByteArray &data, int index)
{
    const int at = 2 * index;
    // A register that lacks either of its bytes reads 0, so short data leaves the later cells
    // zero.
    if (at + 1 >= data.size())
        return 0;
    return quint16(quint8(data.at(at)) << 8 | quint8(data.at(at + 1)));
}
}

Cell_Group_Record Cell_Group_Record::decode(const QByteArray &data)
{
    Cell_Group_Record r;
    for (int k = 0; k < cell_count; ++k) {
        r.voltage[size_t(k)] = word_at(data, 3 * k);
        r.temperature[size_t(k)] = qint16(word_at(data, 3 * k + 1));
        r.state[size_t(k)] = word_at(data, 3 * k + 2);
    }
    return r;
}
