#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// One object of the controller's MIB, as the object table defines it.
struct Mib_Object
{
    enum class Kind { node, scalar, table, entry, index, column };

    Kind kind = Kind::node;
    QString name;
    QString parent;          // the entry for an index or column
    int arc = 0;
    QVector<int> oid;        // full numeric identifier
    QString type;            // "int" or "octets" (scalars, indexes, columns)
    QString access;          // "ro", "rw"; "na" for tables, entries and indexes
    QString source;          // where the agent takes the value from
    QString rows;            // tables: row count, "<a>x<b>" or a row source
    QStringList indexes;     // tables and entries: the index columns
    int low = 0, high = 0;   // index columns: the range
    int line = 0;            // line of the object table

    bool is_value() const { return kind == Kind::scalar || kind == Kind::column; }
    QString oid_text() const;   // ".1.3.6.1.4.1..."
};

// One event of the alarm masks: its name part, its word of the alarm bit set (A0 to A9), its
// bit there and the controller's event code.
struct Mib_Event
{
    QString stem;
    int word = 0;
    int bit = 0;
    int code = 0;
};

// The object table (mibs/krd7_objects.txt): the names, identifiers, types and sources of the
// controller's MIB objects, in definition order. Ranges and alarm masks are expanded.
class Mib_Table
{
public:
    static bool parse(const QString &text, Mib_Table *table, QString *error);
    static bool load(const QString &path, Mib_Table *table, QString *error);

    QString module;
    QString root;                    // the node whose children are the groups
    QVector<Mib_Object> objects;     // definition order: each after its parent
    QVector<Mib_Event> events;

    const Mib_Object *find(const QString &name) const;
    QVector<const Mib_Object *> children(const QString &name) const;   // by arc
    // the direct children of the root: what a walk takes whole and the agent registers
    QVector<const Mib_Object *> groups() const;

    // the standard nodes up to enterprises, which the module defines itself
    static const QVector<QPair<QString, QPair<QString, int>>> &standard_nodes();

private:
    QHash<QString, int> by_name;
};
