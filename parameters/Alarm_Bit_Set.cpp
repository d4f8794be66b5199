/*
 * Lays the ten alarm fields end to end by the width table and reads them in two byte orders:
 * from_wire builds each value most significant byte first, from_image least significant byte
 * first. Bit access and masking then work only on the stored 64-bit values, and a field or bit
 * index out of range is ignored.
 */
#include "parameters/Alarm_Bit_Set.h"

namespace {
// The widths add up to 56, the same as size.
constexpr int widths[Alarm_Bit_Set::field_count] = {4, 8, 4, 4, 8, 8, 8, 4, 4, 4};
}

int Alarm_Bit_Set::width(int field)
{
    return field >= 0 && field < field_count ? widths[field] : 0;
}

int Alarm_Bit_Set::byte_offset(int field)
{
    // The sum of the widths before field; for example, field 2 starts at 4 + 8 = 12, and any field
    // at or past field_count gives 56.
    int at = 0;
    for (int f = 0; f < field && f < field_count; ++f)
        at += widths[f];
    return at;
}

Alarm_Bit_Set Alarm_Bit_Set::from_wire(const QByteArray &data, int at)
{
    Alarm_Bit_Set set;
    for (int f = 0; f < field_count; ++f) {
        const int first = at + byte_offset(f);
        // A field cut off by the start or end of data stays 0, and the loop still tries the fields
        // after it.
        if (first < 0 || first + widths[f] > data.size())
            continue;
        quint64 v = 0;
        for (int i = 0; i < widths[f]; ++i)
            v = v << 8 | quint8(data.at(first + i));
        set.fields[size_t(f)] = v;
    }
    return set;
}

Alarm_Bit_Set Alarm_Bit_Set::from_image(const QByteArray &bytes)
{
    Alarm_Bit_Set set;
    for (int f = 0; f < field_count; ++f) {
        const int first = byte_offset(f);
        if (first + widths[f] > bytes.size())
            continue;
        quint64 v = 0;
        // Walks from the last byte down so that the first byte ends up lowest: bytes 01 02 03 04
        // give 0x04030201.
        for (int i = widths[f] - 1; i >= 0; --i)
            v = v << 8 | quint8(bytes.at(first + i));
        set.fields[size_t(f)] = v;
    }
    return set;
}

bool Alarm_Bit_Set::bit(int field, int bit) const
{
    // A bit past the field's width, such as bit 40 of a 4-byte field, reads false here and is not
    // set below.
    if (field < 0 || field >= field_count || bit < 0 || bit >= 8 * widths[field])
        return false;
    return (fields[size_t(field)] >> bit) & 1u;
}

void Alarm_Bit_Set::set_bit(int field, int bit, bool on)
{
    if (field < 0 || field >= field_count || bit < 0 || bit >= 8 * widths[field])
        return;
    const quint64 m = quint64(1) << bit;
    fields[size_t(field)] = on ? fields[size_t(field)] | m : fields[size_t(field)] & ~m;
}

bool Alarm_Bit_Set::any() const
{
    for (quint64 v : fields)
        if (v)
            return true;
    return false;
}

Alarm_Bit_Set Alarm_Bit_Set::masked(const Alarm_Bit_Set &mask) const
{
    Alarm_Bit_Set out;
    for (size_t f = 0; f < fields.size(); ++f)
        out.fields[f] = fields[f] & mask.fields[f];
    return out;
}
