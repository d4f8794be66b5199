/*
 * Counts get, getnext and set requests and refused sets, and appends one text line per request to
 * an optional file, flushed after each line. Counting happens before the open check, so the
 * counters work with no log file.
 */
#include "sim/Snmp_Request_Log.h"

#include <QCryptographicHash>

bool Snmp_Request_Log::open(const QString &path, QString *error)
{
    file.setFileName(path);
    // Append mode keeps lines from earlier runs until clear truncates the file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        if (error)
            *error = QStringLiteral("cannot open the SNMP request log %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

void Snmp_Request_Log::write(qint64 received_ms, const QByteArray &request, const QString &object,
                             const QByteArray &type, const QByteArray &value,
                             const QByteArray &answer, bool fault)
{
    if (request == "get")
        ++counts.gets;
    else if (request == "getnext")
        ++counts.getnexts;
    else if (request == "set") {
        ++counts.sets;
        // Any set answer other than DONE counts as refused, "dropped" included.
        if (answer != "DONE")
            ++counts.refused;
    }
    if (!file.isOpen())
        return;
    // Empty type or value fields are written as "-" so every line keeps the same field count: e.g.
    // a get answered with int:5 has "-" as its type.
    QByteArray line = QByteArray::number(received_ms) + ' ' + request + ' ' + object.toUtf8() + ' '
                      + (type.isEmpty() ? QByteArray("-") : type) + ' '
                      + (value.isEmpty() ? QByteArray("-") : value) + ' ' + answer;
    if (fault)
        line += " fault";
    file.write(line + '\n');
    file.flush();
}

void Snmp_Request_Log::clear()
{
    counts = Counters();
    // Truncates in place; the file stays open for later lines.
    if (file.isOpen())
        file.resize(0);
}

QString Snmp_Request_Log::counters_text() const
{
    return QStringLiteral("snmp_gets=%1 snmp_getnexts=%2 snmp_sets=%3 snmp_refused=%4")
        .arg(counts.gets)
        .arg(counts.getnexts)
        .arg(counts.sets)
        .arg(counts.refused);
}

QByteArray Snmp_Request_Log::integer_value(qint64 value)
{
    return "int:" + QByteArray::number(value);
}

QByteArray Snmp_Request_Log::bytes_value(const QByteArray &bytes)
{
    return "hex:" + bytes.toHex();
}

QByteArray Snmp_Request_Log::secret_value(const QByteArray &bytes)
{
    // Secrets are logged by length and SHA-256 digest, so equal values can be recognised without
    // their bytes appearing in the log.
    return "secret:len=" + QByteArray::number(bytes.size()) + ",sha256="
           + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}
