/*
 * Makes a per-run folder holding a private snmp.conf and builds the environment entries that point
 * the SNMP tool at it. It also clears the folders that earlier runs of this user left behind. The
 * constructor makes the folder from a QTemporaryDir template of prefix, pid and six placeholder
 * characters, then locks it to the owner and writes the file. remove_dead_runs() finds folders by
 * that same name shape and removes them only when their process is gone.
 */
#include "snmp/Snmp_Private_Conf.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <unistd.h>

const QString Snmp_Private_Conf::system_folder = QStringLiteral("/etc/snmp");

namespace {

const QString prefix = QStringLiteral("krd7-snmp-");

// a process that no longer exists; one of another user counts as running
bool ended(qint64 pid)
{
    // Signal 0 only tests whether the pid exists: ESRCH means it does not, while EPERM (another
    // user's process) leaves it counted as running; pid 0 or below is never treated as ended.
    return pid > 0 && ::kill(pid_t(pid), 0) == -1 && errno == ESRCH;
}

} // namespace

QString Snmp_Private_Conf::runs_folder()
{
    // the runtime folder only where the session has one: Qt would make one in the temporary
    // folder otherwise
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // Both checks are needed: a runtime path that is empty or not an existing folder falls
        // back to the temporary folder.
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
            return runtime;
    }
    return QDir::tempPath();
}

Snmp_Private_Conf::Snmp_Private_Conf(const QByteArray &conf)
    : dir(QDir(runs_folder())
              .filePath(prefix + QString::number(QCoreApplication::applicationPid())
                        + QStringLiteral("-XXXXXX")))
{
    // When the folder could not be made, written stays false and ok() reports it.
    if (!dir.isValid())
        return;
    // the folder is the tool's persistent folder too: nothing of the run outlives it
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile file(QDir(dir.path()).filePath(QStringLiteral("snmp.conf")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    // The file is narrowed to 0600 right after opening, before any line of the conf is written
    // into it.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // The conf counts as written only when every byte went out and the flush succeeded; a short
    // write leaves ok() false.
    written = file.write(conf) == conf.size() && file.flush();
}

QStringList Snmp_Private_Conf::environment() const
{
    return {QStringLiteral("SNMPCONFPATH=") + system_folder + QLatin1Char(':') + dir.path(),
            QStringLiteral("SNMP_PERSISTENT_DIR=") + dir.path()};
}

int Snmp_Private_Conf::remove_dead_runs()
{
    // Anchored at both ends: the pid part is 1 to 10 digits and the last part is the six
    // characters that replace the template's XXXXXX.
    static const QRegularExpression name(QStringLiteral("\\Akrd7-snmp-([0-9]{1,10})-[A-Za-z0-9]{6}\\z"));
    // Both folders are searched because a run started without XDG_RUNTIME_DIR made its folder in
    // the temporary folder.
    QStringList folders{runs_folder()};
    if (!folders.contains(QDir::tempPath()))
        folders << QDir::tempPath();
    int removed = 0;
    for (const QString &folder : folders) {
        const QFileInfoList entries =
            QDir(folder).entryInfoList({prefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoSymLinks
                                                                        | QDir::Hidden);
        for (const QFileInfo &entry : entries) {
            const QRegularExpressionMatch m = name.match(entry.fileName());
            // A folder is skipped unless its name matches, it is not a link, this user owns it and
            // its pid has ended.
            if (!m.hasMatch() || entry.isSymLink() || entry.ownerId() != ::getuid()
                || !ended(m.captured(1).toLongLong()))
                continue;
            // Only a complete removal is counted.
            if (QDir(entry.absoluteFilePath()).removeRecursively())
                ++removed;
        }
    }
    return removed;
}
