/*
 * Turns the typed values of a scenario file into big-endian register bytes, and parses the numbers
 * and times those values use. encode picks a branch by type name. The integer types share one
 * table of width and range and pass each blank-separated token through parse_int, while text,
 * bytes, ipv4 and alarms each have their own parser. Every failure goes through fail, which stores
 * the message when error is given and returns false; bytes is written only after the whole value
 * has parsed.
 */
#include "sim/Scenario_Value.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <QTextCodec>

namespace {

// Appends the low width bytes of v, most significant first: v = 0x1234 at width 2 appends 0x12
// then 0x34. A negative number cast to quint64 keeps its two's-complement low bytes, so -1 at
// width 2 gives FF FF.
void append_be(QByteArray &b, quint64 v, int width)
{
    for (int i = width - 1; i >= 0; --i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// Strips one pair of enclosing double quotes after trimming, so a quoted text keeps its inner
// blanks; a single quote character on its own is left as it is.
QString unquote(const QString &value)
{
    const QString v = value.trimmed();
    if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
        return v.mid(1, v.size() - 2);
    return v;
}

} // namespace

bool Scenario_Value::parse_int(const QString &text, qint64 *value, qint64 min, qint64 max)
{
    QString t = text.trimmed();
    bool negative = false;
    // The sign is removed first so that hex can carry one too: "-0x10" parses "0x10" as 16 and
    // becomes -16 before the range check.
    if (t.startsWith(QLatin1Char('-'))) {
        negative = true;
        t = t.mid(1);
    }
    bool ok = false;
    qint64 v = t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
        ? qint64(t.mid(2).toULongLong(&ok, 16))
        : t.toLongLong(&ok, 10);
    if (!ok)
        return false;
    if (negative)
        v = -v;
    if (v < min || v > max)
        return false;
    *value = v;
    return true;
}

bool Scenario_Value::parse_time(const QString &text, quint32 *seconds)
{
    qint64 plain = 0;
    // A plain number of seconds is tried first; only when that fails or lies outside 0 to
    // 0xFFFFFFFF is the text read as a date and time.
    if (parse_int(text, &plain, 0, 0xFFFFFFFFLL)) {
        *seconds = quint32(plain);
        return true;
    }
    const QDateTime t = QDateTime::fromString(text.simplified(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid())
        return false;
    // The parsed clock fields are taken as UTC, so the local time zone does not shift the result;
    // times before the epoch or past 32 bits are refused.
    const QDateTime utc(t.date(), t.time(), Qt::UTC);
    const qint64 s = utc.toSecsSinceEpoch();
    if (s < 0 || s > 0xFFFFFFFFLL)
        return false;
    *seconds = quint32(s);
    return true;
}

bool Scenario_Value::encode(const QString &type, const QString &value, QByteArray *bytes,
                            QString *error)
{
    QByteArray out;
    const QStringList tokens = value.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);

    struct Integer { const char *name; int width; qint64 min; qint64 max; };
    static const Integer integers[] = {
        {"u16", 2, 0, 0xFFFF},
        {"i16", 2, -0x8000, 0x7FFF},
        {"u32", 4, 0, 0xFFFFFFFFLL},
        {"i32", 4, -0x80000000LL, 0x7FFFFFFF},
        {"u64", 8, 0, 0x7FFFFFFFFFFFFFFFLL},
    };
    for (const auto &i : integers) {
        if (type != QLatin1String(i.name))
            continue;
        if (tokens.isEmpty())
            return fail(error, QStringLiteral("no value"));
        // Each token becomes one field of the type's width, so u16 with "1 2" yields 00 01 00 02.
        for (const QString &t : tokens) {
            qint64 v = 0;
            // u64 also takes the full 64-bit hex range
            bool ok = parse_int(t, &v, i.min, i.max);
            if (!ok && i.width == 8 && t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
                const quint64 u = t.mid(2).toULongLong(&ok, 16);
                v = qint64(u);
            }
            if (!ok)
                return fail(error, QStringLiteral("bad %1 value: %2").arg(type, t));
            append_be(out, quint64(v), i.width);
        }
        *bytes = out;
        return true;
    }

    // The size after "text:" is the exact field length: text:4 with "ab" gives the two encoded
    // bytes plus two zero bytes, and a text that encodes to more than 4 bytes is refused.
    if (type.startsWith(QLatin1String("text:"))) {
        bool ok = false;
        const int size = type.mid(5).toInt(&ok);
        if (!ok || size < 1 || size > 256)
            return fail(error, QStringLiteral("bad text size: %1").arg(type));
        QTextCodec *codec = QTextCodec::codecForName("Windows-1251");
        if (!codec)
            return fail(error, QStringLiteral("no Windows-1251 codec"));
        QByteArray text = codec->fromUnicode(unquote(value));
        if (text.size() > size)
            return fail(error, QStringLiteral("text longer than %1 bytes").arg(size));
        text.append(QByteArray(size - text.size(), '\0'));
        *bytes = text;
        return true;
    }

    if (type == QLatin1String("bytes")) {
        QString v = value;
        // Colons count as separators, so "0A:1B" and "0A 1B" both give two bytes; each token must
        // be one or two hex digits.
        v.replace(QLatin1Char(':'), QLatin1Char(' '));
        for (const QString &t : v.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            bool ok = false;
            const uint b = t.toUInt(&ok, 16);
            if (!ok || b > 0xFF || t.size() > 2)
                return fail(error, QStringLiteral("bad hex byte: %1").arg(t));
            out.append(char(b));
        }
        if (out.isEmpty())
            return fail(error, QStringLiteral("no bytes"));
        *bytes = out;
        return true;
    }

    if (type == QLatin1String("ipv4")) {
        // Exactly four dot-separated decimal parts, each 0 to 255, are required, stored in the
        // order written.
        const QStringList octets = value.trimmed().split(QLatin1Char('.'));
        if (octets.size() != 4)
            return fail(error, QStringLiteral("bad address: %1").arg(value.trimmed()));
        for (const QString &o : octets) {
            bool ok = false;
            const uint b = o.toUInt(&ok, 10);
            if (!ok || b > 255)
                return fail(error, QStringLiteral("bad address: %1").arg(value.trimmed()));
            out.append(char(b));
        }
        *bytes = out;
        return true;
    }

    if (type == QLatin1String("alarms")) {
        // field widths of an alarm bit set, A0 to A9
        static const int widths[10] = {4, 8, 4, 4, 8, 8, 8, 4, 4, 4};
        quint64 fields[10] = {};
        static const QRegularExpression field(QStringLiteral("^A([0-9])=(0x[0-9A-Fa-f]+|[0-9]+)$"));
        for (const QString &t : tokens) {
            const auto m = field.match(t);
            if (!m.hasMatch())
                return fail(error, QStringLiteral("bad alarm field: %1 (expected A<k>=<value>)").arg(t));
            const int k = m.captured(1).toInt();
            const QString number = m.captured(2);
            bool ok = false;
            const quint64 v = number.startsWith(QLatin1String("0x"))
                ? number.mid(2).toULongLong(&ok, 16)
                : number.toULongLong(&ok, 10);
            // Only four-byte fields are range-checked here; eight-byte fields take any 64-bit
            // value, and a field named twice keeps its last value.
            if (!ok || (widths[k] == 4 && v > 0xFFFFFFFFULL))
                return fail(error, QStringLiteral("bad alarm field: %1").arg(t));
            fields[k] = v;
        }
        for (int k = 0; k < 10; ++k)
            append_be(out, fields[k], widths[k]);
        *bytes = out;
        return true;
    }

    return fail(error, QStringLiteral("unknown type: %1").arg(type));
}
