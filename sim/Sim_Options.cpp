/*
 * Turns krd7-sim's argument list into the option fields and supplies its usage text. parse reads
 * each argument once and fills the scenario, paths, ports and SNMP access. A single-valued option
 * given twice keeps its last value, while --fault and --snmp-user collect every occurrence as
 * text. Fault rules and v3 users are parsed only so that bad ones are refused early. After the
 * loop it requires a scenario and checks that no file path contains a blank.
 */
#include "sim/Sim_Options.h"

#include "sim/Fault_Rule.h"
#include "sim/Snmp_Access.h"

QString Sim_Options::usage()
{
    return QStringLiteral(
        "usage: krd7-sim --scenario <file> [--usb <socket path>] [--tcp <port>]\n"
        "                [--tcp-address <address>] [--control <socket path>] [--log <file>]\n"
        "                [--fault \"<link> <function> <address> <action> [<times>]\"]...\n"
        "                [--exit-with-parent] [--snmp <port>] [--snmp-read-community <c>]\n"
        "                [--snmp-write-community <c>] [--snmp-user \"<name> [<MD5|SHA> <pass>\n"
        "                [<DES|AES> <pass>]]\"]... [--snmp-log <file>] [--snmpd <program>]\n"
        "Serves one simulated KRD-7 controller over a USB frame socket (SOCK_SEQPACKET),\n"
        "Modbus TCP and, with --snmp, SNMP (snmpd on 127.0.0.1 with our pass_persist handler).\n"
        "Port 0 and omitted socket paths are chosen freely. When ready it prints\n"
        "  krd7-sim ready usb=<path> tcp=<port> control=<path> [snmp=<port>] [log=<file>]\n");
}

bool Sim_Options::parse(const QStringList &arguments, QString *error, bool *help)
{
    *help = false;
    // Index 0 is the program name, so the walk starts at 1.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        // Takes the argument after the option and moves i past it, so a value is never read as an
        // option; at the end of the list it fails with the option's name in the message.
        auto value = [&](QString *out) {
            if (i + 1 >= arguments.size()) {
                *error = QStringLiteral("%1 needs a value").arg(a);
                return false;
            }
            *out = arguments[++i];
            return true;
        };
        QString v;
        // --help returns at once, so later arguments are not checked and --scenario is not
        // required.
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            *help = true;
            return true;
        } else if (a == QLatin1String("--scenario")) {
            if (!value(&scenario))
                return false;
        } else if (a == QLatin1String("--usb")) {
            if (!value(&usb_path))
                return false;
        } else if (a == QLatin1String("--control")) {
            if (!value(&control_path))
                return false;
        } else if (a == QLatin1String("--tcp-address")) {
            if (!value(&tcp_address))
                return false;
        } else if (a == QLatin1String("--log")) {
            if (!value(&log_path))
                return false;
        } else if (a == QLatin1String("--tcp")) {
            if (!value(&v))
                return false;
            bool ok = false;
            // toUInt fails on a sign or on non-digits, so "-1" is refused; 0 passes and leaves the
            // port to the system, and 65536 fails the range test.
            const uint port = v.toUInt(&ok);
            if (!ok || port > 65535) {
                *error = QStringLiteral("bad port: %1").arg(v);
                return false;
            }
            tcp_port = quint16(port);
        } else if (a == QLatin1String("--fault")) {
            if (!value(&v))
                return false;
            Fault_Rule rule;
            QString message;
            // The rule is parsed only to refuse a bad one now; faults keeps the text as given, not
            // the parsed rule.
            if (!Fault_Rule::parse(v, &rule, &message)) {
                *error = QStringLiteral("bad fault \"%1\": %2").arg(v, message);
                return false;
            }
            faults << v;
        } else if (a == QLatin1String("--exit-with-parent")) {
            exit_with_parent = true;
        } else if (a == QLatin1String("--snmp")) {
            if (!value(&v))
                return false;
            bool ok = false;
            const uint port = v.toUInt(&ok);
            if (!ok || port > 65535) {
                *error = QStringLiteral("bad port: %1").arg(v);
                return false;
            }
            // Giving a port is what turns the agent on; "--snmp 0" turns it on with a free port.
            snmp = true;
            snmp_port = quint16(port);
        } else if (a == QLatin1String("--snmp-read-community")
                   || a == QLatin1String("--snmp-write-community")) {
            if (!value(&v))
                return false;
            // A community must be one nonempty word with no blank and no double quote.
            if (v.isEmpty() || v.contains(QLatin1Char(' ')) || v.contains(QLatin1Char('"'))) {
                *error = QStringLiteral("a community is one word");
                return false;
            }
            (a == QLatin1String("--snmp-read-community") ? snmp_read_community : snmp_write_community) = v;
        } else if (a == QLatin1String("--snmp-user")) {
            if (!value(&v))
                return false;
            // As with --fault, the user text is validated and then kept as given, and each
            // occurrence adds one user.
            Snmp_User user;
            QString message;
            if (!Snmp_User::parse(v, &user, &message)) {
                *error = QStringLiteral("bad --snmp-user: %1").arg(message);
                return false;
            }
            snmp_users << v;
        } else if (a == QLatin1String("--snmp-log")) {
            if (!value(&snmp_log_path))
                return false;
        } else if (a == QLatin1String("--snmpd")) {
            if (!value(&snmpd_program))
                return false;
        } else {
            *error = QStringLiteral("unknown argument: %1").arg(a);
            return false;
        }
    }
    // Checked after the loop, so --scenario may come anywhere on the line.
    if (scenario.isEmpty()) {
        *error = QStringLiteral("--scenario is required");
        return false;
    }
    // Only these four paths are tested, and an empty path has no blank, so it passes.
    for (const QString &p : {usb_path, control_path, log_path, snmp_log_path}) {
        if (p.contains(QLatin1Char(' '))) {
            *error = QStringLiteral("paths with blanks are not supported: %1").arg(p);
            return false;
        }
    }
    return true;
}
