/*
 * Builds the net-snmp tool commands for reads and writes from the connection settings. host_of and
 * port_of turn the typed host and port into the agent address; check adds the rule that every
 * secret fits on one snmp.conf line. build then puts together the program, the options in the
 * tools' order, "--", the address and the object as module::name, and a private conf holding the
 * community or the SNMPv3 user and passphrases. The public walk and set methods only pick the
 * version and the program, and leave all checking to build.
 */
#include "snmp/Snmp_Command_Line.h"

#include "link/Typed_Host.h"

#include <QRegularExpression>

// Put before every object as "module::object", both on the command line and on snmptest's standard
// input.
const QString Snmp_Command_Line::module = QStringLiteral("ZELMOR-KRD7");

namespace {

bool matches(const QString &text, const QRegularExpression &pattern)
{
    return pattern.match(text).hasMatch();
}

bool ipv4(const QString &host)
{
    static const QRegularExpression pattern(
        QStringLiteral("\\A((25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])\\.){3}"
                       "(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])\\z"));
    return matches(host, pattern);
}

// hexadecimal groups and colons (a dotted IPv4 tail allowed); the tools judge the rest
bool ipv6(const QString &host)
{
    static const QRegularExpression pattern(QStringLiteral("\\A[0-9A-Fa-f:.]+\\z"));
    // Two colons at least, so a "host:port" with one colon is never taken as IPv6, while "::1" is;
    // only the characters are checked, not the layout of the groups.
    return host.count(QLatin1Char(':')) >= 2 && matches(host, pattern);
}

// letters, digits and inner hyphens, labels joined by points: nothing the tools could read as
// a transport ("tcp:"), a path or an option
bool host_name(const QString &host)
{
    static const QRegularExpression pattern(
        QStringLiteral("\\A[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?"
                       "(\\.[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*\\.?\\z"));
    // 253 characters at most in all; each label is 1 to 63 characters, with no hyphen at either
    // end, and one trailing point is allowed.
    return host.size() <= 253 && matches(host, pattern);
}

// the object as the tools take it: a name and its instance numbers
bool object_ok(const QString &object)
{
    // "psTime.0" passes; a leading hyphen, a space or "::" fails, so the object can never be read
    // as an option or carry a second module.
    static const QRegularExpression pattern(
        QStringLiteral("\\A[A-Za-z][A-Za-z0-9]*(\\.[0-9]+)*\\z"));
    return matches(object, pattern);
}

QString host_of(const QString &typed)
{
    for (const QChar c : typed) {
        // Any space, control character or DEL anywhere rejects the whole host, even inside a URL.
        if (c.unicode() <= 0x20 || c.unicode() == 0x7F || c.isSpace())
            return QString();
    }
    QString host = typed;
    // Brackets are stripped only as a pair: "[::1]" becomes "::1", while "[::1" stays as typed and
    // fails both address tests.
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    if (ipv6(host))
        return QStringLiteral("udp6:[") + host + QLatin1Char(']');
    if (ipv4(host))
        return host;
    // a URL typed in the address field counts by its host only, and only as typed
    host = Typed_Host::of(typed);
    if (ipv6(host))
        return QStringLiteral("udp6:[") + host + QLatin1Char(']');
    // Host names are tested only here, on the host that Typed_Host::of returns, and never on the
    // raw typed text.
    if (ipv4(host) || host_name(host))
        return host;
    // An empty result means rejected; agent_address reports it as Problem::Host.
    return QString();
}

int port_of(const QString &typed)
{
    // Only 1 to 5 decimal digits, with no sign or spaces. 0 stands for rejected, so "0" and
    // "65536" both fail, while "00161" gives 161.
    static const QRegularExpression pattern(QStringLiteral("\\A[0-9]{1,5}\\z"));
    if (!matches(typed, pattern))
        return 0;
    const int port = typed.toInt();
    return port <= 65535 ? port : 0;
}

QByteArray conf_line(const char *token, const QString &value)
{
    // The value goes through conf_token, so spaces or quotes in it stay inside the one token after
    // the directive.
    return QByteArray(token) + ' ' + Snmp_Command_Line::conf_token(value) + '\n';
}

// the options before the address, in the tools' order
QStringList options(const Snmp_Connection_Settings &access, const QString &mib_folder, bool hex,
                    bool v3)
{
    // The timeout is always passed; retries are passed only when 0 or more, so -1 leaves the
    // tools' own default.
    QStringList args{QStringLiteral("-t"), QString::number(access.timeout_seconds)};
    if (access.retries >= 0)
        args << QStringLiteral("-r") << QString::number(access.retries);
    if (hex)
        args << QStringLiteral("-O") << QStringLiteral("x");
    // "-O e" makes the tools print enumerated values as numbers.
    args << QStringLiteral("-O") << QStringLiteral("e") << QStringLiteral("-M") << mib_folder;
    if (!v3)
        return args << QStringLiteral("-v") << QStringLiteral("2c");
    args << QStringLiteral("-v") << QStringLiteral("3") << QStringLiteral("-l")
         << Snmp_Command_Line::security_level(access);
    // Both lists are indexed by the protocol values 1 and 2; index 0 is never read, because the
    // checks below come first.
    static const QStringList auth{QString(), QStringLiteral("MD5"), QStringLiteral("SHA")};
    static const QStringList privacy{QString(), QStringLiteral("DES"), QStringLiteral("AES")};
    if (access.auth_protocol == Snmp_Connection_Settings::md5
        || access.auth_protocol == Snmp_Connection_Settings::sha) {
        args << QStringLiteral("-a") << auth.at(access.auth_protocol);
        // A privacy protocol is passed only together with an auth protocol, as in security_level,
        // where privacy without auth gives noAuthNoPriv.
        if (access.privacy_protocol == Snmp_Connection_Settings::des
            || access.privacy_protocol == Snmp_Connection_Settings::aes)
            args << QStringLiteral("-x") << privacy.at(access.privacy_protocol);
    }
    return args;
}

QByteArray v3_conf(const Snmp_Connection_Settings &access)
{
    QByteArray conf = conf_line("defSecurityName", access.user_name);
    const QString level = Snmp_Command_Line::security_level(access);
    // Passphrases are written only for the levels that use them. For example, MD5 with no privacy
    // gives authNoPriv: the user and the auth passphrase are written, and the privacy passphrase
    // is not.
    if (level != QLatin1String("noAuthNoPriv"))
        conf += conf_line("defAuthPassphrase", access.auth_password);
    if (level == QLatin1String("authPriv"))
        conf += conf_line("defPrivPassphrase", access.privacy_password);
    return conf;
}

// the whole command, or an invalid one when the settings or the object cannot be carried; a
// set with no value on the command line takes its object and value on its standard input
Snmp_Tool_Command build(const Snmp_Connection_Settings &access, const QString &mib_folder, bool v3,
                        bool write, const QString &object, bool hex, const Snmp_Set_Value *value,
                        const QByteArray *input_value = nullptr)
{
    // The copy has its version forced to the one being built, so check judges the secrets of that
    // version rather than the stored one (snmp_set_command_v2c may be called with SNMPv3
    // settings).
    Snmp_Connection_Settings chosen = access;
    chosen.version =
        v3 ? Snmp_Connection_Settings::Version::V3 : Snmp_Connection_Settings::Version::V2c;
    const QString address = Snmp_Command_Line::agent_address(access.host, access.port);
    if (Snmp_Command_Line::check(chosen, write) != Snmp_Command_Line::Problem::None
        || address.isEmpty() || !object_ok(object) || mib_folder.isEmpty())
        return {};
    Snmp_Tool_Command c;
    // Bytes for standard input choose snmptest, a value chooses snmpset, and neither chooses
    // snmpbulkwalk.
    c.program = input_value ? QStringLiteral("snmptest")
                : value     ? QStringLiteral("snmpset")
                            : QStringLiteral("snmpbulkwalk");
    c.object = object;
    c.arguments = options(access, mib_folder, hex, v3);
    // the end of the options: nothing after it is read as one
    c.arguments << QStringLiteral("--") << address;
    const QString full_name = Snmp_Command_Line::module + QStringLiteral("::") + object;
    if (input_value) {
        // a set request of one object, the value as decimal bytes, sent by the blank line;
        // then the tool quits
        QByteArray decimal;
        // Each byte becomes its unsigned decimal followed by a space: the bytes "ab" give "97 98".
        for (const char b : *input_value)
            decimal += QByteArray::number(quint8(b)) + ' ';
        // The object goes on snmptest's input only, never on its arguments. For "ab" the input is
        // "$S", the full name, "d", "97 98", a blank line and "$Q", one per line.
        c.standard_input = "$S\n" + full_name.toLatin1() + "\nd\n" + decimal.trimmed() + "\n\n$Q\n";
    } else {
        c.arguments << full_name;
    }
    // snmpset takes its type letter and value text after the object.
    if (value)
        c.arguments << value->type << value->text;
    // SNMPv2c uses the write community for writes and the read community for reads; SNMPv3 uses
    // the user and passphrases from v3_conf.
    c.private_conf =
        v3 ? v3_conf(access)
           : conf_line("defCommunity", write ? access.write_community : access.read_community);
    return c;
}

} // namespace

