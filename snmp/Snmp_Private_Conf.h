#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

// The private snmp.conf of one tool run: a folder only this user can enter (0700), made for the
// run and removed with this object, holding the snmp.conf lines that carry the run's community
// or SNMPv3 user and passphrases. The tool finds it through SNMPCONFPATH in its environment,
// after the system's /etc/snmp so that its lines win; its persistent files go there too.
//
// The folders live in the user's runtime folder (XDG_RUNTIME_DIR, in memory), or in the temporary
// folder where there is none, and are named after the process that made them
// ("krd7-snmp-<pid>-XXXXXX"): those of a run that was killed or crashed are found by
// remove_dead_runs() at the next start and removed.
class Snmp_Private_Conf
{
public:
    explicit Snmp_Private_Conf(const QByteArray &conf);

    // false when the folder or the file could not be made: the run must not start
    bool ok() const { return written; }
    QString folder() const { return dir.path(); }
    // the entries for Process_Worker_Thread::environment
    QStringList environment() const;

    // where the run folders are made
    static QString runs_folder();
    // removes the run folders of this user whose process has ended; how many were removed
    static int remove_dead_runs();

    static const QString system_folder; // "/etc/snmp"

private:
    QTemporaryDir dir;
    bool written = false;
};
