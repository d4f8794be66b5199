#pragma once

#include <QByteArray>
#include <QMetaType>

// How one tool run ended. Only an answered run counts: the tool ended by itself with exit code
// 0 and printed something. A time-out, a refused community or password, an error status, a
// crash, a kill or a tool that could not start is no answer, whatever it printed before.
struct Snmp_Tool_Reply
{
    bool answered = false;
    QByteArray output; // the whole standard output
    int exit_code = -1;
};

Q_DECLARE_METATYPE(Snmp_Tool_Reply)
