/*
 * Validates address and port text character by character before any connection uses it.
 */
#include "app/Connection_Field_Check.h"

bool Connection_Field_Check::address_ok(const QString &address)
{
    if (address.isEmpty() || address.startsWith(QLatin1Char('-')))
        return false;
    for (const QChar c : address) {
        if (c.isSpace() || c.category() == QChar::Other_Control
            || c.category() == QChar::Other_Format)
            return false;
    }
    return true;
}

bool Connection_Field_Check::port_ok(const QString &port)
{
    // At most five digits keeps value below 100000, so it cannot overflow; leading zeros pass, as
    // "00080" gives 80, while "65536" and "0" are refused.
    if (port.isEmpty() || port.size() > 5)
        return false;
    int value = 0;
    for (const QChar c : port) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        value = value * 10 + (c.unicode() - '0');
    }
    return value >= 1 && value <= 65535;
}
