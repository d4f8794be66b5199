#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// One run of a net-snmp tool: the program and its arguments, each argument passed as it is, the
// lines of the run's private snmp.conf, which carry the community or the SNMPv3 user and
// passphrases so that none of them is on the command line, and what the tool reads on its
// standard input (a secret value to set). Only object may be named in a debug line.
struct Snmp_Tool_Command
{
    QString program;         // "snmpbulkwalk" or "snmpset"; empty: nothing to run
    QStringList arguments;
    QByteArray private_conf; // never logged, never kept beyond the run
    QByteArray standard_input; // never logged, never kept beyond the run
    QString object;          // the MIB object asked for, "psCommon" or "psTime.0"

    bool valid() const { return !program.isEmpty(); }
};
