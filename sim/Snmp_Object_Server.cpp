/*
 * Serves SNMP get, get-next and set requests on numeric identifiers by mapping each MIB scalar or
 * column to a place in the controller data, as described by the object's source text. The
 * constructor parses each value object's source into a Leaf and sorts the leaves by identifier, so
 * lookups can binary-search them. rows_of decides which table rows exist, counting or listing them
 * from the live data. Reads go through value_of; writes go through set and write, which check
 * type, range and length before changing settings, the clock, masks, the battery command or
 * contactors. The fault switches are consulted on each request to hide objects, cut the view short
 * or limit journal rows.
 */
#include "sim/Snmp_Object_Server.h"

#include "sim/Live_State.h"
#include "sim/Snmp_Controller_View.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Snmp_Controller_View;

namespace {

using Source = Snmp_Object_Server::Source;

// Reads a decimal number, or a hexadecimal one after a "0x" prefix; the result reports whether the
// digits parsed, so "0x1G" or "" fail.
bool to_int(const QString &text, int *value)
{
    bool ok = false;
    *value = text.startsWith(QLatin1String("0x")) ? text.mid(2).toInt(&ok, 16) : text.toInt(&ok);
    return ok;
}

// Parses a source text of the form kind[.form][:number...]; for example "in.bits2-11:0x200:4"
// gives an input source with form "bits2-11", address 512 and stride_1 4. Returns false for an
// unknown kind, a form outside the fixed lists, or the wrong count of numbers.
bool parse_source(const QString &text, Source *s)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    const QString head = parts[0];
    const QString kind = head.section(QLatin1Char('.'), 0, 0);
    // This is everything after the first dot, so a form may itself contain dots.
    s->form = head.section(QLatin1Char('.'), 1);
    // Fills up to three numbers from parts[first] onward. It fails on a fourth number or on one
    // that does not parse, and it needs at least one, so "in.u16" alone is refused.
    auto numbers = [&](int first, int *a, int *b, int *c) {
        int *out[3] = {a, b, c};
        for (int i = first; i < parts.size(); ++i)
            if (i - first > 2 || !to_int(parts[i], out[i - first]))
                return false;
        return parts.size() > first;
    };
    // A setting source takes at most an address and one stride; a third number still parses but is
    // dropped here.
    int unused = 0;
    if (kind == QLatin1String("in")) {
        s->kind = Source::Kind::input;
        return numbers(1, &s->address, &s->stride_1, &s->stride_2);
    }
    if (kind == QLatin1String("set")) {
        s->kind = Source::Kind::setting;
        return numbers(1, &s->address, &s->stride_1, &unused);
    }
    // clock and relay are compared against the whole text, so any form or number after them is
    // refused.
    if (text == QLatin1String("clock")) {
        s->kind = Source::Kind::clock;
        return true;
    }
    if (text == QLatin1String("relay")) {
        s->kind = Source::Kind::relay;
        return true;
    }
    if (kind == QLatin1String("mask") || kind == QLatin1String("alarm") || kind == QLatin1String("contactor")) {
        s->kind = kind == QLatin1String("mask") ? Source::Kind::mask
                : kind == QLatin1String("alarm") ? Source::Kind::alarm : Source::Kind::contactor;
        // Needs exactly one number, which goes to Source::number.
        return parts.size() == 2 && to_int(parts[1], &s->number);
    }
    static const QStringList journal{"number", "time", "mode", "event"};
    static const QStringList test{"start", "length", "capacity", "voltage", "rated", "result",
                                  "temperature", "current", "group1", "group2", "group3", "group4"};
    static const QStringList point{"timer", "voltage", "current", "capacity", "temperature"};
    static const QStringList command{"standard", "short", "equalizing"};
    if (kind == QLatin1String("journal") && journal.contains(s->form))
        s->kind = Source::Kind::journal;
    else if (kind == QLatin1String("test") && test.contains(s->form))
        s->kind = Source::Kind::test;
    else if (kind == QLatin1String("point") && point.contains(s->form))
        s->kind = Source::Kind::point;
    else if (kind == QLatin1String("command") && command.contains(s->form))
        s->kind = Source::Kind::command;
    else
        return false;
    // These kinds take their meaning from the form alone and accept no numbers.
    return parts.size() == 1;
}

