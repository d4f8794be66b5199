#pragma once

#include <QString>

// Where a controller's Modbus TCP server listens, from the two texts of the connection page: an
// IPv4 address in dotted decimal or a host name (letters, digits and hyphens in dot-separated
// labels), and a port 1 to 65535 in decimal. Blanks around a text are ignored; anything else
// (a scheme, a path, a port in the address, blanks inside, a number the resolver would read as an
// address in another notation) makes the address invalid, and the link then tries no connection.
struct Modbus_Address
{
    QString host;      // empty: invalid
    quint16 port = 0;  // 0: invalid

    bool valid() const { return !host.isEmpty() && port != 0; }

    // invalid as a whole when either text is
    static Modbus_Address from_text(const QString &host_text, const QString &port_text);
    // the text, exactly, is an IPv4 address or a host name
    static bool is_host(const QString &text);
    // the port the text names, exactly; 0 when it names none
    static quint16 port_of(const QString &text);
};
