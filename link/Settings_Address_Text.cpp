/*
 * Formats byte arrays as dotted or colon-separated address text and parses such text back. Each
 * part must be plain digits within range, so malformed text is rejected rather than coerced.
 */
#include "link/Settings_Address_Text.h"

#include <QStringList>

namespace {

QString joined(const QByteArray &bytes, int base, int width, QChar separator)
{
    QStringList parts;
    // Each byte is zero-padded to width in the given base; for base 16, arg writes lowercase
    // digits.
    for (const char b : bytes)
        parts << QStringLiteral("%1").arg(uint(quint8(b)), width, base, QLatin1Char('0'));
    return parts.join(separator);
}

bool parse_parts(const QString &text, QChar separator, int parts_wanted, int max_digits, int base,
                 QByteArray *bytes)
{
    const QStringList parts = text.split(separator);
    if (parts.size() != parts_wanted)
        return false;
    QByteArray out;
    for (const QString &part : parts) {
        if (part.isEmpty() || part.size() > max_digits)
            return false;
        for (const QChar c : part) {
            // The character check runs before toUInt, so only plain digits of the base pass,
            // whatever the conversion itself would tolerate.
            const bool digit = base == 10 ? (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                                          : QStringLiteral("0123456789abcdefABCDEF").contains(c);
            if (!digit)
                return false;
        }
        bool ok = false;
        const uint value = part.toUInt(&ok, base);
        if (!ok || value > 255)
            return false;
        out.append(char(value));
    }
    *bytes = out;
    return true;
}

} // namespace

QString Settings_Address_Text::ipv4(const QByteArray &bytes)
{
    return joined(bytes, 10, 3, QLatin1Char('.'));
}

bool Settings_Address_Text::parse_ipv4(const QString &text, QByteArray *bytes)
{
    return parse_parts(text, QLatin1Char('.'), 4, 3, 10, bytes);
}

QString Settings_Address_Text::mac(const QByteArray &bytes)
{
    return joined(bytes, 16, 2, QLatin1Char(':'));
}

bool Settings_Address_Text::parse_mac(const QString &text, QByteArray *bytes)
{
    return parse_parts(text, QLatin1Char(':'), 6, 2, 16, bytes);
}

QString Settings_Address_Text::mac_snmp(const QByteArray &bytes)
{
    return joined(bytes, 10, 3, QLatin1Char(':'));
}
