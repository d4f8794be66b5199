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
};