// Orders identifiers arc by arc, with a prefix before its extensions: {1,3} < {1,3,0} < {1,4}.
// Returns -1, 0 or 1.
int compare(const QVector<int> &a, const QVector<int> &b)
{
    const int n = std::min(a.size(), b.size());
    for (int i = 0; i < n; ++i)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Also true when oid equals prefix.
bool starts_with(const QVector<int> &oid, const QVector<int> &prefix)
{
    return oid.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), oid.begin());
}

// "bits2-11" -> 2, 11; "bit3" -> 3, 3
bool bit_range(const QString &form, int *low, int *high)
{
    // low and high must stay inside one 16-bit word, so "bit16" or "bits5-3" fail.
    static const QRegularExpression re(QStringLiteral("^bits?(\\d+)(?:-(\\d+))?$"));
    const auto m = re.match(form);
    if (!m.hasMatch())
        return false;
    *low = m.captured(1).toInt();
    *high = m.captured(2).isEmpty() ? *low : m.captured(2).toInt();
    return *low <= *high && *high < 16;
}

// Gives the width digits after the prefix: "text10" with "text" gives 10, and a form without the
// prefix gives 0.
int text_width(const QString &form, const char *prefix)
{
    const QString p = QLatin1String(prefix);
    return form.startsWith(p) ? form.mid(p.size()).toInt() : 0;
}

// Cuts stored text at its first NUL; without one, the bytes are kept whole.
QByteArray until_zero(const QByteArray &bytes)
{
    const int z = bytes.indexOf('\0');
    return z < 0 ? bytes : bytes.left(z);
}

bool parse_quad(const QByteArray &text, int parts, char separator, QByteArray *bytes)
{
    const QList<QByteArray> p = text.split(separator);
    if (p.size() != parts)
        return false;
    QByteArray out;
    for (const QByteArray &x : p) {
        bool ok = false;
        const int v = x.toInt(&ok, 10);
        if (x.isEmpty() || x.size() > 3 || !ok || v < 0 || v > 255)
            return false;
        out.append(char(v));
    }
    *bytes = out;
    return true;
}

// the battery procedure of a command object: start and stop codes and its alarm bit A2
struct Procedure { int start; int stop; int bit; };
// Any form other than short or equalizing, standard included, gets the last set of codes.
Procedure procedure_of(const QString &form)
{
    if (form == QLatin1String("short"))
        return {5, 4, 30};
    if (form == QLatin1String("equalizing"))
        return {3, 2, 5};
    return {1, 0, 6};
}

} // namespace

// Only value objects become leaves. A column's table is its grandparent: the column's parent is
// looked up, then that object's parent. If a source cannot be parsed, error_text is set and the
// constructor returns before sorting and before filling names.
Snmp_Object_Server::Snmp_Object_Server(const Mib_Table &table, Controller_Data &controller,
                                       const Snmp_Faults &fault_switches)
    : mib(table), data(controller), faults(fault_switches)
{
    for (const Mib_Object &o : mib.objects) {
        if (!o.is_value())
            continue;
        Leaf leaf;
        leaf.object = &o;
        if (o.kind == Mib_Object::Kind::column)
            leaf.table = mib.find(mib.find(o.parent)->parent);
        if (!parse_source(o.source, &leaf.source)) {
            error_text = QStringLiteral("%1: cannot serve the source %2").arg(o.name, o.source);
            return;
        }
        leaves.append(leaf);
    }
    // first_leaf's binary search and get_next's walk both rely on this sorted order.
    std::sort(leaves.begin(), leaves.end(), [](const Leaf &a, const Leaf &b) {
        return compare(a.object->oid, b.object->oid) < 0;
    });
    // names covers every object, groups and tables included, so name_of can name identifiers that
    // are not instances.
    for (const Mib_Object &o : mib.objects)
        names.insert(oid_text(o.oid), o.name);
}

