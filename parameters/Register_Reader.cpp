/*
 * Packs a run of registers into one unsigned value, high byte first; offsets are 64-bit so a large
 * reg cannot overflow.
 */
#include "parameters/Register_Reader.h"

quint64 Register_Reader::value(int reg, int registers) const
{
    const qint64 first = 2 * qint64(reg);
    const qint64 end = first + 2 * qint64(registers);
    if (reg < 0 || registers < 1 || end > bytes.size())
        return 0;
    quint64 v = 0;
    for (qint64 at = first; at < end; ++at)
        v = v << 8 | quint8(bytes.at(int(at)));
    return v;
}