QString Snmp_Command_Line::agent_address(const QString &host, const QString &port, Problem *problem)
{
    const QString h = host_of(host);
    const int p = port_of(port);
    if (problem)
        *problem = h.isEmpty() ? Problem::Host : p == 0 ? Problem::Port : Problem::None;
    if (h.isEmpty() || p == 0)
        return QString();
    return h + QLatin1Char(':') + QString::number(p);
}

Snmp_Command_Line::Problem Snmp_Command_Line::check(const Snmp_Connection_Settings &access,
                                                    bool write)
{
    Problem problem = Problem::None;
    // Called only for its problem code; the address itself is dropped.
    agent_address(access.host, access.port, &problem);
    if (problem != Problem::None)
        return problem;
    // SNMPv3 checks the user and both passwords whatever the security level; SNMPv2c checks only
    // the community of the direction asked.
    const bool secrets_ok = access.version == Snmp_Connection_Settings::Version::V3
                                ? secret_ok(access.user_name) && secret_ok(access.auth_password)
                                      && secret_ok(access.privacy_password)
                                : secret_ok(write ? access.write_community : access.read_community);
    return secrets_ok ? Problem::None : Problem::Secret;
}

QString Snmp_Command_Line::security_level(const Snmp_Connection_Settings &access)
{
    if (access.auth_protocol != Snmp_Connection_Settings::md5
        && access.auth_protocol != Snmp_Connection_Settings::sha)
        return QStringLiteral("noAuthNoPriv");
    if (access.privacy_protocol != Snmp_Connection_Settings::des
        && access.privacy_protocol != Snmp_Connection_Settings::aes)
        return QStringLiteral("authNoPriv");
    return QStringLiteral("authPriv");
}

