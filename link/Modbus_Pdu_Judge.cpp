/*
 * Checks a reply PDU against the request that caused it, turns it into a verdict, and extracts the
 * register bytes of reads.
 */
#include "link/Modbus_Pdu_Judge.h"

namespace {

// -1 marks a position outside the bytes, so comparisons against real values fail instead of
// reading out of range.
int byte_at(const QByteArray &bytes, int at)
{
    return at >= 0 && at < bytes.size() ? quint8(bytes.at(at)) : -1;
}

// Big-endian, as Modbus sends registers: bytes 0x12 0x34 give 0x1234; -1 if either byte is
// missing.
int word_at(const QByteArray &bytes, int at)
{
    const int high = byte_at(bytes, at);
    const int low = byte_at(bytes, at + 1);
    return high < 0 || low < 0 ? -1 : (high << 8 | low);
}

bool is_refusal(const Register_Request &request, const QByteArray &pdu)
{
    // An exception reply is exactly two bytes, e.g. function 16 refused comes back as 0x90
    // followed by its code.
    return pdu.size() == 2 && byte_at(pdu, 0) == ((request.function | 0x80) & 0xFF)
           && byte_at(pdu, 1) != 0;
}

}

Register_Verdict Modbus_Pdu_Judge::judge(const Register_Request &request, const QByteArray &pdu)
{
    // An empty PDU means nothing came back, which counts as lost, not malformed.
    if (pdu.isEmpty())
        return Register_Verdict::of(Register_Verdict::Outcome::Lost);
    if (is_refusal(request, pdu)) {
        Register_Verdict refused = Register_Verdict::of(Register_Verdict::Outcome::Refused);
        refused.exception_code = byte_at(pdu, 1);
        return refused;
    }
    // Starts as Malformed; any check below that fails leaves it so.
    Register_Verdict verdict = Register_Verdict::of(Register_Verdict::Outcome::Malformed);
    if (byte_at(pdu, 0) != request.function || pdu.size() != request.reply_pdu_size())
        return verdict;
    switch (request.kind) {
    case Register_Request::Kind::Read:
    case Register_Request::Kind::Open_Write:
        // For example, 3 registers need a byte count of 6; 128 or more registers cannot fit the
        // one-byte count.
        if (request.count >= 1 && 2 * request.count <= 0xFF
            && byte_at(pdu, 1) == 2 * request.count) {
            verdict.outcome = Register_Verdict::Outcome::Good;
            verdict.data = pdu.mid(2);
        }
        break;
    case Register_Request::Kind::File_Read: {
        // Each record is its length byte, reference type 6, then the registers: with 2 registers
        // sub_length is 5, a record takes 6 bytes, and record k starts at 2 + 6k.
        const int sub_length = 2 * request.count + 1;
        bool whole = request.count >= 1 && sub_length <= 0xFF && byte_at(pdu, 1) == pdu.size() - 2;
        QByteArray records;
        for (int k = 0; whole && k < request.records.size(); ++k) {
            const int at = 2 + k * (sub_length + 1);
            whole = byte_at(pdu, at) == sub_length && byte_at(pdu, at + 1) == 6;
            records += pdu.mid(at + 2, 2 * request.count);
        }
        if (whole) {
            verdict.outcome = Register_Verdict::Outcome::Good;
            verdict.data = records;
        }
        break;
    }
    case Register_Request::Kind::Write:
    case Register_Request::Kind::Guarded_Write:
        // A write counts as good on the echo of its start (low 16 bits) and register count.
        if (word_at(pdu, 1) == (request.start & 0xFFFF) && word_at(pdu, 3) == request.count)
            verdict.outcome = Register_Verdict::Outcome::Good;
        break;
    }
    return verdict;
}
