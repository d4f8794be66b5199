/*
 * Reads a scenario text line by line into Controller_Data. Each line is a section header in
 * brackets or a key = value pair under the current section. Comments start with # outside double
 * quotes. Controller, settings, input, event and SNMP lines change the data as soon as they are
 * read. Test sections are only collected, and written to the test files after the whole text has
 * parsed. The first bad line stops the run and reports name:line: message, and changes made by
 * earlier lines stay in place. Scenario_Loader wraps this in load_file and load_text.
 */
#include "sim/Scenario_Loader.h"

#include "sim/Scenario_Value.h"

#include <QFile>
#include <QStringList>
#include <QVector>
#include <cmath>
#include <vector>

namespace {

// time is the point's clock time and seconds is its elapsed time. A point with no temperature has
// has_temperature false.
struct Test_Point
{
    quint32 time = 0;
    quint32 seconds = 0;
    double capacity_ah = 0;
    double voltage = 0;
    bool has_temperature = false;
    double temperature = 0;
    double current = 0;
};

// A test section defaults to group mask 1 and 4 monoblocks. line records the header line so an
// empty test can be reported at it.
struct Test_Section
{
    bool is_short = false;
    int slot = 0;
    int line = 0;
    int rated_capacity = 0;
    int groups = 1;
    int monoblocks = 4;
    int result = 0;
    std::vector<Test_Point> points;
};

// removes a comment that starts outside quotes
QString strip_comment(const QString &line)
{
    // Each double quote toggles the quoted state, so a # inside a quoted value is kept.
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        if (line[i] == QLatin1Char('"'))
            quoted = !quoted;
        else if (line[i] == QLatin1Char('#') && !quoted)
            return line.left(i);
    }
    return line;
}

// The kind words end, start and fact map to 0, 1 and 2. Any other word must be a number from 0 to
// 0xFFFF, and -1 means it is not valid.
int kind_code(const QString &word)
{
    if (word == QLatin1String("end"))
        return 0;
    if (word == QLatin1String("start"))
        return 1;
    if (word == QLatin1String("fact"))
        return 2;
    qint64 v = 0;
    return Scenario_Value::parse_int(word, &v, 0, 0xFFFF) ? int(v) : -1;
}

QVector<quint16> event_words(quint32 time, int kind, int code, int extra)
{
    // An event record is six words: 0, extra, time high, time low, kind and code.
    return {0, quint16(extra), quint16(time >> 16), quint16(time & 0xFFFF), quint16(kind),
            quint16(code)};
}

quint16 scaled(double value, double scale)
{
    // Rounded, then cut to 16 bits, so a negative value wraps. For example, -1.5 at scale 10 gives
    // -15, stored as 0xFFF1.
    return quint16(std::lround(value * scale) & 0xFFFF);
}

