#pragma once

#include <QByteArray>
#include <QString>

// What a request PDU asks for, as the fault switches and the request log see it:
// the start register (functions 3, 4, 16), or the file and record of the first
// sub-request (function 20) with the number of sub-requests as count.
struct Request_Info
{
    int function = -1;
    int address = -1;   // start register, or file number; -1 when the request is too short
    int record = -1;    // function 20 only
    int count = 0;      // registers, or sub-requests

    static Request_Info of(const QByteArray &pdu);
    // "0x5000", "2/15" or "-"
    QString where() const;
};
