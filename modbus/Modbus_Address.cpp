/*
 * Validates the host and port typed for a Modbus connection. host_of trims the text, rejects any
 * whitespace, control or format character left inside it, passes the rest through Typed_Host::of
 * and keeps the result only if is_host accepts it as a dotted IPv4 address or a host name. port_of
 * accepts 1 to 65535. from_text fills the address only when both parts pass; otherwise it returns
 * a default-constructed address.
 */
#include "modbus/Modbus_Address.h"

#include "link/Typed_Host.h"

#include <QStringList>

namespace {

// The longest accepted host name and the longest accepted label, in characters.
constexpr int max_name = 253;
constexpr int max_label = 63;

bool is_digit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool is_letter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
           || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool all_digits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!is_digit(c))
            return false;
    return true;
}

// a label the resolver reads as a number: decimal, octal or 0x hex
bool is_number(const QString &label)
{
    if (all_digits(label))
        return true;
    // Hex needs a "0x" or "0X" prefix followed only by hex digits; "0x" alone also counts as a
    // number.
    if (label.size() < 2 || label.at(0) != QLatin1Char('0')
        || (label.at(1) != QLatin1Char('x') && label.at(1) != QLatin1Char('X')))
        return false;
    for (int i = 2; i < label.size(); ++i) {
        const QChar c = label.at(i);
        if (!is_digit(c) && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            return false;
    }
    return true;
}

// four decimal parts 0 to 255, without leading zeros (which the resolver reads as octal)
bool is_ipv4(const QStringList &labels)
{
    if (labels.size() != 4)
        return false;
    for (const QString &part : labels) {
        if (!all_digits(part) || part.size() > 3 || (part.size() > 1 && part.at(0) == QLatin1Char('0'))
            || part.toInt() > 255)
            return false;
    }
    return true;
}

bool is_label(const QString &label)
{
    if (label.isEmpty() || label.size() > max_label || label.startsWith(QLatin1Char('-'))
        || label.endsWith(QLatin1Char('-')))
        return false;
    for (QChar c : label)
        if (!is_letter(c) && !is_digit(c) && c != QLatin1Char('-'))
            return false;
    return true;
}

} // namespace

bool Modbus_Address::is_host(const QString &text)
{
    if (text.isEmpty() || text.size() > max_name)
        return false;
    const QStringList labels = text.split(QLatin1Char('.'));
    if (is_ipv4(labels))
        return true;
    bool numbers_only = true;
    for (const QString &label : labels) {
        if (!is_label(label))
            return false;
        numbers_only = numbers_only && is_number(label);
    }
    // "127.1", "2130706433", "0x7f000001" and the like are addresses to the resolver; the last
    // label of a name is never a number
    return !numbers_only && !is_number(labels.last());
}

QString Modbus_Address::host_of(const QString &text)
{
    const QString typed = text.trimmed();
    for (const QChar c : typed) {
        if (c.isSpace() || c.category() == QChar::Other_Control
            || c.category() == QChar::Other_Format)
            return QString();
    }
    if (typed.isEmpty())
        return QString();
    const QString host = Typed_Host::of(typed);
    return is_host(host) ? host : QString();
}

quint16 Modbus_Address::port_of(const QString &text)
{
    // More than five digits are rejected before conversion, so no overflow can occur; "0" and
    // "65536" give 0, "08080" gives 8080.
    if (!all_digits(text) || text.size() > 5)
        return 0;
    const int port = text.toInt();
    return port >= 1 && port <= 65535 ? quint16(port) : 0;
}

Modbus_Address Modbus_Address::from_text(const QString &host_text, const QString &port_text)
{
    Modbus_Address address;
    const QString host = host_of(host_text);
    const quint16 port = port_of(port_text.trimmed());
    if (!host.isEmpty() && port != 0) {
        address.host = host;
        address.port = port;
    }
    return address;
}