// An instance of a leaf gets the leaf's name followed by its index arcs. Otherwise the longest
// prefix found in names is used with the remaining arcs, so a table's identifier plus {1} gives
// "<table name>.1". When no prefix is known, the dotted numbers are returned.
QString Snmp_Object_Server::name_of(const QVector<int> &oid) const
{
    QVector<int> index;
    if (const Leaf *leaf = leaf_of(oid, &index)) {
        QString name = leaf->object->name;
        for (int arc : qAsConst(index))
            name += QLatin1Char('.') + QString::number(arc);
        return name;
    }
    for (int n = oid.size(); n > 0; --n) {
        const auto found = names.constFind(oid_text(oid.mid(0, n)));
        if (found == names.constEnd())
            continue;
        QString name = *found;
        for (int i = n; i < oid.size(); ++i)
            name += QLatin1Char('.') + QString::number(oid[i]);
        return name;
    }
    return QString::fromLatin1(oid_text(oid));
}

// Only setting sources whose form starts with secret or key count; value_of returns empty octets
// for the same forms.
bool Snmp_Object_Server::secret(const QVector<int> &oid) const
{
    QVector<int> index;
    const Leaf *leaf = leaf_of(oid, &index);
    return leaf && leaf->source.kind == Source::Kind::setting
           && (leaf->source.form.startsWith(QLatin1String("secret"))
               || leaf->source.form.startsWith(QLatin1String("key")));
}

// Outer quotes are dropped only when both ends carry one and there are at least two bytes. An
// "octet" value is read as hex with spaces removed, so "41 42" gives two bytes. An integer that
// does not parse becomes 0; set guards against that by checking the text first for int objects.
Snmp_Object_Server::Value Snmp_Object_Server::set_value(const QByteArray &type, const QByteArray &text)
{
    Value value;
    QByteArray body = text.trimmed();
    if (body.size() >= 2 && body.startsWith('"') && body.endsWith('"'))
        body = body.mid(1, body.size() - 2);
    if (type == "integer") {
        value.number = body.toLongLong();
    } else if (type == "octet") {
        value.integer = false;
        value.octets = QByteArray::fromHex(body.replace(' ', ""));
    } else {
        value.integer = false;
        value.octets = body;
    }
    return value;
}

// Empty parts are skipped, so a leading dot or doubled dots are accepted: ".1.3.6" gives {1,3,6}.
// Any part that is not a non-negative integer makes the whole result empty.
QVector<int> Snmp_Object_Server::parse_oid(const QByteArray &text)
{
    QVector<int> oid;
    for (const QByteArray &part : text.trimmed().split('.')) {
        if (part.isEmpty())
            continue;
        bool ok = false;
        const int v = part.toInt(&ok);
        if (!ok || v < 0)
            return {};
        oid.append(v);
    }
    return oid;
}

// Each arc is preceded by a dot, so {1,3,6} gives ".1.3.6"; the same form keys the names hash.
QByteArray Snmp_Object_Server::oid_text(const QVector<int> &oid)
{
    QByteArray text;
    for (int arc : oid)
        text += '.' + QByteArray::number(arc);
    return text;
}

// The table's rows key chooses the rule. A plain number fixes the count. "AxB" lists every pair
// with a as the outer loop, so "2x2" gives {1,1},{1,2},{2,1},{2,2}, the ascending order Rows
// requires. Other keys count from live data, and an unknown key gives no rows.
Snmp_Object_Server::Rows Snmp_Object_Server::rows_of(const Mib_Object &table) const
{
    Rows r;
    const QString &key = table.rows;
    static const QRegularExpression grid(QStringLiteral("^(\\d+)x(\\d+)$"));
    const auto m = grid.match(key);
    bool ok = false;
    // Tried before the grid pattern; "3" gives rows 1..3.
    const int fixed = key.toInt(&ok);
    if (ok) {
        r.count = fixed;
    } else if (m.hasMatch()) {
        for (int a = 1; a <= m.captured(1).toInt(); ++a)
            for (int b = 1; b <= m.captured(2).toInt(); ++b)
                r.list.append({a, b});
    } else if (key == QLatin1String("alarm1") || key == QLatin1String("alarm2")) {
        r.count = active_codes(data, alarm_events(mib.events), key == QLatin1String("alarm1") ? 0 : 1).size();
    } else if (key == QLatin1String("dzu")) {
        // Setting word 1150 is read as the row count, capped at 180.
        r.count = std::min<int>(setting_u16(data, 1150), 180);
    } else if (key == QLatin1String("bms")) {
        r.count = std::min<int>(data.input.value(0x1300), 16);
    } else if (key == QLatin1String("journal")) {
        // faults.rows gives -1 when no rows rule covers this table, and that value is passed to
        // journal_list as the entry count.
        r.count = journal_list(faults.rows(table.oid)).size();
    } else if (key == QLatin1String("standard_tests") || key == QLatin1String("short_tests")) {
        // Only the test numbers 1..4 that have records become rows, each as a one-arc index.
        for (int k = 1; k <= 4; ++k)
            if (!test_records(data, key == QLatin1String("short_tests"), k).isEmpty())
                r.list.append(QVector<int>{k});
    } else if (key.startsWith(QLatin1String("points"))) {
        // Each points table has 22 rows when its test (the number after "points") has records, and
        // none otherwise.
        r.count = test_records(data, false, key.mid(6).toInt()).isEmpty() ? 0 : 22;
    } else {
        r.count = 0;
    }
    return r;
}

