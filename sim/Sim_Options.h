#pragma once

#include <QStringList>

// The command line of krd7-sim.
class Sim_Options
{
public:
    // false: bad command line (the message says why); *help: --help was asked for
    bool parse(const QStringList &arguments, QString *error, bool *help);
    static QString usage();

    QString scenario;
    QString usb_path;        // empty: chosen in a private temporary folder
    QString control_path;    // empty: likewise
    QString tcp_address = QStringLiteral("127.0.0.1");
    quint16 tcp_port = 0;    // 0: the system picks
    QString log_path;        // empty: no request log
    QStringList faults;
    bool exit_with_parent = false;
    // the SNMP agent (snmpd with our pass_persist handler); off unless --snmp is given
    bool snmp = false;
    quint16 snmp_port = 0;                  // 0: a free one, printed in the ready line
    QString snmp_read_community;            // empty: the scenario's
    QString snmp_write_community;
    QStringList snmp_users;                 // given: they replace the scenario's users
    QString snmpd_program;                  // empty: snmpd from the system
    QString snmp_log_path;                  // empty: no SNMP request log
};
