#include "link/Usb_Reply_Judge.h"

namespace {

bool byte_is(const QByteArray &reply, int at, int value)
{
    return at < reply.size() && quint8(reply.at(at)) == value;
}

bool is_echo(const QByteArray &reply, int function, int start, int count)
{
    return reply.size() == 6 && byte_is(reply, 0, 6) && byte_is(reply, 1, function)
           && byte_is(reply, 2, (start >> 8) & 0xFF) && byte_is(reply, 3, start & 0xFF)
           && byte_is(reply, 4, (count >> 8) & 0xFF) && byte_is(reply, 5, count & 0xFF);
}

bool is_refusal(const QByteArray &reply, int function)
{
    return byte_is(reply, 0, 3) && byte_is(reply, 1, (function | 0x80) & 0xFF)
           && reply.size() >= 3 && reply.at(2) != 0;
}

}

qint16 Usb_Verdict::register_value(int index) const
{
    const int at = 2 * index;
    if (index < 0 || at + 1 >= data.size())
        return 0;
    return qint16(quint16(quint8(data.at(at)) << 8 | quint8(data.at(at + 1))));
}

bool Usb_Reply_Judge::is_lost(const QByteArray &reply)
{
    if (reply.isEmpty() || reply == "ERROR" || reply.startsWith("Error: USB "))
        return true;
    return reply.count('\0') == reply.size();
}

Usb_Verdict Usb_Reply_Judge::judge(const Usb_Request &request, const QByteArray &reply)
{
    Usb_Verdict verdict;
    if (is_lost(reply)) {
        verdict.outcome = Usb_Verdict::Outcome::Lost;
        return verdict;
    }
    verdict.outcome = Usb_Verdict::Outcome::Malformed;
    switch (request.kind) {
    case Usb_Request::Kind::Read: {
        const int size = request.reply_size();
        if (request.count >= 1 && 2 * request.count <= 0xFF && reply.size() == size
            && byte_is(reply, 0, size & 0xFF) && byte_is(reply, 1, request.function)
            && byte_is(reply, 2, 2 * request.count)) {
            verdict.outcome = Usb_Verdict::Outcome::Good;
            verdict.data = reply.mid(header_size);
        }
        break;
    }
    case Usb_Request::Kind::File_Read: {
        // 14, the data length, then per record its length, reference type 6 and its registers
        const int size = request.reply_size();
        const int sub_length = 2 * request.count + 1;
        bool whole = request.records >= 0 && request.count >= 1 && size <= 0xFF
                     && reply.size() == size && byte_is(reply, 0, size & 0xFF)
                     && byte_is(reply, 1, 20) && byte_is(reply, 2, size - 3);
        QByteArray records;
        for (int k = 0; whole && k < request.records; ++k) {
            const int at = header_size + k * (sub_length + 1);
            whole = byte_is(reply, at, sub_length) && byte_is(reply, at + 1, 6);
            records += reply.mid(at + 2, 2 * request.count);
        }
        if (whole) {
            verdict.outcome = Usb_Verdict::Outcome::Good;
            verdict.data = records;
        }
        break;
    }
    case Usb_Request::Kind::Open_Write:
        if (reply.size() == 7 && byte_is(reply, 0, 7) && byte_is(reply, 1, 3) && byte_is(reply, 2, 4)) {
            verdict.outcome = Usb_Verdict::Outcome::Good;
            verdict.data = reply.mid(header_size);
        }
        break;
    case Usb_Request::Kind::Write:
    case Usb_Request::Kind::Guarded_Write:
        if (is_echo(reply, request.function, request.start, request.count))
            verdict.outcome = Usb_Verdict::Outcome::Good;
        break;
    }
    if (verdict.outcome == Usb_Verdict::Outcome::Malformed
        && is_refusal(reply, request.function))
        verdict.outcome = Usb_Verdict::Outcome::Refused;
    return verdict;
}