// The cache is rebuilt only when input register 8 or the requested entry count changes. The
// returned reference is to the cache itself, so its contents change when a later call rebuilds it.
const QVector<Journal_Entry> &Snmp_Object_Server::journal_list(int entries) const
{
    const int newest = data.input.value(8);
    if (newest != journal_newest || entries != journal_entries) {
        journal_cache = journal(data, entries);
        journal_newest = newest;
        journal_entries = entries;
    }
    return journal_cache;
}

bool Snmp_Object_Server::past_view(const QVector<int> &oid) const
{
    // snmpd would ask through every object behind the end of its view: they are not served
    const QVector<int> end = faults.end_of_view();
    // An empty end means no end_view rule is set. Identifiers inside end's own subtree are not
    // past it; only those that follow it are.
    return !end.isEmpty() && compare(oid, end) > 0 && !starts_with(oid, end);
}

int Snmp_Object_Server::first_leaf(const QVector<int> &oid) const
{
    // the last leaf at or before oid (oid may lie inside it), else the first after it
    const auto it = std::upper_bound(leaves.begin(), leaves.end(), oid,
                                     [](const QVector<int> &o, const Leaf &l) { return compare(o, l.object->oid) < 0; });
    // upper_bound finds the first leaf after oid, and stepping back one gives the last leaf at or
    // before it. With leaves .1.2 and .1.5, oid .1.2.0 gives .1.2; oid .1.1, which lies before
    // every leaf, is clamped to index 0.
    return std::max(0, int(it - leaves.begin()) - 1);
}

// A scalar has only the instance {0}. A counted table needs a single arc in 1..count, and a listed
// table needs the index to match one of its rows exactly.
bool Snmp_Object_Server::row_exists(const Leaf &leaf, const QVector<int> &index) const
{
    if (!leaf.table)
        return index == QVector<int>{0};
    const Rows rows = rows_of(*leaf.table);
    if (rows.count >= 0)
        return index.size() == 1 && index[0] >= 1 && index[0] <= rows.count;
    return rows.list.contains(index);
}

// Looks at the leaf first_leaf picks and the one after it. It accepts only an oid strictly longer
// than the leaf's own, so the object identifier itself is not an instance; the arcs after the leaf
// become *index.
const Snmp_Object_Server::Leaf *Snmp_Object_Server::leaf_of(const QVector<int> &oid, QVector<int> *index) const
{
    for (int i = first_leaf(oid); i < leaves.size() && i <= first_leaf(oid) + 1; ++i) {
        const Leaf &leaf = leaves[i];
        if (starts_with(oid, leaf.object->oid) && oid.size() > leaf.object->oid.size()) {
            *index = oid.mid(leaf.object->oid.size());
            return &leaf;
        }
    }
    return nullptr;
}

// The missing and view checks apply to the leaf's identifier, not to the instance asked for; any
// failing check leaves found false.
Snmp_Object_Server::Answer Snmp_Object_Server::get(const QVector<int> &oid) const
{
    Answer a;
    QVector<int> index;
    const Leaf *leaf = leaf_of(oid, &index);
    if (!leaf || faults.missing(leaf->object->oid) || past_view(leaf->object->oid) || !row_exists(*leaf, index))
        return a;
    a.found = true;
    a.oid = oid;
    a.value = value_of(*leaf, index);
    return a;
}

