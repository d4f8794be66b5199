#include "snmp/Snmp_Set_Reply.h"

#include <QList>
#include <QRegularExpression>

namespace {

Snmp_Set_Reply reply(Snmp_Set_Reply::Kind kind, const QByteArray &echo = QByteArray())
{
    Snmp_Set_Reply r;
    r.kind = kind;
    r.echo = echo;
    return r;
}

// snmptest's output: its prompts ("Variable: ", "Value: ") run into the lines it prints; the
// answer is the line "requestid 0x... errstat 0x... errindex 0x..." and the values after it,
// up to its next prompt
Snmp_Set_Reply of_snmptest(const QByteArray &output)
{
    static const QRegularExpression response(
        QStringLiteral("^requestid 0x[0-9A-Fa-f]+ errstat 0x([0-9A-Fa-f]+) errindex 0x[0-9A-Fa-f]+$"));
    const QList<QByteArray> lines = output.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        if (line.endsWith('\r'))
            line.chop(1);
        const QRegularExpressionMatch m = response.match(QString::fromLatin1(line));
        if (!m.hasMatch())
            continue;
        bool ok = false;
        if (m.captured(1).toUInt(&ok, 16) != 0 || !ok)
            return reply(Snmp_Set_Reply::Kind::Refused);
        QByteArray echo;
        for (int k = i + 1; k < lines.size() && !lines.at(k).startsWith("Variable:"); ++k)
            echo += lines.at(k) + '\n';
        return echo.trimmed().isEmpty() ? reply(Snmp_Set_Reply::Kind::No_Answer)
                                        : reply(Snmp_Set_Reply::Kind::Echoed, echo);
    }
    return reply(Snmp_Set_Reply::Kind::No_Answer);
}

} // namespace

Snmp_Set_Reply Snmp_Set_Reply::of(const QString &program, int exit_code, const QByteArray &output)
{
    if (exit_code != 0)
        return reply(exit_code == 2 && program == QLatin1String("snmpset") ? Kind::Refused
                                                                           : Kind::No_Answer);
    if (program == QLatin1String("snmptest"))
        return of_snmptest(output);
    // blank lines only are no echo
    return output.trimmed().isEmpty() ? reply(Kind::No_Answer) : reply(Kind::Echoed, output);
}
