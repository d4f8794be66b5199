#pragma once

#include "link/Register_Request.h"
#include "link/Register_Verdict.h"

#include <QByteArray>

// The one place that decides whether a Modbus reply PDU (function code, then its data) answers a
// request, for every transport that carries PDUs. A read counts only with its function, a byte
// count of two bytes a register asked for and exactly those bytes; a file read with function
// 20, the response data length and, per record asked for, its sub-response length
// (1 + 2 x registers), reference type 6 and the registers; a write with function 16 and the echo
// of its start and count. The function with the exception bit and a non-zero code is a refusal.
class Modbus_Pdu_Judge
{
public:
    static Register_Verdict judge(const Register_Request &request, const QByteArray &pdu);
};
