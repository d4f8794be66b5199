/*
 * Renders a parsed Mib_Table as SMI module text. module_text writes the module header and the
 * standard nodes, then walks the objects in definition order, emitting nodes as OBJECT IDENTIFIER
 * assignments and every other kind through object_type(); an entry is also followed by its
 * SEQUENCE type, which lists the entry's children in arc order. The helpers map the table's short
 * codes to SMI keywords and build each value's DESCRIPTION from its source string.
 */
#include "mibs/Mib_Writer.h"

#include <QRegularExpression>

namespace {

// Upper-cases the first letter to name the SEQUENCE type of a row: "fooEntry" gives "FooEntry".
QString entry_type(const QString &entry_name)
{
    return entry_name.left(1).toUpper() + entry_name.mid(1);
}

// Any access other than "rw" or "ro", the parser's "na" included, becomes not-accessible.
QString access_text(const QString &access)
{
    if (access == QLatin1String("rw"))
        return QStringLiteral("read-write");
    if (access == QLatin1String("ro"))
        return QStringLiteral("read-only");
    return QStringLiteral("not-accessible");
}

// Only index objects carry a range, for example INTEGER (1..16); all other values are plain
// INTEGER unless their type is octets.
QString syntax_of(const Mib_Object &o)
{
    if (o.kind == Mib_Object::Kind::index)
        return QStringLiteral("INTEGER (%1..%2)").arg(o.low).arg(o.high);
    return o.type == QLatin1String("octets") ? QStringLiteral("OCTET STRING") : QStringLiteral("INTEGER");
}

// The parent is <prefix>Masks, so dropping its last five characters gives the prefix, and the
// object's name without that prefix is the event stem: parent "majorMasks" and name
// "majorMainsFail" give "MainsFail".
QString event_stem(const Mib_Object &o)
{
    const QString parent = o.parent;   // <prefix>Masks
    const QString prefix = parent.left(parent.size() - 5);
    return o.name.mid(prefix.size());
}

// what the object carries, for its DESCRIPTION
QString description(const Mib_Table &table, const Mib_Object &o)
{
    // The source is split on ':' into its form and its location: "in.u16:0x130E:61" gives the form
    // "in.u16" and the location "0x130E".
    const QString s = o.source;
    const QString form = s.section(QLatin1Char(':'), 0, 0);
    const QString where = s.section(QLatin1Char(':'), 1, 1);
    if (s.startsWith(QLatin1String("in."))) {
        QString text = QStringLiteral("Live value, input register %1").arg(where);
        // The suffix tests are independent, so one form can add several clauses; with "bits" the
        // text after that word is quoted as the bit range.
        if (form.endsWith(QLatin1String("x10")))
            text += QStringLiteral(", sent ten times finer");
        if (form.contains(QLatin1String("bits")))
            text += QStringLiteral(", bits %1").arg(form.section(QLatin1String("bits"), 1));
        if (form.endsWith(QLatin1String("32")))
            text += QStringLiteral(" and the next (high word first)");
        return text + QLatin1Char('.');
    }
    if (s.startsWith(QLatin1String("set."))) {
        // After "set." is stripped, "bits" is tested before "bit" because every "bits..." form
        // also starts with "bit".
        const QString f = form.mid(4);
        QString text = QStringLiteral("Setting at record offset %1").arg(where);
        if (f.startsWith(QLatin1String("bits")))
            text += QStringLiteral(", bits %1 of the word").arg(f.mid(4));
        else if (f.startsWith(QLatin1String("bit")))
            text += QStringLiteral(", bit %1 of the word (0 or 1)").arg(f.mid(3));
        else if (f.startsWith(QLatin1String("text")))
            text += QStringLiteral(", Windows-1251 text of at most %1 bytes").arg(f.mid(4));
        else if (f.startsWith(QLatin1String("secret")))
            text += QStringLiteral(", a secret of at most %1 bytes; written only, reads empty").arg(f.mid(6));
        else if (f.startsWith(QLatin1String("key")))
            text += QStringLiteral(", a secret of %1 characters 0-9A-Za-z; written only, reads empty").arg(f.mid(3));
        else if (f == QLatin1String("ipv4"))
            text += QStringLiteral(", an IPv4 address as dotted text");
        else if (f == QLatin1String("mac"))
            text += QStringLiteral(", six decimal numbers joined by colons");
        else if (f == QLatin1String("date"))
            text += QStringLiteral(", UTC date and time as 14 digits DDMMYYYYhhmmss");
        else if (f == QLatin1String("type16"))
            text += QStringLiteral(", the position in the rectifier type list");
        return text + QLatin1Char('.');
    }
    if (s.startsWith(QLatin1String("mask:"))) {
        const QString prefix = o.parent.left(o.parent.size() - 5);
        const QString stem = event_stem(o);
        // The code stays -1 when no event has this stem; if several share it, the last one wins.
        int code = -1;
        for (const Mib_Event &e : table.events)
            if (e.stem == stem)
                code = e.code;
        return QStringLiteral("Alarm mask %1: 1 when event %2 (code %3) belongs to it.")
            .arg(prefix, stem).arg(code);
    }
    if (s == QLatin1String("clock"))
        return QStringLiteral("Controller clock, local time, 14 digits DDMMYYYYhhmmss.");
    if (s.startsWith(QLatin1String("alarm:")))
        return QStringLiteral("Event code of an active alarm of degree %1.").arg(where.toInt() + 1);
    if (s == QLatin1String("relay"))
        return QStringLiteral("Active events that drive the signal relay.");
    if (s.startsWith(QLatin1String("journal.")))
        return QStringLiteral("Event log entry, newest first: %1.").arg(s.mid(8));
    if (s.startsWith(QLatin1String("test.")))
        return QStringLiteral("Stored battery test, 1 the newest: %1.").arg(s.mid(5));
    if (s.startsWith(QLatin1String("point.")))
        return QStringLiteral("Control point of the test: %1.").arg(s.mid(6));
    if (s.startsWith(QLatin1String("command.")))
        return QStringLiteral("1 starts, 0 stops the %1 battery procedure; reads 1 while it runs.").arg(s.mid(8));
    if (s.startsWith(QLatin1String("contactor:")))
        return QStringLiteral("Contactor hand control: 0 closes, 1 opens.");
    return QStringLiteral("Controller object.");
}

// An empty index leaves out the INDEX clause; only entries pass one.
void object_type(QString &out, const QString &name, const QString &syntax, const QString &access,
                 const QString &text, const QString &index, const QString &parent, int arc)
{
    out += name + QStringLiteral(" OBJECT-TYPE\n");
    out += QStringLiteral("    SYNTAX      ") + syntax + QLatin1Char('\n');
    out += QStringLiteral("    MAX-ACCESS  ") + access + QLatin1Char('\n');
    out += QStringLiteral("    STATUS      current\n");
    out += QStringLiteral("    DESCRIPTION \"") + text + QStringLiteral("\"\n");
    if (!index.isEmpty())
        out += QStringLiteral("    INDEX       { ") + index + QStringLiteral(" }\n");
    out += QStringLiteral("    ::= { %1 %2 }\n\n").arg(parent).arg(arc);
}

} // namespace

