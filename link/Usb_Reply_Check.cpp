/*
 * Checks dravex read frames and pulls 16-bit register values out of them.
 */
#include "link/Usb_Reply_Check.h"

bool Usb_Reply_Check::is_read_reply(const QByteArray &reply, int function, int count)
{
    // The byte count must fit in one byte, so count runs from 1 to 127.
    if (count < 1 || 2 * count > 0xFF)
        return false;
    const int size = read_reply_size(count);
    // For example, count 2 gives size 7, so the frame must be 7 bytes: 7, the function code, 4,
    // then four data bytes.
    return reply.size() == size && quint8(reply.at(0)) == (size & 0xFF)
           && quint8(reply.at(1)) == function && quint8(reply.at(2)) == 2 * count;
}

QByteArray Usb_Reply_Check::register_data(const QByteArray &reply)
{
    return reply.size() > header_size ? reply.mid(header_size) : QByteArray();
}

qint16 Usb_Reply_Check::register_value(const QByteArray &reply, int index)
{
    const int at = header_size + 2 * index;
    // An index outside the reply yields 0 and not an error.
    if (index < 0 || at + 1 >= reply.size())
        return 0;
    return qint16(quint16(quint8(reply.at(at)) << 8 | quint8(reply.at(at + 1))));
}
