// A stand-in snmpset for unit tests, run under the name "snmpset" from a folder put first on
// PATH. It takes the tool's arguments ("... -- <address> ZELMOR-KRD7::<object> <type> <value>")
// and answers as snmpset does against an agent that takes the value: the echo line
// "ZELMOR-KRD7::<object> = INTEGER: 5", "= STRING: \"...\"" (quotes and backslashes escaped),
// "= Hex-STRING: CE E0 " or "= \"\"". Run under the name "snmptest" it takes the set on its
// standard input as snmptest does ("$S", the object, "d", the value as decimal bytes, a blank
// line, "$Q") and prints snmptest's prompts, response line and echo; it always exits with 0.
// The folder named by KRD7_SNMPSET_DIR steers it:
//   calls               each run appends "<object> <type> <value bytes in hex>"
//   times               each run appends "<start ms> <end ms>" (since the epoch)
//   arguments           each run appends its arguments, one line
//   echo-<object>       the echo says this after " = " instead (an echo other than the value)
//   line-<object>       the echo is this whole line instead (another object named)
//   empty-<object>      nothing printed, exit code 0
//   blank-<object>      blank lines only printed, exit code 0
//   exit-<object>       no echo: an error on stderr and this exit code (1 a time-out, 2 refused);
//                       snmptest prints a time-out or an error status instead
//   sleep-<object>      milliseconds to wait before answering

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QThread>

#include <cctype>
#include <cstdio>

namespace {

QByteArray read_file(const QString &path, bool *found)
{
    QFile f(path);
    *found = f.open(QIODevice::ReadOnly);
    return *found ? f.readAll().trimmed() : QByteArray();
}

bool printable(const QByteArray &bytes)
{
    for (const char c : bytes) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (!std::isprint(u) && !std::isspace(u))
            return false;
    }
    return true;
}

// how snmpset prints an octet string it set
QByteArray octet_echo(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return "\"\"";
    if (printable(bytes)) {
        QByteArray text = bytes;
        text.replace('\\', "\\\\").replace('"', "\\\"");
        return "STRING: \"" + text + "\"";
    }
    QByteArray out = "Hex-STRING: ";
    for (int i = 0; i < bytes.size(); ++i) {
        if (i > 0 && i % 16 == 0)
            out += "\n";
        out += bytes.mid(i, 1).toHex().toUpper() + ' ';
    }
    return out;
}

void append(const QString &dir, const char *name, const QByteArray &line)
{
    QFile f(dir + QLatin1Char('/') + QLatin1String(name));
    if (f.open(QIODevice::Append))
        f.write(line + '\n');
}

// snmptest's input: "$S", the object, "d", the decimal bytes, a blank line, "$Q"
bool read_input(QString *full, QString *type, QByteArray *value)
{
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = in.readAll().split('\n');
    if (lines.size() < 6 || lines[0] != "$S" || lines[4] != "" || lines[5] != "$Q")
        return false;
    *full = QString::fromLatin1(lines[1]);
    *type = QString::fromLatin1(lines[2]);
    for (const QByteArray &n : lines[3].split(' '))
        *value += char(n.toInt());
    return *type == QLatin1String("d");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const qint64 started = QDateTime::currentMSecsSinceEpoch();
    const bool snmptest = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName() == QLatin1String("snmptest");
    const QString dir = qEnvironmentVariable("KRD7_SNMPSET_DIR");
    QStringList args = app.arguments().mid(1);
    if (!dir.isEmpty())
        append(dir, "arguments", args.join(QLatin1Char(' ')).toUtf8());
    const int end = args.indexOf(QStringLiteral("--"));
    if (end >= 0)
        args = args.mid(end + 2);
    else
        args = args.mid(qMax(0, args.size() - 3));
    QString full;
    QString type;
    QByteArray value;
    if (snmptest) {
        if (!args.isEmpty() || !read_input(&full, &type, &value)) {
            std::fprintf(stderr, "usage: snmptest ... -- <address>, the set on standard input\n");
            return 1;
        }
    } else {
        if (args.size() != 3) {
            std::fprintf(stderr, "usage: snmpset ... -- <address> <object> <type> <value>\n");
            return 1;
        }
        full = args[0];
        type = args[1];
        value = args[2].toLocal8Bit();
    }
    const QString object = full.section(QStringLiteral("::"), -1);

    QByteArray bytes;
    QByteArray echo;
    if (type == QLatin1String("i")) {
        bool ok = false;
        const qint64 n = value.toLongLong(&ok);
        if (!ok) {
            std::fprintf(stderr, "%s: Bad value\n", qPrintable(full));
            return 1;
        }
        bytes = value;
        echo = "INTEGER: " + QByteArray::number(n);
    } else if (type == QLatin1String("s") || type == QLatin1String("d")) {
        bytes = value;
        echo = octet_echo(bytes);
    } else if (type == QLatin1String("x")) {
        bytes = value == "0x" ? QByteArray() : QByteArray::fromHex(value);
        echo = octet_echo(bytes);
    } else {
        std::fprintf(stderr, "%s: Bad variable type\n", qPrintable(full));
        return 1;
    }

    QByteArray line = full.toUtf8() + " = " + echo;
    int exit_code = 0;
    if (!dir.isEmpty()) {
        append(dir, "calls", object.toUtf8() + ' ' + type.toUtf8() + ' ' + bytes.toHex());
        bool found = false;
        const QByteArray sleep = read_file(dir + QStringLiteral("/sleep-") + object, &found);
        if (found)
            QThread::msleep(sleep.toULong());
        const QByteArray code = read_file(dir + QStringLiteral("/exit-") + object, &found);
        if (found) {
            exit_code = code.toInt();
            line.clear();
        }
        const QByteArray other = read_file(dir + QStringLiteral("/echo-") + object, &found);
        if (found && exit_code == 0)
            line = full.toUtf8() + " = " + other;
        const QByteArray whole = read_file(dir + QStringLiteral("/line-") + object, &found);
        if (found && exit_code == 0)
            line = whole;
        read_file(dir + QStringLiteral("/blank-") + object, &found);
        if (found && exit_code == 0)
            line = "\n";
        read_file(dir + QStringLiteral("/empty-") + object, &found);
        if (found)
            line.clear();
        append(dir, "times", QByteArray::number(started) + ' '
                                 + QByteArray::number(QDateTime::currentMSecsSinceEpoch()));
    }
    if (snmptest) {
        std::fputs("Variable: Request type is Set Request\n"
                   "Variable: Type [i|u|s|x|d|n|o|t|a]: Value: Variable: ", stdout);
        if (exit_code == 1) {
            std::fputs("Timeout: No Response from 127.0.0.1:16100\n", stdout);
        } else if (exit_code != 0 || !line.isEmpty()) {
            std::fputs("Received Get Response from UDP: [127.0.0.1]:16100->[0.0.0.0]:40000\n", stdout);
            std::fputs(exit_code ? "requestid 0x1A2B errstat 0x11 errindex 0x1\n"
                                 : "requestid 0x1A2B errstat 0x0 errindex 0x0\n", stdout);
            if (exit_code == 0)
                std::fputs((line + "\n").constData(), stdout);
        }
        std::fputs("Variable: Quitting,  Goodbye\n", stdout);
        return 0;
    }
    if (exit_code) {
        std::fprintf(stderr, "Error in packet.\nReason: notWritable\n");
        return exit_code;
    }
    if (!line.isEmpty())
        std::fputs((line + "\n").constData(), stdout);
    return 0;
}