QString Mib_Writer::module_text(const Mib_Table &table)
{
    QString out;
    out += table.module + QStringLiteral(" DEFINITIONS ::= BEGIN\n\n");
    out += QStringLiteral(
        "-- The KRD-7 power plant controller.\n"
        "-- Written by krd7-mibgen from mibs/krd7_objects.txt: change the table, not this file.\n"
        "-- Self-contained, no IMPORTS: the nodes up to enterprises are defined here. Numbers are\n"
        "-- INTEGER without units, octet strings plain OCTET STRING without a display hint, so the\n"
        "-- tools print them as they are.\n\n");
    for (const auto &n : Mib_Table::standard_nodes())
        out += QStringLiteral("%1 OBJECT IDENTIFIER ::= { %2 %3 }\n").arg(n.first, n.second.first).arg(n.second.second);
    out += QLatin1Char('\n');

    for (const Mib_Object &o : table.objects) {
        switch (o.kind) {
        case Mib_Object::Kind::node:
            out += QStringLiteral("%1 OBJECT IDENTIFIER ::= { %2 %3 }\n\n").arg(o.name, o.parent).arg(o.arc);
            break;
        case Mib_Object::Kind::scalar:
        case Mib_Object::Kind::column:
            object_type(out, o.name, syntax_of(o), access_text(o.access), description(table, o), {},
                        o.parent, o.arc);
            break;
        case Mib_Object::Kind::index:
            object_type(out, o.name, syntax_of(o), access_text(o.access),
                        QStringLiteral("Row number."), {}, o.parent, o.arc);
            break;
        // The SEQUENCE OF type is built from the table name the same way the parser names the
        // entry, so fooTable refers to FooEntry.
        case Mib_Object::Kind::table:
            object_type(out, o.name,
                        QStringLiteral("SEQUENCE OF ") + entry_type(o.name.left(o.name.size() - 5) + QStringLiteral("Entry")),
                        access_text(o.access), QStringLiteral("Table, rows: %1.").arg(o.rows), {},
                        o.parent, o.arc);
            break;
        case Mib_Object::Kind::entry: {
            object_type(out, o.name, entry_type(o.name), access_text(o.access),
                        QStringLiteral("One row."), o.indexes.join(QStringLiteral(", ")), o.parent, o.arc);
            out += entry_type(o.name) + QStringLiteral(" ::= SEQUENCE {\n");
            // The entry's children include the index objects as well as the columns, since the
            // parser places both under the entry; every member but the last ends with a comma.
            const auto columns = table.children(o.name);
            for (int i = 0; i < columns.size(); ++i) {
                out += QStringLiteral("    %1 %2").arg(columns[i]->name, syntax_of(*columns[i]));
                out += i + 1 < columns.size() ? QStringLiteral(",\n") : QStringLiteral("\n");
            }
            out += QStringLiteral("}\n\n");
            break;
        }
        }
    }
    out += QStringLiteral("END\n");
    return out;
}
