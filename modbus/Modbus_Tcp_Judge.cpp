/*
 * Turns Qt's error for a finished reply, and the reply's PDU, into a verdict. pdu_of() rebuilds
 * the PDU from Qt's response. judge() lets Modbus_Pdu_Judge decide, then corrects that verdict by
 * what Qt reported.
 */
#include "modbus/Modbus_Tcp_Judge.h"

#include "link/Modbus_Pdu_Judge.h"

#include <QModbusResponse>

namespace {

using Outcome = Register_Verdict::Outcome;

Register_Verdict malformed()
{
    return Register_Verdict::of(Outcome::Malformed);
}

} // namespace

Register_Verdict Modbus_Tcp_Judge::judge(const Register_Request &request,
                                         QModbusDevice::Error error, const QByteArray &pdu)
{
    switch (error) {
    case QModbusDevice::NoError:
    case QModbusDevice::ProtocolError:
    case QModbusDevice::UnknownError:
        break;
    default:
        return Register_Verdict::of(Outcome::Lost);
    }
    // an answer came: whatever its PDU, it is never taken for no answer
    if (pdu.isEmpty())
        return malformed();
    const Register_Verdict verdict = Modbus_Pdu_Judge::judge(request, pdu);
    if (verdict.good()) {
        // Example: a good PDU that came with ProtocolError, or with UnknownError on a register
        // read, becomes Malformed.
        const bool file_read_flagged = error == QModbusDevice::UnknownError
                                       && request.kind == Register_Request::Kind::File_Read;
        if (error != QModbusDevice::NoError && !file_read_flagged)
            return malformed();
    }
    if (verdict.outcome == Outcome::Lost)
        return malformed();
    return verdict;
}

QByteArray Modbus_Tcp_Judge::pdu_of(const QModbusResponse &response)
{
    // An Invalid function code with no data means Qt holds no response; the empty result makes
    // judge() return Malformed.
    if (response.functionCode() == QModbusPdu::Invalid && response.data().isEmpty())
        return {};
    // Example: an exception reply to function 3 starts with 0x83, and a normal one with 0x03.
    QByteArray pdu(1, char(quint8(response.functionCode()) | (response.isException() ? 0x80 : 0)));
    pdu.append(response.data());
    return pdu;
}
