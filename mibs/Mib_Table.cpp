/*
 * Parses the line-based object table into a Mib_Table. The Parser seeds the identifiers of iso and
 * the standard nodes, then reads each line: text after '#' and blank lines drop out, a {a..b}
 * range in the second field expands to one line per number, and line() turns fields into objects,
 * which add() checks for name, parent and identifier clashes before appending. Mib_Table::parse
 * runs the parser on a scratch table, builds the name index, checks that every table's indexes
 * exist and only then copies the result out, so a failed parse leaves the caller's table as it
 * was. While parsing, find() falls back to a linear search because the index is still empty.
 */
#include "mibs/Mib_Table.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace {

const QVector<QPair<QString, QPair<QString, int>>> standard = {
    {QStringLiteral("org"), {QStringLiteral("iso"), 3}},
    {QStringLiteral("dod"), {QStringLiteral("org"), 6}},
    {QStringLiteral("internet"), {QStringLiteral("dod"), 1}},
    {QStringLiteral("private"), {QStringLiteral("internet"), 4}},
    {QStringLiteral("enterprises"), {QStringLiteral("private"), 1}},
};

QString strip_comment(const QString &line)
{
    const int at = line.indexOf(QLatin1Char('#'));
    return at < 0 ? line : line.left(at);
}

// Only a lower-case "0x" prefix is read as hex ("0x1F" gives 31); anything else goes through
// decimal parsing, so "0X1F" fails and returns false.
bool to_int(const QString &text, int *value)
{
    bool ok = false;
    *value = text.startsWith(QLatin1String("0x")) ? text.mid(2).toInt(&ok, 16) : text.toInt(&ok);
    return ok;
}

