#pragma once

#include <QString>

// Where a controller's Modbus TCP server listens, from the two texts of the connection page.
// The address text is read as a user types a web address (QUrl::fromUserInput) and only its
// host counts: a scheme, a user, a port or a path around it are dropped ("http://10.0.0.1" and
// "10.0.0.1:1502" name 10.0.0.1); the port always comes from its own text, 1 to 65535 in
// decimal. The host must be an IPv4 address in dotted decimal or a host name (letters, digits
// and hyphens in dot-separated labels) as typed: blanks inside, no host at all, or a host the
// reading changed (a number in another notation, "010.0.0.1" read as 8.0.0.1) make the address
// invalid, and the link then tries no connection. Blanks around a text are ignored.
struct Modbus_Address
{
    QString host;      // empty: invalid
    quint16 port = 0;  // 0: invalid

    bool valid() const { return !host.isEmpty() && port != 0; }

    // invalid as a whole when either text is
    static Modbus_Address from_text(const QString &host_text, const QString &port_text);
    // the host the address text names; empty when it names none that is acceptable
    static QString host_of(const QString &text);
    static bool names_host(const QString &text) { return !host_of(text).isEmpty(); }
    // the text, exactly, is an IPv4 address or a host name
    static bool is_host(const QString &text);
    // the port the text names, exactly; 0 when it names none
    static quint16 port_of(const QString &text);
};
