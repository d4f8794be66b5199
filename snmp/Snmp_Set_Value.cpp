/*
 * Builds the type letter and argument text of one snmpset value: a decimal integer, text as given,
 * hex bytes or the controller clock.
 */
#include "snmp/Snmp_Set_Value.h"

Snmp_Set_Value Snmp_Set_Value::integer(qint64 value)
{
    return {QStringLiteral("i"), QString::number(value)};
}

Snmp_Set_Value Snmp_Set_Value::string(const QString &value)
{
    return {QStringLiteral("s"), value};
}

Snmp_Set_Value Snmp_Set_Value::octets(const QByteArray &value)
{
    // No bytes give the bare "0x"; otherwise each byte becomes two lower-case hex digits, so bytes
    // 0A FF give "0aff".
    return {QStringLiteral("x"),
            value.isEmpty() ? QStringLiteral("0x") : QString::fromLatin1(value.toHex())};
}

Snmp_Set_Value Snmp_Set_Value::clock(const QDate &date, const QTime &time)
{
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return {QStringLiteral("s"), two(date.day()) + two(date.month()) + QString::number(date.year())
                                     + two(time.hour()) + two(time.minute()) + two(time.second())};
}
