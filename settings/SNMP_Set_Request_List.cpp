#include "settings/SNMP_Set_Request_List.h"

#include <cmath>

void SNMP_Set_Request_List::put(const QString &object, const QString &line)
{
    const QString key = prefix + object;
    bool replaced = false;
    for (QString &command : commands) {
        if (command.contains(key, Qt::CaseSensitive)) {
            command = line;
            replaced = true;
        }
    }
    if (!replaced)
        commands.append(line);
}

void SNMP_Set_Request_List::add_snmp_set_request(const QString &object, const QString &value)
{
    put(object, prefix + object + QStringLiteral(" i ") + value);
}

void SNMP_Set_Request_List::add_string_request(const QString &object, const QString &text)
{
    put(object, prefix + object + QStringLiteral(" s \"") + text + QLatin1Char('"'));
}

void SNMP_Set_Request_List::add_hex_request(const QString &object, const QByteArray &bytes)
{
    const QString value = bytes.isEmpty()
        ? QStringLiteral(" x 0x")
        : QStringLiteral(" x \"") + QString::fromLatin1(bytes.toHex()) + QLatin1Char('"');
    put(object, prefix + object + value);
}

long SNMP_Set_Request_List::scaled(double value, int scale)
{
    return std::lround(value * scale);
}
