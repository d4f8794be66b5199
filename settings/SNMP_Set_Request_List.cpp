/*
 * Builds the snmpset requests of one settings apply. Each add method picks the value type and
 * formats the value, and put keeps one request per object, replacing an earlier request in its
 * queue slot so the order of first queueing stays.
 */
#include "settings/SNMP_Set_Request_List.h"

#include "link/Controller_Text.h"

#include <cmath>

QStringList SNMP_Set_Request::arguments() const
{
    // The module prefix is added only here, so stored objects and texts stay unprefixed.
    return {SNMP_Set_Request_List::module() + object, QString(type), value};
}

QString SNMP_Set_Request::text() const
{
    return object + QLatin1Char(' ') + type + QLatin1Char(' ') + value;
}

QStringList SNMP_Set_Request_List::texts() const
{
    QStringList out;
    for (const SNMP_Set_Request &r : queued)
        out << r.text();
    return out;
}

void SNMP_Set_Request_List::put(const SNMP_Set_Request &request)
{
    // Replacing in place keeps every index in positions valid.
    const auto at = positions.constFind(request.object);
    if (at != positions.constEnd()) {
        queued[at.value()] = request;
        return;
    }
    positions.insert(request.object, queued.size());
    queued.append(request);
}

void SNMP_Set_Request_List::add_snmp_set_request(const QString &object, const QString &value)
{
    put({object, QLatin1Char('i'), value});
}

void SNMP_Set_Request_List::add_string_request(const QString &object, const QString &text)
{
    // A single character outside 0x20–0x7E, such as a tab, sends the whole text as hex.
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E) {
            add_hex_request(object, Controller_Text::bytes(text));
            return;
        }
    }
    put({object, QLatin1Char('s'), text});
}

void SNMP_Set_Request_List::add_hex_request(const QString &object, const QByteArray &bytes)
{
    // Empty bytes still give one non-empty argument.
    put({object, QLatin1Char('x'),
         bytes.isEmpty() ? QStringLiteral("0x") : QString::fromLatin1(bytes.toHex())});
}

long SNMP_Set_Request_List::scaled(double value, int scale)
{
    // For example, 1.25 with scale 10 gives 12.5, which rounds to 13; -1.25 gives -13.
    return std::lround(value * scale);
}