void write_test(Controller_Data *data, const Test_Section &t)
{
    // The file to write is chosen by the test's kind and slot.
    const int file = t.is_short ? File_Store::short_test_file(t.slot)
                                : File_Store::standard_test_file(t.slot);
    int group_count = 0;
    // Counts the set bits of the 8-bit group mask. For example, mask 0b101 gives 2 groups.
    for (int g = 0; g < 8; ++g)
        group_count += (t.groups >> g) & 1;

    // Each point takes 16 records: record 16*p is its summary and records 16*p+1 to 16*p+8 hold
    // groups 0 to 7.
    for (int p = 0; p < int(t.points.size()); ++p) {
        const Test_Point &pt = t.points[p];
        // Only the last point's record carries the test's result. Every earlier record carries 1.
        const bool summary = p == int(t.points.size()) - 1;
        // Capacity is stored in thousandths of the Ah value, so 12.3456 Ah becomes 12346.
        const quint32 capacity = quint32(std::lround(pt.capacity_ah * 1000));
        // 0x7FFF marks a missing temperature here and in the group blocks below.
        const quint16 temperature = pt.has_temperature ? scaled(pt.temperature, 10) : 0x7FFF;
        // a point record carries result 1; the last record is the test's summary
        QVector<quint16> record{0, 0, quint16(pt.time >> 16), quint16(pt.time & 0xFFFF),
                                quint16(pt.seconds >> 16), quint16(pt.seconds & 0xFFFF),
                                quint16(summary ? t.result : 1), quint16(t.groups),
                                quint16(capacity >> 16), quint16(capacity & 0xFFFF),
                                scaled(pt.voltage, 100), temperature, scaled(pt.current, 100),
                                quint16(t.rated_capacity)};
        data->files.write(file, 16 * p, record);

        for (int g = 0; g < 8; ++g) {
            if (!((t.groups >> g) & 1))
                continue;
            // The capacity is split evenly over the groups by integer division. For example, 10001
            // over 2 groups gives 5000 each.
            const quint32 group_capacity = group_count ? capacity / quint32(group_count) : 0;
            QVector<quint16> block{0, quint16(group_capacity >> 16), quint16(group_capacity & 0xFFFF)};
            for (int k = 0; k < 30; ++k) {
                if (k < t.monoblocks) {
                    // The spread is a fixed pattern from -12 to +12 mV. For example, p=0, g=0, k=1
                    // gives (5 - 4) * 3 = 3 mV.
                    const int spread = ((p * 7 + g * 13 + k * 5) % 9 - 4) * 3;   // mV
                    // The point voltage is shared evenly over the monoblocks. For example, 48.0 V
                    // over 4 monoblocks gives 12000 mV before the spread.
                    const long mv = std::lround(pt.voltage * 1000 / t.monoblocks) + spread;
                    // The value is clamped to 0 to 65534, which keeps 0xFFFF free for the unused
                    // slots below.
                    block.append(quint16(qBound(0L, mv, 65534L)));
                    block.append(pt.has_temperature
                                     ? quint16(std::lround(pt.temperature * 10) + (k * 3 + g) % 5 - 2)
                                     : quint16(0x7FFF));
                } else {
                    // The slots past the test's monoblock count are filled with 0xFFFF for voltage
                    // and 0x7FFF for temperature, so every group block has 30 pairs.
                    block.append(0xFFFF);
                    block.append(0x7FFF);
                }
            }
            data->files.write(file, 16 * p + 1 + g, block);
        }
    }
}

// Holds the parse state: the current section, the line number for messages, and the test sections
// collected so far.
class Loader
{
public:
    Loader(Controller_Data *d, const QString &n) : data(d), name(n) {}

    bool run(const QString &text, QString *error);

private:
    bool fail(const QString &message)
    {
        // Keeps the message to report and returns false, so callers can write return fail(...).
        message_text = QStringLiteral("%1:%2: %3").arg(name).arg(line_number).arg(message);
        return false;
    }
    bool section_header(const QString &line);
    bool controller_key(const QString &key, const QString &value);
    bool typed_line(const QString &key, const QString &value);
    bool event_line(const QString &key, const QString &value);
    bool test_key(const QString &key, const QString &value);
    bool snmp_key(const QString &key, const QString &value);

    Controller_Data *data;
    QString name;
    QString message_text;
    int line_number = 0;
    QString section;
    std::vector<Test_Section> tests;
};

bool Loader::run(const QString &text, QString *error)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        ++line_number;
        // Comments are removed before trimming, so a line holding only a comment is skipped as
        // empty.
        const QString line = strip_comment(raw).trimmed();
        if (line.isEmpty())
            continue;
        bool ok = true;
        if (line.startsWith(QLatin1Char('['))) {
            ok = section_header(line);
        } else {
            const int eq = line.indexOf(QLatin1Char('='));
            if (eq < 0) {
                ok = fail(QStringLiteral("expected <key> = <value>"));
            } else {
                // simplified turns runs of blanks in the key into single spaces, which typed_line
                // splits into address and type.
                const QString key = line.left(eq).simplified();
                const QString value = line.mid(eq + 1).trimmed();
                if (section == QLatin1String("controller"))
                    ok = controller_key(key, value);
                else if (section == QLatin1String("settings") || section == QLatin1String("input")
                         || section == QLatin1String("settings_read_only"))
                    ok = typed_line(key, value);
                else if (section == QLatin1String("events"))
                    ok = event_line(key, value);
                else if (section == QLatin1String("test"))
                    ok = test_key(key, value);
                else if (section == QLatin1String("snmp"))
                    ok = snmp_key(key, value);
                else
                    ok = fail(QStringLiteral("value outside a section"));
            }
        }
        // The first failing line ends the run. Lines read before it have already changed the data.
        if (!ok) {
            *error = message_text;
            return false;
        }
    }
    // Tests are written only once the whole text is valid. A test without points is reported at
    // its header line.
    for (const Test_Section &t : tests) {
        if (t.points.empty()) {
            line_number = t.line;
            *error = QStringLiteral("%1:%2: a test needs at least one point").arg(name).arg(t.line);
            return false;
        }
        write_test(data, t);
    }
    return true;
}

