#pragma once

#include <QByteArray>
#include <QString>

// The texts of the controller's addresses: IPv4 addresses (4 bytes, first octet first) shown and
// sent as "192.168.001.010", the MAC address (6 bytes) shown as "00:1a:2b:3c:4d:5e" and sent over
// SNMP as "000:026:043:060:077:094".
class Settings_Address_Text
{
public:
    // each byte in decimal, three digits, joined with "."
    static QString ipv4(const QByteArray &bytes);
    // four parts of one to three decimal digits, each at most 255; false (bytes untouched) for
    // anything else: a part above 255 never wraps, a missing part never reads as 0
    static bool parse_ipv4(const QString &text, QByteArray *bytes);
    // each byte as two lowercase hexadecimal digits, joined with ":"
    static QString mac(const QByteArray &bytes);
    // six parts of one or two hexadecimal digits
    static bool parse_mac(const QString &text, QByteArray *bytes);
    // the SNMP form of a MAC: each byte in decimal, three digits, joined with ":"
    static QString mac_snmp(const QByteArray &bytes);
};
