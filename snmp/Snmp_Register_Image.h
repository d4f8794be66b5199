#pragma once

#include <QByteArray>
#include <QVector>

// Registers of one live block as the SNMP readers rebuild them, handed on as the big-endian
// register bytes a USB or Modbus TCP read of the block delivers.
struct Snmp_Register_Image
{
    QVector<quint16> registers;

    explicit Snmp_Register_Image(int count = 0) : registers(count, 0) {}

    // register r (a 32-bit value high word first into r and r + 1); outside the block: nothing
    void set16(int r, quint16 value)
    {
        if (r >= 0 && r < registers.size())
            registers[r] = value;
    }
    void set32(int r, quint32 value)
    {
        set16(r, quint16(value >> 16));
        set16(r + 1, quint16(value & 0xFFFF));
    }
    quint16 at(int r) const { return r >= 0 && r < registers.size() ? registers[r] : 0; }

    QByteArray bytes() const
    {
        QByteArray b(2 * registers.size(), '\0');
        for (int r = 0; r < registers.size(); ++r) {
            b[2 * r] = char(registers[r] >> 8);
            b[2 * r + 1] = char(registers[r] & 0xFF);
        }
        return b;
    }
};
