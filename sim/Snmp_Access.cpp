/*
 * Builds and describes SNMP v3 users: parse checks a user's text and fills its fields, and level
 * derives the security level from which protocols are set.
 */
#include "sim/Snmp_Access.h"

#include <QRegularExpression>
#include <QStringList>

QString Snmp_User::level() const
{
    // parse never sets privacy without authentication, so an empty auth protocol alone decides
    // noAuthNoPriv.
    if (auth_protocol.isEmpty())
        return QStringLiteral("noAuthNoPriv");
    return priv_protocol.isEmpty() ? QStringLiteral("authNoPriv") : QStringLiteral("authPriv");
}

bool Snmp_User::parse(const QString &text, Snmp_User *user, QString *error)
{
    const QStringList f = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    static const QRegularExpression word(QStringLiteral("^[A-Za-z0-9_.-]{1,32}$"));
    auto fail = [error](const QString &m) {
        if (error)
            *error = m;
        return false;
    };
    // One, three or five words: a name alone, then authentication, then privacy; for example "ops
    // SHA <password>" has three words and gives authNoPriv.
    if (f.size() != 1 && f.size() != 3 && f.size() != 5)
        return fail(QStringLiteral("expected: <name> [<MD5|SHA> <password> [<DES|AES> <password>]]"));
    // Every word must match the pattern, protocol names included, and the pattern also keeps
    // blanks and quotes out.
    for (const QString &w : f)
        if (!word.match(w).hasMatch())
            return fail(QStringLiteral("user names and passwords are 1 to 32 of A-Z a-z 0-9 _ . -"));
    Snmp_User u;
    u.name = f[0];
    if (f.size() >= 3) {
        if (f[1] != QLatin1String("MD5") && f[1] != QLatin1String("SHA"))
            return fail(QStringLiteral("authentication is MD5 or SHA"));
        if (f[2].size() < 8)
            return fail(QStringLiteral("a v3 password has at least 8 characters"));
        u.auth_protocol = f[1];
        u.auth_password = f[2];
    }
    if (f.size() == 5) {
        if (f[3] != QLatin1String("DES") && f[3] != QLatin1String("AES"))
            return fail(QStringLiteral("privacy is DES or AES"));
        if (f[4].size() < 8)
            return fail(QStringLiteral("a v3 password has at least 8 characters"));
        u.priv_protocol = f[3];
        u.priv_password = f[4];
    }
    *user = u;
    return true;
}
