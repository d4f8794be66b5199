#pragma once

#include <QByteArray>
#include <QVector>

#include <initializer_list>

// Register bytes as a controller sends them: big-endian 16-bit words.
inline QByteArray register_bytes(std::initializer_list<quint16> words)
{
    QByteArray b;
    for (quint16 w : words) {
        b.append(char(w >> 8));
        b.append(char(w & 0xFF));
    }
    return b;
}

// count registers of zero with words placed at their register numbers
inline QByteArray block_with(int count, const QVector<QPair<int, quint16>> &placed)
{
    QByteArray b(2 * count, '\0');
    for (const auto &p : placed) {
        b[2 * p.first] = char(p.second >> 8);
        b[2 * p.first + 1] = char(p.second & 0xFF);
    }
    return b;
}
