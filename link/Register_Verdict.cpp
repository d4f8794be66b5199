/*
 * Reads one register from a verdict's data as a signed big-endian 16-bit value.
 */
#include "link/Register_Verdict.h"

qint16 Register_Verdict::register_value(int index) const
{
    const int at = 2 * index;
    if (index < 0 || at + 1 >= data.size())
        return 0;
    return qint16(quint16(quint8(data.at(at)) << 8 | quint8(data.at(at + 1))));
}
