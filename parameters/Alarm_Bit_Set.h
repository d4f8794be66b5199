#pragma once

#include <QByteArray>

#include <array>

// The set of alarm bits: ten fields A0..A9 of 32 or 64 bits, 56 bytes without gaps. The live
// alarm block carries it big-endian; each alarm-mask column of the settings holds one in the
// image's byte order (little-endian). Bit k of a field is bit k of its value.
struct Alarm_Bit_Set
{
    static constexpr int field_count = 10;
    static constexpr int size = 56;

    std::array<quint64, field_count> fields{}; // A0..A9, each within its width

    // bytes of field f (4 or 8) and its place in the 56 bytes
    static int width(int field);
    static int byte_offset(int field);

    // the big-endian fields from byte at of data on; a field not wholly inside reads 0
    static Alarm_Bit_Set from_wire(const QByteArray &data, int at = 0);
    // 56 little-endian bytes of a settings image mask block; missing bytes read 0
    static Alarm_Bit_Set from_image(const QByteArray &bytes);

    bool bit(int field, int bit) const;
    void set_bit(int field, int bit, bool on = true);
    bool any() const;
    // every field ANDed with the mask's
    Alarm_Bit_Set masked(const Alarm_Bit_Set &mask) const;

    bool operator==(const Alarm_Bit_Set &other) const { return fields == other.fields; }
    bool operator!=(const Alarm_Bit_Set &other) const { return fields != other.fields; }
};