// "A0" .. "A9"
bool word_of(const QString &text, int *word)
{
    // A single digit only: "A10" or "a3" do not match and the caller reports a malformed event
    // line.
    static const QRegularExpression re(QStringLiteral("^A([0-9])$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    *word = m.captured(1).toInt();
    return true;
}

// the source with its first address moved by delta ("in.u16:0x130E:61" -> "in.u16:0x1311:61")
QString shifted_source(const QString &source, int delta)
{
    // The source is returned unchanged for a zero delta, for text without a second ':' part, and
    // when that part is not a number.
    if (delta == 0)
        return source;
    QStringList parts = source.split(QLatin1Char(':'));
    int address = 0;
    if (parts.size() < 2 || !to_int(parts[1], &address))
        return source;
    const bool hex = parts[1].startsWith(QLatin1String("0x"));
    address += delta;
    // Hex addresses keep the lower-case "0x" that to_int needs and at least four upper-case
    // digits; decimal addresses stay decimal.
    parts[1] = hex ? QStringLiteral("0x") + QStringLiteral("%1").arg(address, 4, 16, QLatin1Char('0')).toUpper()
                   : QString::number(address);
    return parts.join(QLatin1Char(':'));
}

// oids holds the full identifier of every name defined so far, the standard nodes included;
// table_of_entry maps "<table>@table" to the entry name so columns and indexes can be re-parented.
class Parser
{
public:
    explicit Parser(Mib_Table *t) : table(t) {}
    bool run(const QString &text, QString *error);

private:
    // Returns false so callers can write "return fail(...)"; the message carries the current line
    // number.
    bool fail(const QString &message)
    {
        error_text = QStringLiteral("line %1: %2").arg(line_number).arg(message);
        return false;
    }
    bool add(Mib_Object object);
    bool line(const QStringList &f);

    Mib_Table *table;
    QHash<QString, QVector<int>> oids;
    QHash<QString, QString> table_of_entry;
    int line_number = 0;
    QString error_text;
};

// The parent must already be defined, which keeps objects after their parents; the identifier is
// the parent's plus the arc (1.3.6.1.4.1 and arc 5 give 1.3.6.1.4.1.5) and is compared against
// every identifier so far, so two names never share one.
bool Parser::add(Mib_Object o)
{
    if (oids.contains(o.name) || o.name.isEmpty())
        return fail(QStringLiteral("%1 defined twice").arg(o.name));
    if (!oids.contains(o.parent))
        return fail(QStringLiteral("unknown parent %1 of %2").arg(o.parent, o.name));
    o.oid = oids.value(o.parent);
    o.oid.append(o.arc);
    for (auto it = oids.constBegin(); it != oids.constEnd(); ++it)
        if (it.value() == o.oid)
            return fail(QStringLiteral("%1 takes the identifier of %2").arg(o.name, it.key()));
    o.line = line_number;
    oids.insert(o.name, o.oid);
    table->objects.append(o);
    return true;
}

bool Parser::run(const QString &text, QString *error)
{
    // The iso root has to exist before the standard nodes, each of which extends its parent's
    // identifier.
    oids.insert(QStringLiteral("iso"), {1});
    for (const auto &n : standard) {
        QVector<int> oid = oids.value(n.second.first);
        oid.append(n.second.second);
        oids.insert(n.first, oid);
    }
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        ++line_number;
        // Fields are whitespace-separated after the comment is cut off; runs of spaces and tabs
        // count as one separator.
        const QStringList f = strip_comment(raw).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (f.isEmpty())
            continue;
        // ranges: one line per number
        static const QRegularExpression range(QStringLiteral("\\{(\\d+)\\.\\.(\\d+)\\}"));
        // Only the second field may carry a range; a {a..b} elsewhere is left as text for line()
        // to handle.
        const auto m = f.size() > 1 ? range.match(f[1]) : QRegularExpressionMatch();
        if (!m.hasMatch()) {
            if (!line(f)) {
                *error = error_text;
                return false;
            }
            continue;
        }
        QStringList fields = f;
        int step = 0;
        // The optional trailing step=N is removed before the line is copied; without it the step
        // stays 0 and sources are not shifted.
        if (fields.last().startsWith(QLatin1String("step="))) {
            if (!to_int(fields.last().mid(5), &step)) {
                *error = QStringLiteral("line %1: bad step").arg(line_number);
                return false;
            }
            fields.removeLast();
        }
        // Example: "scalar t{1..3} g 10 int ro in.u16:0x100:1 step=2" gives t1, t2 and t3 with
        // arcs 10 to 12 and addresses 0x0100, 0x0102 and 0x0104; with first greater than last no
        // line is produced and no error is raised.
        const int first = m.captured(1).toInt(), last = m.captured(2).toInt();
        for (int n = first; n <= last; ++n) {
            QStringList g = fields;
            const int k = n - first;
            g[1].replace(m.capturedStart(), m.capturedLength(), QString::number(n));
            // For events the bit and the code advance by one per number; the word field stays the
            // same.
            if (g[0] == QLatin1String("event")) {
                if (g.size() != 5)
                    break;
                g[3] = QString::number(g[3].toInt() + k);
                g[4] = QString::number(g[4].toInt() + k);
            } else if (g.size() >= 4) {
                g[3] = QString::number(g[3].toInt() + k);
                if (g.size() >= 7)
                    g[6] = shifted_source(g[6], step * k);
            }
            if (!line(g)) {
                *error = error_text;
                return false;
            }
        }
    }
    // Checked only after the last line, so the module line may appear anywhere; root must still
    // follow the definition of the node it names.
    if (table->module.isEmpty() || table->root.isEmpty()) {
        *error = QStringLiteral("the table names no module or no root");
        return false;
    }
    return true;
}

bool Parser::line(const QStringList &f)
{
    const QString &kind = f[0];
    // n counts the kind field too, so the message reports n - 1 fields.
    auto count = [&](int n) {
        if (f.size() != n)
            return fail(QStringLiteral("%1 takes %2 fields").arg(kind).arg(n - 1));
        return true;
    };
    Mib_Object o;
    if (kind == QLatin1String("module")) {
        if (!count(2))
            return false;
        table->module = f[1];
        return true;
    }
    if (kind == QLatin1String("root")) {
        if (!count(2))
            return false;
        if (!oids.contains(f[1]))
            return fail(QStringLiteral("unknown root %1").arg(f[1]));
        table->root = f[1];
        return true;
    }
    if (kind == QLatin1String("event")) {
        Mib_Event e;
        if (!count(5) || !word_of(f[2], &e.word) || !to_int(f[3], &e.bit) || !to_int(f[4], &e.code))
            return fail(QStringLiteral("expected: event <stem> A<word> <bit> <code>"));
        e.stem = f[1];
        table->events.append(e);
        return true;
    }
    // Creates the node <prefix>Masks and under it one read-write int scalar per event defined so
    // far, with arcs 1, 2, ... in event order; events on later lines get no mask scalar.
    if (kind == QLatin1String("masks")) {
        int arc = 0, column = 0;
        if (!count(5) || !to_int(f[3], &arc) || !to_int(f[4], &column))
            return fail(QStringLiteral("expected: masks <prefix> <parent> <arc> <column>"));
        o.kind = Mib_Object::Kind::node;
        o.name = f[1] + QStringLiteral("Masks");
        o.parent = f[2];
        o.arc = arc;
        if (!add(o))
            return false;
        for (int i = 0; i < table->events.size(); ++i) {
            Mib_Object s;
            s.kind = Mib_Object::Kind::scalar;
            s.name = f[1] + table->events[i].stem;
            s.parent = o.name;
            s.arc = i + 1;
            s.type = QStringLiteral("int");
            s.access = QStringLiteral("rw");
            s.source = QStringLiteral("mask:%1").arg(column);
            if (!add(s))
                return false;
        }
        return true;
    }
    // The remaining kinds share the layout <kind> <name> <parent> <arc>.
    if (f.size() < 4)
        return fail(QStringLiteral("too few fields"));
    o.name = f[1];
    o.parent = f[2];
    if (!to_int(f[3], &o.arc) || o.arc < 0)
        return fail(QStringLiteral("bad arc %1").arg(f[3]));
    if (kind == QLatin1String("node")) {
        if (!count(4))
            return false;
        o.kind = Mib_Object::Kind::node;
        return add(o);
    }
    if (kind == QLatin1String("scalar") || kind == QLatin1String("column")) {
        if (!count(7))
            return false;
        o.kind = kind == QLatin1String("scalar") ? Mib_Object::Kind::scalar : Mib_Object::Kind::column;
        o.type = f[4];
        o.access = f[5];
        o.source = f[6];
        if (o.type != QLatin1String("int") && o.type != QLatin1String("octets"))
            return fail(QStringLiteral("type is int or octets"));
        if (o.access != QLatin1String("ro") && o.access != QLatin1String("rw"))
            return fail(QStringLiteral("access is ro or rw"));
        // A column names its table as parent and is moved under the table's entry, for example
        // from fooTable to fooEntry.
        if (o.kind == Mib_Object::Kind::column) {
            if (!table_of_entry.contains(o.parent + QStringLiteral("@table")))
                return fail(QStringLiteral("%1 is no table").arg(o.parent));
            o.parent = table_of_entry.value(o.parent + QStringLiteral("@table"));
        }
        return add(o);
    }
    // The entry gets the table name with "Table" replaced by "Entry" (fooTable gives fooEntry),
    // arc 1 under the table, the table's indexes and no row text.
    if (kind == QLatin1String("table")) {
        if (f.size() < 6)
            return fail(QStringLiteral("expected: table <name> <parent> <arc> <rows> <index>..."));
        if (!o.name.endsWith(QLatin1String("Table")))
            return fail(QStringLiteral("a table's name ends in Table"));
        o.kind = Mib_Object::Kind::table;
        o.access = QStringLiteral("na");
        o.rows = f[4];
        o.indexes = f.mid(5);
        if (!add(o))
            return false;
        Mib_Object e = o;
        e.kind = Mib_Object::Kind::entry;
        e.name = o.name.left(o.name.size() - 5) + QStringLiteral("Entry");
        e.parent = o.name;
        e.arc = 1;
        e.rows.clear();
        table_of_entry.insert(o.name + QStringLiteral("@table"), e.name);
        return add(e);
    }
    // The parent given is the table, which must list this name among its indexes; the object is
    // then placed under the entry with the range low..high.
    if (kind == QLatin1String("index")) {
        if (!count(6) || !to_int(f[4], &o.low) || !to_int(f[5], &o.high) || o.low > o.high)
            return fail(QStringLiteral("expected: index <name> <table> <arc> <low> <high>"));
        if (!table_of_entry.contains(o.parent + QStringLiteral("@table")))
            return fail(QStringLiteral("%1 is no table").arg(o.parent));
        // This lookup runs while parsing, so it goes through find()'s linear fallback.
        const Mib_Object *t = table->find(o.parent);
        if (!t || !t->indexes.contains(o.name))
            return fail(QStringLiteral("%1 does not name %2 as its index").arg(o.parent, o.name));
        o.parent = table_of_entry.value(o.parent + QStringLiteral("@table"));
        o.kind = Mib_Object::Kind::index;
        o.type = QStringLiteral("int");
        o.access = QStringLiteral("na");
        return add(o);
    }
    return fail(QStringLiteral("unknown entry %1").arg(kind));
}

} // namespace

