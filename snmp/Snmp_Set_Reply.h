#pragma once

#include <QByteArray>
#include <QString>

// How one set run came out, by the tool that ran it. snmpset: exit code 0 with its echo is
// answered, 2 is the agent's error status (a refusal), anything else (a time-out, refused
// credentials, a client error, a kill) is no answer. snmptest always ends with 0: its output
// tells, a response line "errstat 0x0" followed by the echo, another error status a refusal,
// no response line no answer. Pure: runs on any thread.
struct Snmp_Set_Reply
{
    enum class Kind { Echoed, Refused, No_Answer };

    Kind kind = Kind::No_Answer;
    // the echo as snmpset prints it: "MODULE::object.0 = TYPE: value" lines
    QByteArray echo;

    static Snmp_Set_Reply of(const QString &program, int exit_code, const QByteArray &output);
};