// Starts at root when oid lies before it, so a walk can begin from any point. Leaves are visited
// in order until one lies past root's subtree or past the view.
Snmp_Object_Server::Answer Snmp_Object_Server::get_next(const QVector<int> &root, const QVector<int> &oid) const
{
    Answer a;
    for (int i = first_leaf(compare(oid, root) < 0 ? root : oid); i < leaves.size(); ++i) {
        const Leaf &leaf = leaves[i];
        const QVector<int> &base = leaf.object->oid;
        // Leaves before root can still come up, because first_leaf may step back to a leaf before
        // the starting point.
        if (!starts_with(base, root)) {
            if (compare(base, root) > 0)
                break;   // past the subtree
            continue;
        }
        // Every later leaf follows this one as well, so none of them can be served.
        if (past_view(base))
            break;
        if (faults.missing(base))
            continue;
        // leaves wholly before the request
        if (compare(base, oid) < 0 && !starts_with(oid, base))
            continue;
        QVector<int> next;
        // A scalar's only instance is base.0; when the request has already reached it, the next
        // leaf is tried.
        if (!leaf.table) {
            next = base;
            next.append(0);
            if (compare(next, oid) <= 0)
                continue;
            a.found = true;
            a.oid = next;
            a.value = value_of(leaf, {0});
            return a;
        }
        const Rows rows = rows_of(*leaf.table);
        // This is the index part of the request when the request lies in this column. When the
        // request comes before the column, after is empty and the first row is taken.
        const QVector<int> after = starts_with(oid, base) ? oid.mid(base.size()) : QVector<int>();
        QVector<int> index;
        if (rows.count >= 0) {
            // the first row r with [r] after the request's index
            const int r = after.isEmpty() ? 1 : std::max(1, after[0] + 1);
            // A request for base+{3,7} gives r = 4; with a count of 3, the walk moves on to the
            // next column.
            if (r > rows.count)
                continue;
            index = {r};
        } else {
            // rows.list is ascending, so the first row after the index is the answer. After {1},
            // the row {1,1} qualifies, since a prefix sorts first.
            bool found = false;
            for (const QVector<int> &row : rows.list) {
                if (after.isEmpty() || compare(row, after) > 0) {
                    index = row;
                    found = true;
                    break;
                }
            }
            if (!found)
                continue;
        }
        a.found = true;
        a.oid = base + index;
        a.value = value_of(leaf, index);
        return a;
    }
    return a;
}

