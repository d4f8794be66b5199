#pragma once

#include <QByteArray>

// Judges a dravex reply before anything of it is used. A read reply counts only when it is
// exactly the frame the request asks for: length byte (the whole frame), function code and byte
// count, then two bytes per register. "ERROR", the NOT FOUND texts, empty or short output and
// the zero-filled frame of a silent controller all fail.
class Usb_Reply_Check
{
public:
    static constexpr int header_size = 3;

    // bytes of the reply to a read of count registers: 2 x count + 3
    static int read_reply_size(int count) { return 2 * count + header_size; }

    // the reply to a read of count registers with this function code (3 or 4)
    static bool is_read_reply(const QByteArray &reply, int function, int count);

    // the register bytes of a reply: everything after its 3-byte header
    static QByteArray register_data(const QByteArray &reply);

    // the signed 16-bit big-endian value of register index of a checked read reply
    static qint16 register_value(const QByteArray &reply, int index);
};
