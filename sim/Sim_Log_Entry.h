#pragma once

#include "sim/Request_Info.h"
#include "sim/Sim_Link.h"

#include <QString>

// One line of the request log:
//   <ms> <link> <function> <where> <count> <yes|no> [<note>...]
// ms: CLOCK_MONOTONIC milliseconds when the request arrived; where: "0x5000" (start
// register), "2/15" (file/record of a Read File Record) or "-"; count: registers or
// sub-requests; yes/no: whether an answer went out; notes: "exception:<code>",
// "fault:<action>", "bad_frame", "wrong_unit:<id>", "dropped".
struct Sim_Log_Entry
{
    qint64 received_ms = 0;
    Sim_Link link = Sim_Link::usb;
    Request_Info info;
    QString note;

    QString line(bool answered) const
    {
        QString text = QStringLiteral("%1 %2 %3 %4 %5 %6")
                           .arg(received_ms)
                           .arg(sim_link_name(link))
                           .arg(info.function < 0 ? QStringLiteral("-")
                                                  : QString::number(info.function))
                           .arg(info.where())
                           .arg(info.count)
                           .arg(answered ? QStringLiteral("yes") : QStringLiteral("no"));
        if (!note.isEmpty())
            text += QLatin1Char(' ') + note;
        return text;
    }
};
