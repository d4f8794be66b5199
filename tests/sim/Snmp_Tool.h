#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// net-snmp's snmpbulkwalk and snmpset against the simulator's agent, as the program runs them:
// a program plus an argument list, the community or the v3 passwords in a private snmp.conf
// (SNMPCONFPATH) and never on the command line.
class Snmp_Tool
{
public:
    struct Credentials
    {
        QString version;        // "2c" or "3"
        QString community;      // v2c
        QString user;           // v3
        QString auth;           // "MD5", "SHA" or empty
        QString auth_password;
        QString priv;           // "DES", "AES" or empty
        QString priv_password;

        static Credentials v2c(const QString &community) { return {QStringLiteral("2c"), community, {}, {}, {}, {}, {}}; }
        static Credentials v3(const QString &user, const QString &auth = {}, const QString &auth_password = {},
                              const QString &priv = {}, const QString &priv_password = {})
        {
            return {QStringLiteral("3"), {}, user, auth, auth_password, priv, priv_password};
        }
    };
    struct Result
    {
        int exit_code = -1;     // -1: did not run or did not end
        QByteArray out;
        QByteArray err;
        qint64 ms = 0;
    };

    Snmp_Tool(const QString &mib_dir, quint16 port);

    // snmpbulkwalk -t <timeout> -r <retries> [-O x] -O e ... ZELMOR-KRD7::<object>
    Result walk(const Credentials &c, const QString &object, bool hex = true, int timeout_s = 5,
                int retries = 5) const;
    // snmpset -t <timeout> -r <retries> -O e ... ZELMOR-KRD7::<object> <type> <value>
    Result set(const Credentials &c, const QString &object, const QString &type, const QString &value,
               int timeout_s = 5, int retries = 5) const;

    // the output lines, "\n" split, the empty last one dropped
    static QStringList lines(const QByteArray &out);

private:
    Result run(const QString &program, const Credentials &c, const QStringList &options,
               const QStringList &tail) const;

    QString mibs;
    quint16 port;
    QTemporaryDir conf_dir;
};