bool Loader::section_header(const QString &line)
{
    if (!line.endsWith(QLatin1Char(']')))
        return fail(QStringLiteral("bad section header"));
    // The text between the brackets is split on single spaces after simplifying. A test header
    // needs exactly a word and a slot.
    const QStringList parts = line.mid(1, line.size() - 2).simplified().split(QLatin1Char(' '));
    const QString word = parts.value(0);
    if (parts.size() == 1
        && (word == QLatin1String("controller") || word == QLatin1String("settings")
            || word == QLatin1String("settings_read_only") || word == QLatin1String("input")
            || word == QLatin1String("events") || word == QLatin1String("snmp"))) {
        section = word;
        return true;
    }
    if (parts.size() == 2
        && (word == QLatin1String("standard_test") || word == QLatin1String("short_test"))) {
        qint64 slot = 0;
        if (!Scenario_Value::parse_int(parts[1], &slot, 0, 5))
            return fail(QStringLiteral("test slot must be 0 to 5"));
        // The same slot may appear once as a standard test and once as a short test, but not twice
        // as the same kind.
        for (const auto &t : tests)
            if (t.slot == slot && t.is_short == (word == QLatin1String("short_test")))
                return fail(QStringLiteral("test slot %1 given twice").arg(slot));
        Test_Section t;
        t.is_short = word == QLatin1String("short_test");
        t.slot = int(slot);
        t.line = line_number;
        tests.push_back(t);
        // Later test keys go to tests.back(), which is the section just pushed.
        section = QStringLiteral("test");
        return true;
    }
    return fail(QStringLiteral("unknown section: %1").arg(line));
}

bool Loader::controller_key(const QString &key, const QString &value)
{
    qint64 v = 0;
    auto number = [&](qint64 max) { return Scenario_Value::parse_int(value, &v, 0, max); };
    if (key == QLatin1String("protocol_version") || key == QLatin1String("software_version")) {
        if (!number(0xFFFF))
            return fail(QStringLiteral("bad value"));
        // The protocol version goes into input register 1 and the software version into register
        // 2.
        data->input.set(key == QLatin1String("protocol_version") ? 1 : 2, quint16(v));
    } else if (key == QLatin1String("serial_number")) {
        if (!number(0xFFFFFFFFLL))
            return fail(QStringLiteral("bad value"));
        // The 32-bit serial number is split over registers 3 and 4, high word first.
        data->input.set(3, quint16(v >> 16));
        data->input.set(4, quint16(v & 0xFFFF));
    } else if (key == QLatin1String("clock")) {
        quint32 seconds = 0;
        if (!Scenario_Value::parse_time(value, &seconds))
            return fail(QStringLiteral("bad time (yyyy-MM-dd hh:mm:ss, UTC)"));
        data->clock.set(seconds);
    } else if (key == QLatin1String("clock_running")) {
        if (value != QLatin1String("yes") && value != QLatin1String("no"))
            return fail(QStringLiteral("expected yes or no"));
        data->clock.set_running(value == QLatin1String("yes"));
    } else if (key == QLatin1String("monitoring_password")) {
        QByteArray text;
        QString message;
        // The password is encoded with the text:6 type, and any encode message is reported as it
        // is.
        if (!Scenario_Value::encode(QStringLiteral("text:6"), value, &text, &message))
            return fail(message);
        data->settings.set_monitoring_password(text);
    } else if (key == QLatin1String("newest_event")) {
        // The index must lie from 0 to event_records - 1.
        if (!number(File_Store::event_records - 1))
            return fail(QStringLiteral("bad event index"));
        data->input.set(8, quint16(v));
    } else if (key == QLatin1String("newest_standard_test") || key == QLatin1String("newest_short_test")) {
        if (!number(5))
            return fail(QStringLiteral("test slot must be 0 to 5"));
        // The newest standard test slot goes into register 10 and the newest short test slot into
        // register 16.
        data->input.set(key == QLatin1String("newest_standard_test") ? 10 : 16, quint16(v));
    } else {
        return fail(QStringLiteral("unknown key: %1").arg(key));
    }
    return true;
}

