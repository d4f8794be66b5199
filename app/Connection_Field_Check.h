#pragma once

#include <QString>

// Checks of the connection page's address and port fields before a connection starts: the
// address goes to the Modbus client and, as one argument, to the net-snmp tools.
class Connection_Field_Check
{
public:
    // a host name or an IP address: not empty, no blank or control character, no leading "-"
    static bool address_ok(const QString &address);
    // decimal digits only, 1 to 65535
    static bool port_ok(const QString &port);
};
