#pragma once

#include <QString>
#include <QVector>

// Who may reach the simulator's SNMP agent: the v2c communities and the v3 users. Test values
// from the scenario's [snmp] section or the command line; never built into the program.
struct Snmp_User
{
    QString name;
    QString auth_protocol;   // "MD5", "SHA" or empty (no authentication)
    QString auth_password;
    QString priv_protocol;   // "DES", "AES" or empty (no privacy)
    QString priv_password;

    // "noAuthNoPriv", "authNoPriv" or "authPriv"
    QString level() const;
    // "<name> [<MD5|SHA> <password> [<DES|AES> <password>]]"; false with a reason when bad
    static bool parse(const QString &text, Snmp_User *user, QString *error);
};

struct Snmp_Access
{
    QString read_community;
    QString write_community;
    QVector<Snmp_User> users;
};
