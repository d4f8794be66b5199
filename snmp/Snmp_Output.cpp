/*
 * Turns a net-snmp tool's text into Snmp_Line values. parse cuts the output at its first zero byte
 * and splits it into lines. It joins continuation lines onto the value they belong to, then splits
 * each value line at " = " into its name parts, type and value; the three agent exception texts
 * are recognised only by exact match. The other functions undo the printed forms of single values:
 * hex pairs into bytes, quoted strings into their bytes, and the controller's fourteen-digit date
 * into a text or a UTC moment.
 */
#include "snmp/Snmp_Output.h"

#include <QtDebug>

#include <cctype>

const QByteArray Snmp_Output::no_such_object("No Such Object available on this agent at this OID");
const QByteArray Snmp_Output::no_such_instance("No Such Instance currently exists at this OID");
const QByteArray Snmp_Output::end_of_view(
    "No more variables left in this MIB View (It is past the end of the MIB tree)");

namespace {

const QByteArray separator(" = ");

Snmp_Line::Exception exception_of(const QByteArray &rest)
{
    if (rest == Snmp_Output::no_such_object)
        return Snmp_Line::Exception::No_Such_Object;
    if (rest == Snmp_Output::no_such_instance)
        return Snmp_Line::Exception::No_Such_Instance;
    if (rest == Snmp_Output::end_of_view)
        return Snmp_Line::Exception::End_Of_View;
    return Snmp_Line::Exception::None;
}

// a STRING value still waiting for its closing quote
bool open_string(const Snmp_Line &line)
{
    if (line.type != "STRING" || !line.value.startsWith('"'))
        return false;
    // Closed only when it ends in a quote preceded by an even number of backslashes: "ab\\" is
    // closed and "ab\" is still open; a lone quote is open.
    const QByteArray &v = line.value;
    if (v.size() < 2 || !v.endsWith('"'))
        return true;
    int backslashes = 0;
    for (int i = v.size() - 2; i >= 1 && v.at(i) == '\\'; --i)
        ++backslashes;
    return backslashes % 2 == 1;
}

bool hex_pairs(const QByteArray &line)
{
    for (const char c : line) {
        if (c != ' ' && !std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    // A line of blanks only is no hex continuation.
    return !line.trimmed().isEmpty();
}

void name_parts(Snmp_Line &line)
{
    const int module_end = line.name.indexOf(QLatin1String("::"));
    // "MOD::psGroupVoltage.3" gives object "psGroupVoltage.3", base "psGroupVoltage" and instance
    // "3"; a name without "::" is its own object.
    line.object = module_end < 0 ? line.name : line.name.mid(module_end + 2);
    const int dot = line.object.indexOf(QLatin1Char('.'));
    line.base = dot < 0 ? line.object : line.object.left(dot);
    line.instance = dot < 0 ? QString() : line.object.mid(dot + 1);
}

Snmp_Line value_line(const QByteArray &text, int at)
{
    Snmp_Line line;
    line.name = QString::fromLatin1(text.left(at));
    name_parts(line);
    const QByteArray rest = text.mid(at + separator.size());
    line.exception = exception_of(rest);
    if (line.missing()) {
        line.value = rest;
    } else if (rest != "\"\"") {
        const int colon = rest.indexOf(": ");
        if (colon < 0) {
            line.value = rest;
        } else {
            line.type = rest.left(colon);
            line.value = rest.mid(colon + 2);
        }
    }
    return line;
}

} // namespace

QVector<Snmp_Line> Snmp_Output::parse(const QByteArray &output)
{
    QVector<Snmp_Line> lines;
    const int zero = output.indexOf('\0');
    const int end = zero < 0 ? output.size() : zero;
    int from = 0;
    while (from < end) {
        int stop = output.indexOf('\n', from);
        // A newline past the zero byte does not count; the last piece then ends at the zero.
        if (stop < 0 || stop > end)
            stop = end;
        QByteArray text = output.mid(from, stop - from);
        from = stop + 1;
        if (text.endsWith('\r'))
            text.chop(1);

        Snmp_Line *last = lines.isEmpty() ? nullptr : &lines.last();
        // An open string takes the next line whole, even one holding " = ", so this test must come
        // before the value test.
        if (last && open_string(*last)) {
            last->value += '\n' + text;
            continue;
        }
        const int at = text.indexOf(separator);
        if (at < 0) {
            // Only a line of hex pairs after a Hex-STRING is joined, with a blank; any other line
            // without " = " is dropped.
            if (last && last->type == "Hex-STRING" && hex_pairs(text))
                last->value += ' ' + text;
            continue;
        }
        lines.append(value_line(text, at));
    }
    // a run that stopped inside its last line: that line may not be all the agent sent
    if (end > 0 && output.at(end - 1) != '\n' && !lines.isEmpty())
        lines.last().cut = true;
    return lines;
}

QVector<Snmp_Line> Snmp_Output::parse_all(const QVector<QByteArray> &outputs)
{
    QVector<Snmp_Line> lines;
    for (const QByteArray &output : outputs)
        lines += parse(output);
    return lines;
}

QByteArray Snmp_Output::hex_string_to_bytes(QString text)
{
    text.remove(QLatin1Char(' '));
    text.remove(QLatin1Char('\n'));
    QByteArray bytes;
    bytes.reserve(text.size() / 2 + 1);
    for (int at = 0; at < text.size(); at += 2) {
        bool ok = false;
        const int value = text.midRef(at, 2).toInt(&ok, 16);
        // toInt accepts a leading sign, so a "+" or "-" pair would parse and is refused here. An
        // odd last digit is read alone: "ABC" gives 0xAB and 0x0C.
        if (!ok || text.at(at) == QLatin1Char('+') || text.at(at) == QLatin1Char('-')) {
            // the text itself may be a secret's: only that it was wrong is told
            qWarning() << "Некорректная hex-строка";
            return QByteArray();
        }
        bytes.append(char(value));
    }
    return bytes;
}

QString Snmp_Output::snmp_date_string(const QString &text)
{
    // Fixed positions with no check: a short text such as "010220" gives "01.02.20 ::".
    return text.mid(0, 2) + QLatin1Char('.') + text.mid(2, 2) + QLatin1Char('.') + text.mid(4, 4)
           + QLatin1Char(' ') + text.mid(8, 2) + QLatin1Char(':') + text.mid(10, 2)
           + QLatin1Char(':') + text.mid(12, 2);
}

bool Snmp_Output::controller_moment(QByteArray octets, QDateTime *moment)
{
    const int zero = octets.indexOf('\0');
    if (zero >= 0)
        octets.truncate(zero);
    if (octets.size() != 14)
        return false;
    for (const char c : octets) {
        if (c < '0' || c > '9')
            return false;
    }
    const QString text = QString::fromLatin1(octets);
    const QDate date = QDate::fromString(text.left(8), QStringLiteral("ddMMyyyy"));
    const QTime time = QTime::fromString(text.mid(8), QStringLiteral("hhmmss"));
    if (!date.isValid() || !time.isValid())
        return false;
    *moment = QDateTime(date, time, Qt::UTC);
    return true;
}

QByteArray Snmp_Output::unquote(const QByteArray &value)
{
    QByteArray v = value;
    if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
        v = v.mid(1, v.size() - 2);
    QByteArray out;
    out.reserve(v.size());
    for (int i = 0; i < v.size(); ++i) {
        if (v.at(i) == '\\' && i + 1 < v.size())
            ++i;
        out.append(v.at(i));
    }
    return out;
}
