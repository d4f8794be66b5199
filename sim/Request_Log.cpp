/*
 * Appends request lines to an optional text file. Until open succeeds, write and clear do nothing.
 */
#include "sim/Request_Log.h"

bool Request_Log::open(const QString &path, QString *error)
{
    file.setFileName(path);
    // An existing log is kept and new lines go after it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        if (error)
            *error = QStringLiteral("cannot open the request log %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

void Request_Log::write(const Sim_Log_Entry &entry, bool answered)
{
    if (!file.isOpen())
        return;
    file.write(entry.line(answered).toUtf8() + '\n');
    // Each line is flushed at once, so a reader of the file sees it without waiting for the log to
    // close.
    file.flush();
}

void Request_Log::clear()
{
    // Truncating to zero empties the file. The file stays open for new lines.
    if (file.isOpen())
        file.resize(0);
}
