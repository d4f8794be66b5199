#pragma once

#include <QString>

// What the SNMP connection page holds for one agent: where it is and how to get in. The tool
// command lines are built from it afresh for every run; the secrets in it never reach a command
// line or the debug stream.
struct Snmp_Connection_Settings
{
    enum class Version { V2c, V3 };
    // the two protocol combos by index: 0 none, then MD5 / SHA and DES / AES
    enum Auth_Protocol { no_auth = 0, md5 = 1, sha = 2 };
    enum Privacy_Protocol { no_privacy = 0, des = 1, aes = 2 };

    Version version = Version::V3;
    QString host;             // as typed: an IP address or a host name
    QString port;             // as typed: decimal
    QString user_name;        // SNMPv3
    int auth_protocol = no_auth;
    int privacy_protocol = no_privacy;
    QString auth_password;    // SNMPv3
    QString privacy_password; // SNMPv3
    QString read_community;   // SNMPv2c reads
    QString write_community;  // SNMPv2c writes

    // the tools' wait for one answer, and their retries (-1: the tools' own default, 5)
    int timeout_seconds = 5;
    int retries = -1;
};