// i1 and i2 are the first and second index arcs, 1 when absent; a scalar's index {0} gives i1 = 0.
Snmp_Object_Server::Value Snmp_Object_Server::value_of(const Leaf &leaf, const QVector<int> &index) const
{
    Value v;
    const Source &s = leaf.source;
    const int i1 = index.value(0, 1), i2 = index.value(1, 1);
    auto octets = [&v](const QByteArray &bytes) {
        v.integer = false;
        v.octets = bytes;
        return v;
    };
    switch (s.kind) {
    case Source::Kind::input: {
        // The register is address + stride_1*(i1-1) + stride_2*(i2-1); address 256 with strides 2
        // and 10 and index {3,2} gives register 270.
        const int a = s.address + s.stride_1 * (i1 - 1) + s.stride_2 * (i2 - 1);
        const quint16 w = data.input.value(a);
        int low = 0, high = 0;
        // u32 and i32 take w as the high word and the next register as the low word. A form none
        // of these branches names leaves the value at 0. For bits2-11, the value is w shifted
        // right by 2 and masked to 10 bits.
        if (s.form == QLatin1String("u16"))
            v.number = w;
        else if (s.form == QLatin1String("i16"))
            v.number = qint16(w);
        else if (s.form == QLatin1String("u16x10"))
            v.number = qint64(w) * 10;
        else if (s.form == QLatin1String("u32"))
            v.number = quint32(w) << 16 | data.input.value(a + 1);
        else if (s.form == QLatin1String("i32"))
            v.number = qint32(quint32(w) << 16 | data.input.value(a + 1));
        else if (bit_range(s.form, &low, &high))
            v.number = (w >> low) & ((1 << (high - low + 1)) - 1);
        return v;
    }
    case Source::Kind::setting: {
        // Settings step only by stride_1, over the first index arc.
        const int offset = s.address + s.stride_1 * (i1 - 1);
        int low = 0, high = 0;
        if (s.form == QLatin1String("u16"))
            v.number = setting_u16(data, offset);
        else if (s.form == QLatin1String("i16"))
            v.number = qint16(setting_u16(data, offset));
        else if (s.form == QLatin1String("u32"))
            v.number = setting_u32(data, offset);
        else if (s.form == QLatin1String("type16")) {
            // A code with the top bit set has that bit removed, so 0x8003 gives 3; write stores
            // new codes with the bit set.
            const quint16 code = setting_u16(data, offset);
            v.number = code >= 0x8000 ? code - 0x8000 : code;
        } else if (bit_range(s.form, &low, &high))
            v.number = (setting_u16(data, offset) >> low) & ((1 << (high - low + 1)) - 1);
        else if (s.form.startsWith(QLatin1String("text")))
            return octets(until_zero(setting_bytes(data, offset, text_width(s.form, "text"))));
        else if (s.form.startsWith(QLatin1String("secret")) || s.form.startsWith(QLatin1String("key")))
            return octets({});   // secrets are never read back
        else if (s.form == QLatin1String("ipv4")) {
            const QByteArray b = setting_bytes(data, offset, 4);
            return octets(QStringLiteral("%1.%2.%3.%4").arg(quint8(b[0])).arg(quint8(b[1]))
                              .arg(quint8(b[2])).arg(quint8(b[3])).toLatin1());
        } else if (s.form == QLatin1String("mac")) {
            // The six bytes are shown as decimal numbers, not hex pairs, joined by colons; write
            // parses the same form back.
            const QByteArray b = setting_bytes(data, offset, 6);
            QStringList parts;
            for (char c : b)
                parts << QString::number(quint8(c));
            return octets(parts.join(QLatin1Char(':')).toLatin1());
        } else if (s.form == QLatin1String("date"))
            return octets(date_text(setting_u32(data, offset)));
        return v;
    }
    case Source::Kind::clock:
        // time_zone counts steps of 900 seconds, which are added here to show local time; the
        // clock write subtracts the same offset.
        return octets(date_text(qint64(data.clock.now()) + 900 * time_zone(data)));
    case Source::Kind::mask: {
        // The object's arc, counted from 1, selects the event whose word and bit this mask column
        // holds.
        const Mib_Event &e = mib.events.at(leaf.object->arc - 1);
        v.number = mask_bit(data, s.number, e.word, e.bit) ? 1 : 0;
        return v;
    }
    case Source::Kind::alarm:
        // Gives the i1-th active code of that alarm column, or 0 when there are fewer codes.
        v.number = active_codes(data, alarm_events(mib.events), s.number).value(i1 - 1);
        return v;
    case Source::Kind::relay:
        // Gives the count of active codes in column 1 + i1.
        v.number = active_codes(data, alarm_events(mib.events), 1 + i1).size();
        return v;
    case Source::Kind::journal: {
        // An index past the end of the list gives a default entry.
        const Journal_Entry e = journal_list(faults.rows(leaf.table->oid)).value(i1 - 1);
        if (s.form == QLatin1String("number"))
            v.number = i1;
        else if (s.form == QLatin1String("time"))
            return octets(date_text(qint64(e.time) + 900 * time_zone(data)));
        else if (s.form == QLatin1String("mode"))
            v.number = e.kind;
        else   // a settings-save or password-reset entry (code bits 14/15) carries its extra word
            v.number = e.code & 0xC000 ? qint64(quint32(e.code) << 16 | e.extra) : e.code;
        return v;
    }
    case Source::Kind::test: {
        const bool short_test = leaf.table->rows == QLatin1String("short_tests");
        const QVector<QVector<quint16>> records = test_records(data, short_test, i1);
        // The last record of test i1 is shown; a test with no records reads as 14 zero words.
        const QVector<quint16> w = records.value(records.size() - 1, QVector<quint16>(14, 0));
        const quint32 end = quint32(w[2]) << 16 | w[3];
        const quint32 duration = quint32(w[4]) << 16 | w[5];
        // For a form such as "group3", mid(5) is "3" and the value is bit 2 of w[7].
        const QString &f = s.form;
        if (f == QLatin1String("start"))
            return octets(date_text(qint64(end) - duration + 900 * time_zone(data)));
        if (f == QLatin1String("length"))
            v.number = duration;
        else if (f == QLatin1String("capacity"))
            v.number = quint32(w[8]) << 16 | w[9];
        else if (f == QLatin1String("voltage"))
            v.number = w[10];
        else if (f == QLatin1String("temperature"))
            v.number = qint16(w[11]);
        else if (f == QLatin1String("current"))
            v.number = qint16(w[12]);
        else if (f == QLatin1String("rated"))
            v.number = w[13];
        else if (f == QLatin1String("result"))
            v.number = qint16(w[6]);
        else   // group<g>
            v.number = (w[7] >> (f.mid(5).toInt() - 1)) & 1;
        return v;
    }
    case Source::Kind::point: {
        // The test number comes from the table's rows key, so "points2" gives 2. With no records,
        // min(i1, 0) - 1 is -1 and the zero record is used.
        const QVector<QVector<quint16>> records =
            test_records(data, false, leaf.table->rows.mid(6).toInt());
        // points after the last recorded one repeat it
        const QVector<quint16> w = records.value(std::min(i1, records.size()) - 1, QVector<quint16>(14, 0));
        if (s.form == QLatin1String("timer"))
            v.number = quint32(w[4]) << 16 | w[5];
        else if (s.form == QLatin1String("voltage"))
            v.number = w[10];
        else if (s.form == QLatin1String("current"))
            v.number = w[12];
        else if (s.form == QLatin1String("capacity"))
            v.number = quint32(w[8]) << 16 | w[9];
        else
            v.number = qint16(w[11]);
        return v;
    }
    case Source::Kind::command:
        // Reads 1 while the procedure's bit in alarm word 2 is active.
        v.number = live_alarm(data, 2, procedure_of(s.form).bit) ? 1 : 0;
        return v;
    case Source::Kind::contactor:
        // A set mask bit reads as 0 and a clear one as 1; write mirrors this mapping.
        v.number = (Live_State::contactor_mask(data.input) >> s.number) & 1 ? 0 : 1;
        return v;
    }
    return v;
}

