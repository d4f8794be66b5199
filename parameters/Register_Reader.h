#pragma once

#include <QByteArray>

// Reads the registers of a checked block: big-endian 16-bit registers, a wider value high word
// first. A value not wholly inside the data reads as 0, as a big-endian data stream gives it.
class Register_Reader
{
public:
    explicit Register_Reader(const QByteArray &data) : bytes(data) {}

    quint16 u16(int reg) const { return quint16(value(reg, 1)); }
    qint16 i16(int reg) const { return qint16(u16(reg)); }
    quint32 u32(int reg) const { return quint32(value(reg, 2)); }
    qint32 i32(int reg) const { return qint32(u32(reg)); }
    quint64 u64(int reg) const { return value(reg, 4); }

    // registers registers from reg on as one unsigned value; 0 when any lies beyond the data
    quint64 value(int reg, int registers) const;

private:
    const QByteArray &bytes;
};