// Every arc is written with a leading dot ({1, 3, 6} gives ".1.3.6"); an empty identifier gives an
// empty string.
QString Mib_Object::oid_text() const
{
    QString text;
    for (int arc : oid)
        text += QLatin1Char('.') + QString::number(arc);
    return text;
}

bool Mib_Table::parse(const QString &text, Mib_Table *table, QString *error)
{
    Mib_Table t;
    Parser parser(&t);
    // find() works while parsing: keep the index current
    if (!parser.run(text, error))
        return false;
    // The name index is built only after a successful parse; before that find() searches linearly.
    for (int i = 0; i < t.objects.size(); ++i)
        t.by_name.insert(t.objects[i].name, i);
    // every table's indexes are defined
    for (const Mib_Object &o : t.objects) {
        if (o.kind != Mib_Object::Kind::table)
            continue;
        for (const QString &index : o.indexes) {
            const Mib_Object *i = t.find(index);
            if (!i || i->kind != Mib_Object::Kind::index) {
                *error = QStringLiteral("line %1: the index %2 of %3 is not defined").arg(o.line).arg(index, o.name);
                return false;
            }
        }
    }
    *table = t;
    return true;
}

bool Mib_Table::load(const QString &path, Mib_Table *table, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    return parse(QString::fromUtf8(file.readAll()), table, error);
}

// The index is tried first; a name that is not there, or any name while the index is still empty,
// falls through to a linear search over all objects.
const Mib_Object *Mib_Table::find(const QString &name) const
{
    auto it = by_name.constFind(name);
    if (it != by_name.constEnd())
        return &objects[*it];
    for (const Mib_Object &o : objects)   // while the index is being built
        if (o.name == name)
            return &o;
    return nullptr;
}

// Arcs under one parent are distinct because add() rejects a repeated identifier, so sorting by
// arc fixes the order even though std::sort is not stable.
QVector<const Mib_Object *> Mib_Table::children(const QString &name) const
{
    QVector<const Mib_Object *> list;
    for (const Mib_Object &o : objects)
        if (o.parent == name)
            list.append(&o);
    std::sort(list.begin(), list.end(),
              [](const Mib_Object *a, const Mib_Object *b) { return a->arc < b->arc; });
    return list;
}

QVector<const Mib_Object *> Mib_Table::groups() const
{
    return children(root);
}

const QVector<QPair<QString, QPair<QString, int>>> &Mib_Table::standard_nodes()
{
    return standard;
}