// The request is refused as not-writable when no instance exists, the object is hidden by a
// missing fault, or its access is not "rw". An "int" object needs the type "integer" and text that
// parses as an integer; any other object takes "string" or "octet".
QByteArray Snmp_Object_Server::set(const QVector<int> &oid, const QByteArray &type, const QByteArray &text)
{
    QVector<int> index;
    const Leaf *leaf = leaf_of(oid, &index);
    if (!leaf || faults.missing(leaf->object->oid) || !row_exists(*leaf, index)
        || leaf->object->access != QLatin1String("rw"))
        return "not-writable";
    if (leaf->object->type == QLatin1String("int")) {
        bool ok = false;
        text.trimmed().toLongLong(&ok);
        if (type != "integer" || !ok)
            return "wrong-type";
    } else if (type != "string" && type != "octet") {
        return "wrong-type";
    }
    return write(*leaf, index, set_value(type, text));
}

// Each kind validates the value first and changes the data only when it passes, answering "DONE".
QByteArray Snmp_Object_Server::write(const Leaf &leaf, const QVector<int> &index, const Value &value)
{
    const Source &s = leaf.source;
    const qint64 n = value.number;
    switch (s.kind) {
    case Source::Kind::setting: {
        const int offset = s.address + s.stride_1 * (index.value(0, 1) - 1);
        int low = 0, high = 0;
        // An i16 takes -32768..32767 and stores its 16-bit pattern, so -1 becomes 0xFFFF; a u16
        // takes 0..65535.
        if (s.form == QLatin1String("u16") || s.form == QLatin1String("i16")) {
            const bool is_signed = s.form == QLatin1String("i16");
            if (n < (is_signed ? -32768 : 0) || n > (is_signed ? 32767 : 65535))
                return "wrong-value";
            set_setting_u16(data, offset, quint16(n));
        } else if (s.form == QLatin1String("u32")) {
            // a value above 2^31 may come as its signed 32-bit form
            if (n < -0x80000000LL || n > 0xFFFFFFFFLL)
                return "wrong-value";
            set_setting_u32(data, offset, quint32(n));
        } else if (s.form == QLatin1String("type16")) {
            // Only 0..15 is accepted, stored with the top bit set that value_of strips.
            if (n < 0 || n > 15)
                return "wrong-value";
            set_setting_u16(data, offset, quint16(0x8000 + n));
        } else if (bit_range(s.form, &low, &high)) {
            // Read-modify-write keeps the other bits: bits2-3 with n = 2 gives mask 12, clears
            // bits 2 and 3, then sets bit 3.
            const qint64 max = (1 << (high - low + 1)) - 1;
            if (n < 0 || n > max || (low == high && n > 1))
                return "wrong-value";
            const quint16 m = quint16(max << low);
            set_setting_u16(data, offset, quint16((setting_u16(data, offset) & ~m) | (n << low)));
        } else if (s.form.startsWith(QLatin1String("text")) || s.form.startsWith(QLatin1String("secret"))) {
            // Text and secret fields take up to their width in bytes, and the full width is passed
            // to set_setting_bytes.
            const int width = text_width(s.form, s.form.startsWith(QLatin1String("text")) ? "text" : "secret");
            if (value.octets.size() > width)
                return "wrong-length";
            set_setting_bytes(data, offset, width, value.octets);
        } else if (s.form.startsWith(QLatin1String("key"))) {
            static const QRegularExpression key(QStringLiteral("^[0-9A-Za-z]*$"));
            const int width = text_width(s.form, "key");
            // A key must fill its width exactly, using letters and digits only.
            if (value.octets.size() != width)
                return "wrong-length";
            if (!key.match(QString::fromLatin1(value.octets)).hasMatch())
                return "wrong-value";
            set_setting_bytes(data, offset, width, value.octets);
        } else if (s.form == QLatin1String("ipv4") || s.form == QLatin1String("mac")) {
            const bool ip = s.form == QLatin1String("ipv4");
            QByteArray bytes;
            // Uses the same format value_of shows: four dot-separated or six colon-separated
            // decimal bytes.
            if (!parse_quad(value.octets, ip ? 4 : 6, ip ? '.' : ':', &bytes))
                return "wrong-value";
            set_setting_bytes(data, offset, bytes.size(), bytes);
        } else if (s.form == QLatin1String("date")) {
            qint64 seconds = 0;
            // The date must fall within the unsigned 32-bit seconds range of the stored word.
            if (!parse_date_text(value.octets, &seconds) || seconds < 0 || seconds > 0xFFFFFFFFLL)
                return "wrong-value";
            set_setting_u32(data, offset, quint32(seconds));
        } else {
            return "not-writable";
        }
        return "DONE";
    }
    case Source::Kind::clock: {
        qint64 local = 0;
        if (!parse_date_text(value.octets, &local))
            return "wrong-value";
        // The text is local time; the stored clock is local time minus the time zone offset, and
        // it must fit in 32 bits.
        const qint64 utc = local - 900 * time_zone(data);
        if (utc < 0 || utc > 0xFFFFFFFFLL)
            return "wrong-value";
        data.clock.set(quint32(utc));
        // clock_sets counts each accepted clock write.
        ++data.clock_sets;
        return "DONE";
    }
    case Source::Kind::mask: {
        if (n != 0 && n != 1)
            return "wrong-value";
        const Mib_Event &e = mib.events.at(leaf.object->arc - 1);
        // Sets or clears the event's bit in mask column s.number.
        set_mask_bit(data, s.number, e.word, e.bit, n == 1);
        return "DONE";
    }
    case Source::Kind::command: {
        if (n != 0 && n != 1)
            return "wrong-value";
        const Procedure p = procedure_of(s.form);
        // 1 writes the procedure's start code and 0 its stop code, and the code is then applied to
        // the live input registers.
        data.battery_command = n ? p.start : p.stop;
        Live_State::apply_battery_command(data.input, data.battery_command);
        return "DONE";
    }
    case Source::Kind::contactor: {
        if (n != 0 && n != 1)
            return "wrong-value";
        // The current mask comes from the input registers. Writing 0 sets the contactor's bit and
        // 1 clears it, matching how value_of reads it; the new mask is kept in data and applied to
        // the registers.
        int mask = Live_State::contactor_mask(data.input);
        mask = n == 0 ? mask | (1 << s.number) : mask & ~(1 << s.number);
        data.contactor_mask = mask;
        Live_State::apply_contactor_mask(data.input, mask);
        return "DONE";
    }
    default:
        // Input, alarm, relay, journal, test and point sources have no write path.
        return "not-writable";
    }
}
