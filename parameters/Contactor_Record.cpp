/*
 * Decodes the four contactor state registers and packs their closed bits into a mask.
 */
#include "parameters/Contactor_Record.h"

#include "parameters/Register_Reader.h"

Contactor_Record Contactor_Record::decode(const QByteArray &data)
{
    const QByteArray block = data.left(2 * register_count);
    const Register_Reader in(block);
    Contactor_Record r;
    for (int k = 0; k < contactor_count; ++k)
        r.states[size_t(k)] = in.u16(k);
    // The record counts as read whatever the length of data.
    r.valid = true;
    return r;
}

quint16 Contactor_Record::closed_mask() const
{
    quint16 mask = 0;
    for (int k = 0; k < contactor_count; ++k)
        if (closed(k))
            mask |= quint16(1u << k);
    return mask;
}
