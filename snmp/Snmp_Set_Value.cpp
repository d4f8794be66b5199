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
    return {QStringLiteral("x"),
            value.isEmpty() ? QStringLiteral("0x") : QString::fromLatin1(value.toHex())};
}

Snmp_Set_Value Snmp_Set_Value::clock(const QDateTime &moment)
{
    return {QStringLiteral("s"), moment.toUTC().toString(QStringLiteral("ddMMyyyyhhmmss"))};
}