bool Loader::typed_line(const QString &key, const QString &value)
{
    // The key must be exactly "<address> <type>", for example "0x0800 u16".
    const QStringList parts = key.split(QLatin1Char(' '));
    if (parts.size() != 2)
        return fail(QStringLiteral("expected <address> <type> = <value>"));
    qint64 address = 0;
    if (!Scenario_Value::parse_int(parts[0], &address, 0, 0xFFFF))
        return fail(QStringLiteral("bad address: %1").arg(parts[0]));
    QByteArray bytes;
    QString message;
    if (!Scenario_Value::encode(parts[1], value, &bytes, &message))
        return fail(message);

    if (section == QLatin1String("settings")) {
        // In the settings section the address is a byte offset into the settings record starting
        // at 4. The bytes replace the record at address - 4.
        if (address < 4 || address + bytes.size() > 4 + 2 * Settings_Store::write_words)
            return fail(QStringLiteral("outside the settings record (offsets 4 to 1765)"));
        data->settings.bytes().replace(int(address) - 4, bytes.size(), bytes);
        return true;
    }
    // Register sections take whole 16-bit words, each made of two bytes with the high byte first.
    if (bytes.size() % 2)
        return fail(QStringLiteral("registers need an even number of bytes"));
    for (int i = 0; i < bytes.size() / 2; ++i) {
        const int reg = int(address) + i;
        const quint16 word = quint16((quint8(bytes[2 * i]) << 8) | quint8(bytes[2 * i + 1]));
        if (section == QLatin1String("input")) {
            // set returns false for an address outside the live blocks. That stops the line, but
            // words of the same line already written stay written.
            if (!data->input.set(reg, word))
                return fail(QStringLiteral("register 0x%1 is outside the live blocks").arg(reg, 0, 16));
        } else {
            // read_only_index returns a negative value for a register that is not among the
            // read-only settings, and that line is refused.
            const int index = Settings_Store::read_only_index(reg - Settings_Store::read_start);
            if (index < 0)
                return fail(QStringLiteral("register 0x%1 is not a read-only settings register").arg(reg, 0, 16));
            data->settings.set_read_only(index, word);
        }
    }
    return true;
}

bool Loader::event_line(const QString &key, const QString &value)
{
    const QStringList v = value.simplified().split(QLatin1Char(' '));
    if (key == QLatin1String("fill")) {
        // fill = <first> <count> <date> <time> <step> : <kind>/<code> ...
        qint64 first = 0, count = 0, step = 0;
        quint32 time = 0;
        // A fill line needs at least one kind/code pair after the ":" as field 6, a first index, a
        // count of at least 1 and a step of at least one second.
        if (v.size() < 7 || v[5] != QLatin1String(":")
            || !Scenario_Value::parse_int(v[0], &first, 0, File_Store::event_records - 1)
            || !Scenario_Value::parse_int(v[1], &count, 1, File_Store::event_records)
            || !Scenario_Value::parse_time(v[2] + QLatin1Char(' ') + v[3], &time)
            || !Scenario_Value::parse_int(v[4], &step, 1, 1000000))
            return fail(QStringLiteral("expected fill = <first> <count> <date> <time> <step s> : <kind>/<code>..."));
        QVector<QPair<int, int>> pattern;
        for (int i = 6; i < v.size(); ++i) {
            const int kind = kind_code(v[i].section(QLatin1Char('/'), 0, 0));
            qint64 code = 0;
            if (kind < 0 || !Scenario_Value::parse_int(v[i].section(QLatin1Char('/'), 1), &code, 0, 0xFFFF))
                return fail(QStringLiteral("bad event: %1 (expected <kind>/<code>)").arg(v[i]));
            pattern.append({kind, int(code)});
        }
        // Slot indices wrap around the event file, and the pattern repeats. With two pairs, events
        // 0, 2 and 4 use the first pair and are spaced step seconds apart.
        for (int i = 0; i < count; ++i) {
            const auto &e = pattern[i % pattern.size()];
            data->files.write(File_Store::event_file, int((first + i) % File_Store::event_records),
                              event_words(quint32(time + i * step), e.first, e.second, 0));
        }
        return true;
    }

    qint64 index = 0;
    if (!Scenario_Value::parse_int(key, &index, 0, File_Store::event_records - 1))
        return fail(QStringLiteral("bad event index: %1").arg(key));
    // "erased" clears the slot instead of writing an event.
    if (value == QLatin1String("erased")) {
        data->files.erase(File_Store::event_file, int(index));
        return true;
    }
    quint32 time = 0;
    qint64 code = 0, extra = 0;
    // value(2) yields an empty string for a short line, so kind_code gives -1 and the size check
    // below reports it.
    const int kind = kind_code(v.value(2));
    if (v.size() < 4 || v.size() > 5
        || !Scenario_Value::parse_time(v[0] + QLatin1Char(' ') + v[1], &time) || kind < 0
        || !Scenario_Value::parse_int(v[3], &code, 0, 0xFFFF)
        || (v.size() == 5 && !Scenario_Value::parse_int(v[4], &extra, 0, 0xFFFF)))
        return fail(QStringLiteral("expected <index> = <date> <time> <kind> <code> [<extra>]"));
    data->files.write(File_Store::event_file, int(index), event_words(time, kind, int(code), int(extra)));
    return true;
}

