// A stand-in snmpset for unit tests, run under the name "snmpset" from a folder put first on
// PATH. It takes the tool's arguments ("... -- <address> ZELMOR-KRD7::<object> <type> <value>")
// and answers as snmpset does against an agent that takes the value: the echo line
// "ZELMOR-KRD7::<object> = INTEGER: 5", "= STRING: \"...\"" (quotes and backslashes escaped),
// "= Hex-STRING: CE E0 " or "= \"\"". The folder named by KRD7_SNMPSET_DIR steers it:
//   calls               each run appends "<object> <type> <value bytes in hex>"
//   echo-<object>       the echo says this after " = " instead (an echo other than the value)
//   exit-<object>       no echo: an error on stderr and this exit code (1 a time-out, 2 refused)
//   sleep-<object>      milliseconds to wait before answering

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const int end = args.indexOf(QStringLiteral("--"));
    if (end >= 0)
        args = args.mid(end + 2);
    else
        args = args.mid(qMax(0, args.size() - 3));
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: snmpset ... -- <address> <object> <type> <value>\n");
        return 1;
    }
    const QString full = args[0];
    const QString object = full.section(QStringLiteral("::"), -1);
    const QString type = args[1];
    const QByteArray value = args[2].toLocal8Bit();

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
    } else if (type == QLatin1String("s")) {
        bytes = value;
        echo = octet_echo(bytes);
    } else if (type == QLatin1String("x")) {
        bytes = value == "0x" ? QByteArray() : QByteArray::fromHex(value);
        echo = octet_echo(bytes);
    } else {
        std::fprintf(stderr, "%s: Bad variable type\n", qPrintable(full));
        return 1;
    }

    const QString dir = qEnvironmentVariable("KRD7_SNMPSET_DIR");
    if (!dir.isEmpty()) {
        QFile calls(dir + QStringLiteral("/calls"));
        if (calls.open(QIODevice::Append))
            calls.write(object.toUtf8() + ' ' + type.toUtf8() + ' ' + bytes.toHex() + '\n');
        bool found = false;
        const QByteArray sleep = read_file(dir + QStringLiteral("/sleep-") + object, &found);
        if (found)
            QThread::msleep(sleep.toULong());
        const QByteArray code = read_file(dir + QStringLiteral("/exit-") + object, &found);
        if (found) {
            std::fprintf(stderr, "Error in packet.\nReason: notWritable\n");
            return code.toInt();
        }
        const QByteArray other = read_file(dir + QStringLiteral("/echo-") + object, &found);
        if (found)
            echo = other;
    }
    std::fputs((full.toUtf8() + " = " + echo + "\n").constData(), stdout);
    return 0;
}
