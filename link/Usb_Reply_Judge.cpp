#include "link/Usb_Reply_Judge.h"

#include "link/Modbus_Pdu_Judge.h"

bool Usb_Reply_Judge::is_lost(const QByteArray &reply)
{
    if (reply.isEmpty() || reply == "ERROR" || reply.startsWith("Error: USB "))
        return true;
    return reply.count('\0') == reply.size();
}

Register_Verdict Usb_Reply_Judge::judge(const Register_Request &request, const QByteArray &reply)
{
    if (is_lost(reply))
        return Register_Verdict::of(Register_Verdict::Outcome::Lost);
    // an exception frame is complete at three bytes; dravex prints as many bytes as the good
    // reply would have, the rest of its buffer after the frame
    const int length = quint8(reply.at(0));
    if (length == 3 && reply.size() >= 3) {
        const Register_Verdict refusal = Modbus_Pdu_Judge::judge(request, reply.mid(1, 2));
        if (refusal.outcome == Register_Verdict::Outcome::Refused)
            return refusal;
    }
    if (length != reply.size())
        return Register_Verdict::of(Register_Verdict::Outcome::Malformed);
    return Modbus_Pdu_Judge::judge(request, reply.mid(1));
}
