#include "tests/sim/Snmp_Tool.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

Snmp_Tool::Snmp_Tool(const QString &mib_dir, quint16 agent_port)
    : mibs(mib_dir), port(agent_port)
{
}

Snmp_Tool::Result Snmp_Tool::walk(const Credentials &c, const QString &object, bool hex, int timeout_s,
                                  int retries) const
{
    // -t is the per-request timeout in seconds and -r the retry count; -O x prints strings as hex,
    // and -O e prints enumerations as numbers.
    QStringList options{QStringLiteral("-t"), QString::number(timeout_s), QStringLiteral("-r"),
                        QString::number(retries)};
    if (hex)
        options << QStringLiteral("-O") << QStringLiteral("x");
    options << QStringLiteral("-O") << QStringLiteral("e");
    return run(QStringLiteral("snmpbulkwalk"), c, options, {QStringLiteral("ZELMOR-KRD7::") + object});
}

Snmp_Tool::Result Snmp_Tool::set(const Credentials &c, const QString &object, const QString &type,
                                 const QString &value, int timeout_s, int retries) const
{
    const QStringList options{QStringLiteral("-t"), QString::number(timeout_s), QStringLiteral("-r"),
                              QString::number(retries), QStringLiteral("-O"), QStringLiteral("e")};
    return run(QStringLiteral("snmpset"), c, options,
               {QStringLiteral("ZELMOR-KRD7::") + object, type, value});
}

Snmp_Tool::Result Snmp_Tool::run(const QString &program, const Credentials &c, const QStringList &options,
                                 const QStringList &tail) const
{
    Result r;
    // the secrets go to the tool through its own configuration file, readable by us alone
    QString conf;
    // Only "2c" uses a community; any other version is treated as version 3 with a user name.
    if (c.version == QLatin1String("2c")) {
        conf += QStringLiteral("defCommunity %1\n").arg(c.community);
    } else {
        conf += QStringLiteral("defSecurityName %1\n").arg(c.user);
        // With no auth type the level is noAuthNoPriv, with auth but no priv it is authNoPriv, and
        // with both it is authPriv.
        conf += QStringLiteral("defSecurityLevel %1\n")
                    .arg(c.auth.isEmpty() ? QStringLiteral("noAuthNoPriv")
                                          : c.priv.isEmpty() ? QStringLiteral("authNoPriv") : QStringLiteral("authPriv"));
        if (!c.auth.isEmpty())
            conf += QStringLiteral("defAuthType %1\ndefAuthPassphrase %2\n").arg(c.auth, c.auth_password);
        if (!c.priv.isEmpty())
            conf += QStringLiteral("defPrivType %1\ndefPrivPassphrase %2\n").arg(c.priv, c.priv_password);
    }
    QFile file(conf_dir.filePath(QStringLiteral("snmp.conf")));
    // If the file cannot be written, the default Result comes back and the tool is never started.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(conf.toUtf8()) < 0)
        return r;
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The tool reads snmp.conf from conf_dir before /etc/snmp.
    env.insert(QStringLiteral("SNMPCONFPATH"), conf_dir.path() + QStringLiteral(":/etc/snmp"));
    env.insert(QStringLiteral("MIBS"), QString());
    p.setProcessEnvironment(env);
    const QStringList args = options
        + QStringList{QStringLiteral("-M"), mibs, QStringLiteral("-v"), c.version,
                      QStringLiteral("127.0.0.1:%1").arg(port)}
        + tail;
    QElapsedTimer timer;
    timer.start();
    p.start(program, args);
    // After two minutes the tool is killed and reaped, and the default Result is returned without
    // ms or output.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.ms = timer.elapsed();
    // A crash gives exit code -1, so it cannot pass for a normal exit status.
    r.exit_code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

QStringList Snmp_Tool::lines(const QByteArray &out)
{
    QStringList list = QString::fromUtf8(out).split(QLatin1Char('\n'));
    // Output ending in a newline would leave an empty last entry; for example "a\nb\n" gives
    // "a","b", and empty output gives an empty list.
    if (!list.isEmpty() && list.last().isEmpty())
        list.removeLast();
    return list;
}
