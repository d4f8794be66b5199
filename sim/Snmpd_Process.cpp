/*
 * Runs snmpd as a child process whose configuration, log, output and persistent state all live in
 * one private folder. start writes the configuration text to snmpd.conf and removes the old log.
 * It points snmpd's environment at that folder, launches it in the foreground, then polls the log
 * until the version banner appears, snmpd exits, or 60 s pass. stop ends and deletes the QProcess;
 * start and the destructor both call it first, so each object has at most one snmpd at a time.
 */
#include "sim/Snmpd_Process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

namespace {

// snmpd ends when the simulator ends, even when the simulator is killed
class Child_Process : public QProcess
{
protected:
    // Runs in the forked child before exec, so the kernel sends snmpd SIGTERM when its parent
    // exits.
    void setupChildProcess() override { ::prctl(PR_SET_PDEATHSIG, SIGTERM); }
};

QByteArray read_file(const QString &path)
{
    QFile f(path);
    // An empty result also covers a log snmpd has not created yet; the polling loop then simply
    // tries again.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

Snmpd_Process::Snmpd_Process(const QString &snmpd_program, const QString &folder)
    : program(snmpd_program), dir(folder)
{
}

Snmpd_Process::~Snmpd_Process()
{
    stop();
}

bool Snmpd_Process::running() const
{
    // False both before the first start and after the process has ended.
    return process && process->state() != QProcess::NotRunning;
}

bool Snmpd_Process::start(const QString &config, QString *error, bool *port_in_use)
{
    *port_in_use = false;
    // The old snmpd must be gone before its configuration is rewritten and before the new one
    // binds the same port.
    stop();
    const QString conf_path = dir + QStringLiteral("/snmpd.conf");
    const QString log_path = dir + QStringLiteral("/snmpd.log");
    QFile conf(conf_path);
    if (!conf.open(QIODevice::WriteOnly | QIODevice::Truncate) || conf.write(config.toUtf8()) < 0) {
        *error = QStringLiteral("cannot write %1").arg(conf_path);
        return false;
    }
    conf.close();
    // Owner-only read and write, since the configuration text can carry the communities and the
    // user credentials.
    conf.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Without this, a banner left by an earlier run would make the readiness check below succeed
    // at once.
    QFile::remove(log_path);
    QDir().mkpath(dir + QStringLiteral("/persist"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SNMPCONFPATH"), dir);
    env.insert(QStringLiteral("SNMP_PERSISTENT_DIR"), dir + QStringLiteral("/persist"));
    // the agent needs no MIB files: keep it from loading the system's
    env.insert(QStringLiteral("MIBS"), QString());
    env.insert(QStringLiteral("MIBDIRS"), dir + QStringLiteral("/no-mibs"));
    process = new Child_Process;
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardOutputFile(dir + QStringLiteral("/snmpd.out"));
    // -f keeps snmpd in the foreground so the QProcess is snmpd itself; -C -c reads only this
    // configuration; -Lf sends its log to log_path; -I -smux leaves out the smux module.
    process->start(program, {QStringLiteral("-f"), QStringLiteral("-C"), QStringLiteral("-c"), conf_path,
                             QStringLiteral("-Lf"), log_path, QStringLiteral("-I"), QStringLiteral("-smux")});
    if (!process->waitForStarted(5000)) {
        *error = QStringLiteral("cannot start %1: %2").arg(program, process->errorString());
        stop();
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    // Each pass rereads the whole log; waitForFinished(20) both paces the loop and notices an
    // exit.
    while (timer.elapsed() < 60000) {
        const QByteArray log = read_file(log_path);
        if (log.contains("NET-SNMP version"))
            return true;
        // The error keeps the last two lines of the trimmed log: for "a\nb\nc", section('\n', -2)
        // gives "b\nc".
        if (process->state() == QProcess::NotRunning || process->waitForFinished(20)) {
            *port_in_use = log.contains("Error opening specified endpoint");
            *error = QStringLiteral("snmpd ended: %1").arg(QString::fromUtf8(log.trimmed()).section(QLatin1Char('\n'), -2));
            stop();
            return false;
        }
    }
    *error = QStringLiteral("snmpd did not start serving within 60 s");
    stop();
    return false;
}

// Sends SIGTERM and allows 5 s, then SIGKILL with 2 s more; calling it with no process does
// nothing.
void Snmpd_Process::stop()
{
    if (!process)
        return;

    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished(2000);
        }
    }
    delete process;
    process = nullptr;
}
