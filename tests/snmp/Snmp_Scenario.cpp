#include "tests/snmp/Snmp_Scenario.h"

#include "support/Sim_Process.h"

Snmp_Connection_Settings Snmp_Scenario::access(const QString &kind, quint16 port)
{
    using Settings = Snmp_Connection_Settings;
    Settings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = QString::number(port);
    if (kind == QLatin1String("v2c")) {
        s.version = Settings::Version::V2c;
        s.read_community = QStringLiteral("krd7-read");
        s.write_community = QStringLiteral("krd7-write");
        return s;
    }
    s.version = Settings::Version::V3;
    if (kind == QLatin1String("SHA AES")) {
        s.user_name = QStringLiteral("krd7sha");
        s.auth_protocol = Settings::sha;
        s.auth_password = QStringLiteral("Krd7ShaAuth");
        s.privacy_protocol = Settings::aes;
        s.privacy_password = QStringLiteral("Krd7ShaPriv");
    } else if (kind == QLatin1String("MD5 DES")) {
        s.user_name = QStringLiteral("krd7md5");
        s.auth_protocol = Settings::md5;
        s.auth_password = QStringLiteral("Krd7Md5Auth");
        s.privacy_protocol = Settings::des;
        s.privacy_password = QStringLiteral("Krd7Md5Priv");
    } else if (kind == QLatin1String("SHA only")) {
        s.user_name = QStringLiteral("krd7auth");
        s.auth_protocol = Settings::sha;
        s.auth_password = QStringLiteral("Krd7AuthOnly");
    } else {
        s.user_name = QStringLiteral("krd7none");
    }
    return s;
}

quint16 Snmp_Scenario::start_with_agent(Sim_Process &sim, const QStringList &faults)
{
    if (!sim.start(faults, {}, {QStringLiteral("--snmp"), QStringLiteral("0")}))
        return 0;
    const QString answer = sim.control(QStringLiteral("snmp"));
    if (!answer.startsWith(QLatin1String("ok port=")))
        return 0;
    return quint16(answer.mid(8).toUInt());
}
