#pragma once

#include "link/Register_Request.h"
#include "link/Register_Verdict.h"

#include <QByteArray>

// The one place that decides whether a dravex reply counts. First dravex's own framing: empty
// output, "ERROR", the two NOT FOUND texts and a frame of zeros are no answer; a frame counts
// only when its length byte is its whole length. The Modbus PDU after the length byte is then
// judged by Modbus_Pdu_Judge.
class Usb_Reply_Judge
{
public:
    static Register_Verdict judge(const Register_Request &request, const QByteArray &reply);
    // output that means no answer at all
    static bool is_lost(const QByteArray &reply);
};
