#pragma once

#include "snmp/Snmp_Connection_Settings.h"
#include "snmp/Snmp_Set_Value.h"
#include "snmp/Snmp_Tool_Command.h"

#include <QString>

// The command lines of the net-snmp tools: snmpbulkwalk for every read, snmpset for every write,
// SNMPv2c or SNMPv3, as a program and an argument list. Objects are named by module and name
// ("ZELMOR-KRD7::psTime"), never by number; the module is looked up in the MIB folder given.
//
// The agent address is checked before anything is built: a command for an address or port that
// is not acceptable, or for a secret that cannot be carried, is not valid and never runs. The
// community, the SNMPv3 user and its passphrases go into the run's private snmp.conf, quoted,
// so that no value typed on the connection page can become an option or swallow the address.
class Snmp_Command_Line
{
public:
    static const QString module; // "ZELMOR-KRD7"

    enum class Problem { None, Host, Port, Secret };
    // a walk with "-O x" prints octet strings as hexadecimal, a plain walk as text
    enum class Walk_Form { Hex, Plain };

    // "host:port" as the tools take it ("udp6:[address]:port" for an IPv6 address); empty
    // when the host or the port is not acceptable. The host may be typed as an address, a
    // host name or a URL (only its host counts); the port must be 1 to 65535 in decimal.
    static QString agent_address(const QString &host, const QString &port,
                                 Problem *problem = nullptr);
    // the first problem of these settings for a read (or a write: the write community)
    static Problem check(const Snmp_Connection_Settings &access, bool write = false);

    // "noAuthNoPriv", "authNoPriv" or "authPriv" by the two protocol indexes
    static QString security_level(const Snmp_Connection_Settings &access);

    // reads: the version's form of snmpbulkwalk for the object
    static Snmp_Tool_Command walk(const Snmp_Connection_Settings &access, const QString &mib_folder,
                                  const QString &object, Walk_Form form = Walk_Form::Hex);
    static Snmp_Tool_Command snmp_walk_command_v3(const Snmp_Connection_Settings &access,
                                                  const QString &mib_folder, const QString &object,
                                                  Walk_Form form = Walk_Form::Hex);
    static Snmp_Tool_Command snmp_walk_command_v2c(const Snmp_Connection_Settings &access,
                                                   const QString &mib_folder, const QString &object,
                                                   Walk_Form form = Walk_Form::Hex);

    // writes: snmpset of one object instance ("psTime.0") with its value; the version's form
    static Snmp_Tool_Command snmp_set_command(const Snmp_Connection_Settings &access,
                                              const QString &mib_folder, const QString &object,
                                              const Snmp_Set_Value &value);
    static Snmp_Tool_Command snmp_set_command_v2c(const Snmp_Connection_Settings &access,
                                                  const QString &mib_folder, const QString &object,
                                                  const Snmp_Set_Value &value);

    // a set whose value must be on no command line (a password, a community): snmptest, with
    // the object, the value's bytes and the set request on its standard input, the tool's
    // options as snmpset's. Not valid for no bytes or more than input_limit of them.
    static Snmp_Tool_Command snmp_set_on_input(const Snmp_Connection_Settings &access,
                                               const QString &mib_folder, const QString &object,
                                               const QByteArray &bytes);
    // the longest value snmptest takes whole on one input line
    static constexpr int input_limit = 48;
    // the settings whose values are secrets: the passwords and the communities
    static bool secret_object(const QString &object);

    // a value as one snmp.conf token: in double quotes, backslash and quote escaped
    static QByteArray conf_token(const QString &value);
    // a secret the private snmp.conf can carry: no control character (a line break would end
    // its line)
    static bool secret_ok(const QString &value);
};