Snmp_Tool_Command Snmp_Command_Line::walk(const Snmp_Connection_Settings &access,
                                          const QString &mib_folder, const QString &object,
                                          Walk_Form form)
{
    return access.version == Snmp_Connection_Settings::Version::V3
               ? snmp_walk_command_v3(access, mib_folder, object, form)
               : snmp_walk_command_v2c(access, mib_folder, object, form);
}

Snmp_Tool_Command Snmp_Command_Line::snmp_walk_command_v3(const Snmp_Connection_Settings &access,
                                                          const QString &mib_folder,
                                                          const QString &object, Walk_Form form)
{
    return build(access, mib_folder, true, false, object, form == Walk_Form::Hex, nullptr);
}

Snmp_Tool_Command Snmp_Command_Line::snmp_walk_command_v2c(const Snmp_Connection_Settings &access,
                                                           const QString &mib_folder,
                                                           const QString &object, Walk_Form form)
{
    return build(access, mib_folder, false, false, object, form == Walk_Form::Hex, nullptr);
}

Snmp_Tool_Command Snmp_Command_Line::snmp_set_command(const Snmp_Connection_Settings &access,
                                                      const QString &mib_folder,
                                                      const QString &object,
                                                      const Snmp_Set_Value &value)
{
    if (access.version != Snmp_Connection_Settings::Version::V3)
        return snmp_set_command_v2c(access, mib_folder, object, value);
    return build(access, mib_folder, true, true, object, false, &value);
}

Snmp_Tool_Command Snmp_Command_Line::snmp_set_command_v2c(const Snmp_Connection_Settings &access,
                                                          const QString &mib_folder,
                                                          const QString &object,
                                                          const Snmp_Set_Value &value)
{
    return build(access, mib_folder, false, true, object, false, &value);
}

Snmp_Tool_Command Snmp_Command_Line::snmp_set_on_input(const Snmp_Connection_Settings &access,
                                                       const QString &mib_folder,
                                                       const QString &object,
                                                       const QByteArray &bytes)
{
    // Both limits are checked before build, so an empty value or one over 48 bytes never reaches
    // the tool.
    if (bytes.isEmpty() || bytes.size() > input_limit)
        return {};
    return build(access, mib_folder, access.version == Snmp_Connection_Settings::Version::V3, true,
                 object, false, nullptr, &bytes);
}

bool Snmp_Command_Line::secret_object(const QString &object)
{
    static const QStringList secrets{
        QStringLiteral("psMenuPassword"),
        QStringLiteral("stMonitoringPassword"),
        QStringLiteral("stSNMPReadComunity"),
        QStringLiteral("stSNMPWriteComunity"),
        QStringLiteral("stSNMPAdministratorAuthPassword"),
        QStringLiteral("stSNMPEngineerAuthPassword"),
        QStringLiteral("stSNMPOperatorAuthPassword"),
        QStringLiteral("stSNMPAdministratorPrivPassword"),
        QStringLiteral("stSNMPEngineerPrivPassword"),
        QStringLiteral("stSNMPOperatorPrivPassword")};
    // Drops the module and the instance: "M::psMenuPassword.0" becomes "psMenuPassword". A name
    // with no "::" is kept whole.
    QString name = object.section(QStringLiteral("::"), -1);
    name = name.section(QLatin1Char('.'), 0, 0);
    return secrets.contains(name);
}

QByteArray Snmp_Command_Line::conf_token(const QString &value)
{
    QByteArray token("\"");
    // Escapes are applied to the UTF-8 bytes: a"b becomes "a\"b", and a backslash becomes two.
    for (const char c : value.toUtf8()) {
        if (c == '"' || c == '\\')
            token += '\\';
        token += c;
    }
    return token + '"';
}

bool Snmp_Command_Line::secret_ok(const QString &value)
{
    for (const QChar c : value) {
        // Tab and every other character below 0x20, DEL and the Unicode line and paragraph
        // separators are refused; an empty value passes.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            return false;
    }
    return true;
}
