/*
 * Pulls the function, address, record and count out of a raw request PDU, without checking it, for
 * the fault switches and the request log. Fields a short PDU does not reach keep their defaults of
 * -1 or 0. where turns the result into a short text.
 */
#include "sim/Request_Info.h"

#include "sim/Modbus_Codes.h"

namespace {
int be16(const QByteArray &b, int at)
{
    return (quint8(b[at]) << 8) | quint8(b[at + 1]);
}
} // namespace

Request_Info Request_Info::of(const QByteArray &pdu)
{
    Request_Info info;
    if (pdu.isEmpty())
        return info;
    info.function = quint8(pdu[0]);
    if (info.function == Modbus_Codes::read_file_record) {
        // The number of sub-requests is the byte count divided by 7; leftover bytes are ignored.
        if (pdu.size() >= 2)
            info.count = quint8(pdu[1]) / 7;
        if (pdu.size() >= 7) {
            // Byte 2 is the first sub-request's reference type, so its file number is in bytes 3
            // and 4 and its record in bytes 5 and 6.
            info.address = be16(pdu, 3);
            info.record = be16(pdu, 5);
        }
    } else if (pdu.size() >= 5) {
        info.address = be16(pdu, 1);
        info.count = be16(pdu, 3);
    }
    return info;
}

QString Request_Info::where() const
{
    if (address < 0)
        return QStringLiteral("-");
    if (record >= 0)
        return QStringLiteral("%1/%2").arg(address).arg(record);
    // A register address is shown as four hex digits, so 20480 shows as "0x5000".
    return QStringLiteral("0x%1").arg(address, 4, 16, QLatin1Char('0'));
}
