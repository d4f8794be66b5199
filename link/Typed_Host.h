#pragma once

#include <QString>

// The host an address field names when its text is read as a user types a web address
// (QUrl::fromUserInput): a scheme, a user, a port or a path around the host are dropped
// ("http://10.0.0.1/" and "10.0.0.1:1502" name 10.0.0.1). The host must stand in the text as
// typed (letter case aside), where a host stands: a reading that makes up another host ("010.0.0.1"
// read as 8.0.0.1, "192.168.010.051" as 192.168.8.41, "127.1" as 127.0.0.1) names none, so a
// connection goes where the user wrote or nowhere. Both the Modbus TCP and the SNMP page take
// their address through it.
class Typed_Host
{
public:
    // the host, as the reading gives it; empty when the text names none as typed
    static QString of(const QString &typed);
};
