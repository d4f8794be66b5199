/*
 * Reads the parts of one parsed tool line: instance numbers by position, numbers from the first
 * word or from the whole value narrowed to 16 or 32 bits by two shared range checks, and octet
 * strings undone by their printed type.
 */
#include "snmp/Snmp_Line.h"

#include "link/Controller_Text.h"
#include "snmp/Snmp_Output.h"

#include <limits>

int Snmp_Line::index(int k) const
{
    // Skips k dots, then reads up to the next dot: index(1) of "2.7" passes the dot at 1 and
    // parses "7"; an empty instance, too few dots or a negative or non-numeric piece give -1.
    int from = 0;
    for (int i = 0; i < k; ++i) {
        from = instance.indexOf(QLatin1Char('.'), from);
        if (from < 0)
            return -1;
        ++from;
    }
    int to = instance.indexOf(QLatin1Char('.'), from);
    bool ok = false;
    const int n = instance.midRef(from, to < 0 ? -1 : to - from).toInt(&ok);
    return ok && n >= 0 ? n : -1;
}

QByteArray Snmp_Line::first_word() const
{
    const int blank = value.indexOf(' ');
    return blank < 0 ? value : value.left(blank);
}

bool Snmp_Line::number(qint64 *out) const
{
    if (missing())
        return false;
    bool ok = false;
    const qint64 n = first_word().toLongLong(&ok, 10);
    if (ok && out)
        *out = n;
    return ok;
}

bool Snmp_Line::whole_number(qint64 *out) const
{
    if (missing())
        return false;
    bool ok = false;
    const qint64 n = value.toLongLong(&ok, 10);
    if (ok && out)
        *out = n;
    return ok;
}

namespace {

// Shared by the first-word and whole-value readers: -1 becomes 0xFFFF, while 70000 is out of range
// and gives 0 with ok false.
quint16 to16(bool read, qint64 n, bool *ok)
{
    const bool in_range = read && n >= -32768 && n <= 65535;
    if (ok)
        *ok = in_range;
    return in_range ? quint16(n & 0xFFFF) : 0;
}

quint32 to32(bool read, qint64 n, bool *ok)
{
    const bool in_range = read && n >= std::numeric_limits<qint32>::min()
                          && n <= qint64(std::numeric_limits<quint32>::max());
    if (ok)
        *ok = in_range;
    return in_range ? quint32(n & 0xFFFFFFFF) : 0;
}

} // namespace

quint16 Snmp_Line::word16(bool *ok) const
{
    qint64 n = 0;
    const bool read = number(&n);
    return to16(read, n, ok);
}

quint32 Snmp_Line::word32(bool *ok) const
{
    qint64 n = 0;
    const bool read = number(&n);
    return to32(read, n, ok);
}

quint16 Snmp_Line::whole16(bool *ok) const
{
    qint64 n = 0;
    const bool read = whole_number(&n);
    return to16(read, n, ok);
}

quint32 Snmp_Line::whole32(bool *ok) const
{
    qint64 n = 0;
    const bool read = whole_number(&n);
    return to32(read, n, ok);
}

QByteArray Snmp_Line::octets() const
{
    if (missing())
        return QByteArray();
    // The printed type picks the decoding; a value with no type, as when no "TYPE: " was printed,
    // passes unchanged.
    if (type == "Hex-STRING")
        return Snmp_Output::hex_string_to_bytes(QString::fromLatin1(value));
    if (type == "STRING")
        return Snmp_Output::unquote(value);
    return value;
}

QString Snmp_Line::text() const
{
    return Controller_Text::decode(octets());
}
