#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

// The private snmp.conf of one tool run: a folder only this user can enter (0700), made for the
// run and removed with this object, holding the snmp.conf lines that carry the run's community
// or SNMPv3 user and passphrases. The tool finds it through SNMPCONFPATH in its environment,
// after the system's /etc/snmp so that its lines win; its persistent files go there too.
class Snmp_Private_Conf
{
public:
    explicit Snmp_Private_Conf(const QByteArray &conf);

    // false when the folder or the file could not be made: the run must not start
    bool ok() const { return written; }
    QString folder() const { return dir.path(); }
    // the entries for Process_Worker_Thread::environment
    QStringList environment() const;

    static const QString system_folder; // "/etc/snmp"

private:
    QTemporaryDir dir;
    bool written = false;
};
