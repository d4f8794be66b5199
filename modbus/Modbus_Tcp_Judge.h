#pragma once

#include "link/Register_Request.h"
#include "link/Register_Verdict.h"

#include <QByteArray>
#include <QModbusDevice>

class QModbusResponse;

// Whether a reply of Qt's Modbus TCP client answers its request. Qt's finish state comes first:
// a time-out, an aborted reply, a connection, read, write or configuration error is no answer
// (Lost). An answer's PDU then goes through Modbus_Pdu_Judge, with what Qt said of it: an
// exception reply (ProtocolError) is at best a refusal, never data; a reply Qt could not take
// apart (UnknownError) is malformed, except for Read File Record, whose every reply Qt reports so
// (Qt 5.15) and whose PDU is therefore judged alone.
class Modbus_Tcp_Judge
{
public:
    static Register_Verdict judge(const Register_Request &request, QModbusDevice::Error error,
                                  const QByteArray &pdu);
    // a reply's PDU as it came: the function code with its exception bit, then the data
    static QByteArray pdu_of(const QModbusResponse &response);
};
