#pragma once

#include <QString>

class QProcess;

// Debian's snmpd as a child of the simulator: private configuration and state folder, its log
// in that folder, ended with the simulator (and by the kernel if the simulator dies).
class Snmpd_Process
{
public:
    // dir: the private folder (0700) that holds snmpd.conf, its log and its persistent state
    Snmpd_Process(const QString &program, const QString &dir);
    ~Snmpd_Process();
    Snmpd_Process(const Snmpd_Process &) = delete;
    Snmpd_Process &operator=(const Snmpd_Process &) = delete;

    // writes the configuration, starts snmpd and waits until it serves (at most 10 s); on
    // failure *port_in_use tells whether it could not bind its port
    bool start(const QString &config, QString *error, bool *port_in_use);
    void stop();
    bool running() const;

private:
    QString program;
    QString dir;
    QProcess *process = nullptr;
};
