#include "snmp/Snmp_Private_Conf.h"

#include <QDir>
#include <QFile>

const QString Snmp_Private_Conf::system_folder = QStringLiteral("/etc/snmp");

Snmp_Private_Conf::Snmp_Private_Conf(const QByteArray &conf)
    : dir(QDir(QDir::tempPath()).filePath(QStringLiteral("krd7-snmp-XXXXXX")))
{
    if (!dir.isValid())
        return;
    // the folder is the tool's persistent folder too: nothing of the run outlives it
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile file(QDir(dir.path()).filePath(QStringLiteral("snmp.conf")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    written = file.write(conf) == conf.size() && file.flush();
}

QStringList Snmp_Private_Conf::environment() const
{
    return {QStringLiteral("SNMPCONFPATH=") + system_folder + QLatin1Char(':') + dir.path(),
            QStringLiteral("SNMP_PERSISTENT_DIR=") + dir.path()};
}
