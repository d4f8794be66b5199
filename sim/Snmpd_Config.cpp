/*
 * Builds the text of an snmpd configuration: a loopback agent address, and one view with its
 * included root and excluded subtrees. Communities and v3 users are limited to that view, and each
 * registered oid gets one pass_persist line.
 */
#include "sim/Snmpd_Config.h"

namespace {

// Dotted, with a leading dot: e.g. {1,3,6} gives ".1.3.6"; an empty oid gives an empty string.
QString oid_text(const QVector<int> &oid)
{
    QString text;
    for (int arc : oid)
        text += QLatin1Char('.') + QString::number(arc);
    return text;
}

QString quoted(const QString &secret)
{
    return QLatin1Char('"') + secret + QLatin1Char('"');
}

} // namespace

QString Snmpd_Config::text() const
{
    static const QString view = QStringLiteral("krd7view");
    QString t;
    t += QStringLiteral("# written by krd7-sim for its test agent\n");
    t += QStringLiteral("agentAddress udp:127.0.0.1:%1\n").arg(port);
    t += QStringLiteral("dontLogTCPWrappersConnects yes\n");
    t += QStringLiteral("view %1 included %2\n").arg(view, oid_text(view_root));
    for (const auto &oid : view_excluded)
        t += QStringLiteral("view %1 excluded %2\n").arg(view, oid_text(oid));
    // A community line is written only when that community is set.
    if (!access.read_community.isEmpty())
        t += QStringLiteral("rocommunity %1 127.0.0.1 -V %2\n").arg(access.read_community, view);
    if (!access.write_community.isEmpty())
        t += QStringLiteral("rwcommunity %1 127.0.0.1 -V %2\n").arg(access.write_community, view);
    for (const Snmp_User &u : access.users) {
        QString create = QStringLiteral("createUser ") + u.name;
        // The level is priv when a priv protocol is given, else auth when an auth protocol is
        // given, else noauth.
        QString level = QStringLiteral("noauth");
        if (!u.auth_protocol.isEmpty()) {
            create += QLatin1Char(' ') + u.auth_protocol + QLatin1Char(' ') + quoted(u.auth_password);
            level = QStringLiteral("auth");
        }
        if (!u.priv_protocol.isEmpty()) {
            create += QLatin1Char(' ') + u.priv_protocol + QLatin1Char(' ') + quoted(u.priv_password);
            level = QStringLiteral("priv");
        }
        t += create + QLatin1Char('\n');
        t += QStringLiteral("rwuser %1 %2 -V %3\n").arg(u.name, level, view);
    }
    for (const auto &oid : registrations)
        t += QStringLiteral("pass_persist %1 %2 %1\n").arg(oid_text(oid), handler);
    return t;
}
