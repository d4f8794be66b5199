#pragma once

#include "link/Usb_Request.h"

#include <QByteArray>

// What a dravex reply is worth.
struct Usb_Verdict
{
    enum class Outcome {
        Good,      // exactly the frame the request asks for
        Refused,   // the controller's exception reply
        Malformed, // an answer, but not the one asked for
        Lost       // no answer: empty output, "ERROR", a NOT FOUND text, zeros
    };

    Outcome outcome = Outcome::Lost;
    // Read: the register bytes after the 3-byte header; File_Read: the record bytes, one record
    // after the other without their sub-response heads; Open_Write: the two session registers
    QByteArray data;

    bool good() const { return outcome == Outcome::Good; }
    bool answered() const { return outcome != Outcome::Lost; }
    // the signed 16-bit big-endian register index of data; 0 outside it
    qint16 register_value(int index) const;
};

// The one place that decides whether a dravex reply counts. A read reply counts only when it is
// the whole frame: length byte (the whole frame), function code, byte count, two bytes a
// register. A file read: length byte, 14, the data length, and per record its sub-response
// length (2 x registers + 1), reference type 6 and the registers. Open: 07 03 04 and the key.
// A write or a guarded write: 06 10 and the echo of start and count. The controller's refusal
// is 03, the function with the exception bit, a non-zero code.
class Usb_Reply_Judge
{
public:
    static constexpr int header_size = 3;

    static Usb_Verdict judge(const Usb_Request &request, const QByteArray &reply);
    // output that means no answer at all
    static bool is_lost(const QByteArray &reply);
};
