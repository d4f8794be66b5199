/*
 * Converts a block to and from its big-endian bytes: decode reads the state, the capacity and
 * thirty voltage and temperature pairs in order through next, and encode writes them back in the
 * same order.
 */
#include "journal/Control_Point_Block.h"

#include <QDataStream>

namespace {

template <class T> T next(QDataStream &in)
{
    // Starting at 0 leaves any field that lies past the end of bytes at 0.
    T value = 0;
    in >> value;
    return value;
}

}

Control_Point_Block Control_Point_Block::decode(const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setByteOrder(QDataStream::BigEndian);
    Control_Point_Block b;
    b.block_state = next<qint16>(in);
    b.group_capacity = next<quint32>(in);
    for (int k = 0; k < monoblocks; ++k) {
        b.block_voltage[k] = next<quint16>(in);
        b.block_temperature[k] = next<qint16>(in);
    }
    return b;
}

QByteArray Control_Point_Block::encode() const
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::BigEndian);
    s << block_state << group_capacity;
    for (int k = 0; k < monoblocks; ++k)
        s << block_voltage[k] << block_temperature[k];
    return out;
}