bool Loader::snmp_key(const QString &key, const QString &value)
{
    // test values of the agent: blanks would split the snmpd.conf line
    Snmp_Access &a = data->snmp_access;
    if (key == QLatin1String("read_community") || key == QLatin1String("write_community")) {
        // An empty value or one holding a blank or a double quote is refused as a community.
        if (value.isEmpty() || value.contains(QLatin1Char(' ')) || value.contains(QLatin1Char('"')))
            return fail(QStringLiteral("a community is one word"));
        (key == QLatin1String("read_community") ? a.read_community : a.write_community) = value;
        return true;
    }
    if (key == QLatin1String("user")) {
        Snmp_User user;
        QString message;
        if (!Snmp_User::parse(value, &user, &message))
            return fail(message);
        a.users.append(user);
        return true;
    }
    return fail(QStringLiteral("unknown key: %1").arg(key));
}

bool Loader::test_key(const QString &key, const QString &value)
{
    // Test keys are only reached after a test header has pushed a section, so back() refers to an
    // existing test.
    Test_Section &t = tests.back();
    qint64 v = 0;
    if (key == QLatin1String("rated_capacity")) {
        if (!Scenario_Value::parse_int(value, &v, 0, 0xFFFF))
            return fail(QStringLiteral("bad capacity"));
        t.rated_capacity = int(v);
    } else if (key == QLatin1String("groups")) {
        if (!Scenario_Value::parse_int(value, &v, 0, 0xFF))
            return fail(QStringLiteral("bad group mask"));
        t.groups = int(v);
    } else if (key == QLatin1String("monoblocks")) {
        if (!Scenario_Value::parse_int(value, &v, 1, 30))
            return fail(QStringLiteral("monoblocks must be 1 to 30"));
        t.monoblocks = int(v);
    } else if (key == QLatin1String("result")) {
        // The result may be a negative signed word or an unsigned one from 0 to 0xFFFF.
        if (!Scenario_Value::parse_int(value, &v, -0x8000, 0xFFFF))
            return fail(QStringLiteral("bad result code"));
        t.result = int(v);
    } else if (key == QLatin1String("point")) {
        const QStringList p = value.simplified().split(QLatin1Char(' '));
        Test_Point pt;
        qint64 seconds = 0;
        // A point has seven fields: date, time, elapsed seconds, Ah, V, temperature or "-", and A.
        bool ok = p.size() == 7 && Scenario_Value::parse_time(p[0] + QLatin1Char(' ') + p[1], &pt.time)
            && Scenario_Value::parse_int(p[2], &seconds, 0, 0xFFFFFFFFLL);
        // tt starts true so a "-" temperature, which is not parsed, still passes the check.
        bool c = false, u = false, a = false, tt = true;
        if (ok) {
            pt.seconds = quint32(seconds);
            pt.capacity_ah = p[3].toDouble(&c);
            pt.voltage = p[4].toDouble(&u);
            pt.has_temperature = p[5] != QLatin1String("-");
            if (pt.has_temperature)
                pt.temperature = p[5].toDouble(&tt);
            pt.current = p[6].toDouble(&a);
        }
        if (!ok || !c || !u || !a || !tt)
            return fail(QStringLiteral("expected point = <date> <time> <s> <Ah> <V> <degC|-> <A>"));
        // With 16 records per point, 22 points use records 0 to 351.
        if (t.points.size() == 22)
            return fail(QStringLiteral("a test holds at most 22 points"));
        t.points.push_back(pt);
    } else {
        return fail(QStringLiteral("unknown key: %1").arg(key));
    }
    return true;
}

} // namespace

bool Scenario_Loader::load_file(const QString &path, Controller_Data *data, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the scenario %1: %2").arg(path, file.errorString());
        return false;
    }
    // The file is read as UTF-8, and its path serves as the name in error messages.
    return load_text(QString::fromUtf8(file.readAll()), data, error, path);
}

bool Scenario_Loader::load_text(const QString &text, Controller_Data *data, QString *error,
                                const QString &name)
{
    Loader loader(data, name);
    return loader.run(text, error);
}
