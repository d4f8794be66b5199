#pragma once

#include <QByteArray>
#include <QDate>
#include <QTime>
#include <QString>

// The value an snmpset run writes: its type letter and its text, which travels as one argument.
struct Snmp_Set_Value
{
    QString type; // "i", "s" or "x"
    QString text;

    // a decimal integer
    static Snmp_Set_Value integer(qint64 value);
    // a text, as it is
    static Snmp_Set_Value string(const QString &value);
    // bytes as two lower-case hex digits each, no separators; "0x" for none
    static Snmp_Set_Value octets(const QByteArray &value);
    // the controller clock: the 14 digits DDMMYYYYhhmmss of the date and time as the editors
    // show them, with no zone shift (day, month, hour, minute, second in two digits, the year
    // without leading zeros)
    static Snmp_Set_Value clock(const QDate &date, const QTime &time);
};
