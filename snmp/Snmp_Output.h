#pragma once

#include "snmp/Snmp_Line.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

// The standard output of snmpbulkwalk or snmpset taken apart into values. Lines end in "\n" (a
// trailing "\r" is dropped); a Hex-STRING longer than a line goes on in lines without " = ",
// a STRING with a line break in lines up to its closing quote; both are joined back to their
// value. Lines that are neither a value nor the rest of one are skipped. The output ends where
// it ends, whatever its last line names; an output that stops inside a line marks its last
// value cut.
class Snmp_Output
{
public:
    static QVector<Snmp_Line> parse(const QByteArray &output);
    // the outputs of several walks, one after the other
    static QVector<Snmp_Line> parse_all(const QVector<QByteArray> &outputs);

    // the exception texts of objects the agent does not have
    static const QByteArray no_such_object;
    static const QByteArray no_such_instance;
    static const QByteArray end_of_view;

    // the bytes a hexadecimal text spells, blanks ignored; a single last digit is one byte.
    // Not hexadecimal: empty, with one warning line.
    static QByteArray hex_string_to_bytes(QString text);
    // "DD.MM.YYYY hh:mm:ss" of a text DDMMYYYYhhmmss, piece by piece as the text allows
    static QString snmp_date_string(const QString &text);
    // a controller date, 14 digits DDMMYYYYhhmmss up to the first zero byte, as a UTC moment;
    // false for anything else
    static bool controller_moment(QByteArray octets, QDateTime *moment);
    // a STRING value without its double quotes, its backslash escapes undone
    static QByteArray unquote(const QByteArray &value);
};
