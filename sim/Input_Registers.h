#pragma once

#include <QPair>
#include <QVector>

// The controller's input registers (function 4): the live-parameter blocks. Only the
// registers of these blocks exist; a read that touches any other register is refused.
class Input_Registers
{
public:
    Input_Registers();

    // (start, count) of every live block
    static const QVector<QPair<int, int>> &blocks();

    bool is_mapped(int start, int count) const;
    quint16 value(int address) const;
    // false when the address is outside every block
    bool set(int address, quint16 value);

private:
    QVector<quint16> values;
    QVector<bool> mapped;
};
