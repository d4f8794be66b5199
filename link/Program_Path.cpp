/*
 * Builds the paths of the bundled programs from the running program's folder, never from the
 * working directory.
 */
#include "link/Program_Path.h"

#include <QCoreApplication>
#include <QDir>

QString Program_Path::beside_application(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

QString Program_Path::dravex()
{
    return beside_application(QStringLiteral("dravex"));
}
