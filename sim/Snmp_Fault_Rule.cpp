/*
 * Parses, prints and compares the SNMP agent's fault switches. parse turns the text after "snmp"
 * into a rule and resolves a named target to its identifier through the caller's resolver. text
 * prints the rule back with the prefix. covers decides whether a request's identifier falls under
 * a rule, and same_target decides when a new rule replaces an existing one.
 */
#include "sim/Snmp_Fault_Rule.h"

#include <QStringList>

bool Snmp_Fault_Rule::parse(const QString &text, const Resolver &resolve, Snmp_Fault_Rule *rule,
                            QString *error)
{
    auto fail = [error](const QString &m) {
        if (error)
            *error = m;
        return false;
    };
    const QStringList parts = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() < 2 || parts.size() > 3)
        return fail(QStringLiteral("expected: snmp <object|*> <action> [<times>]"));
    Snmp_Fault_Rule r;
    r.target = parts[0];
    // Only "*" stays unresolved, and its empty oid is what lets covers match every identifier.
    if (r.target != QLatin1String("*")) {
        r.oid = resolve(r.target);
        if (r.oid.isEmpty())
            return fail(QStringLiteral("no such MIB object: %1").arg(r.target));
    }
    // The action is the text before the first colon and the argument is everything after it; an
    // action that takes no argument is refused when any colon is present, so "silent:5" counts as
    // an unknown action.
    const QString action = parts[1].section(QLatin1Char(':'), 0, 0);
    const QString argument = parts[1].section(QLatin1Char(':'), 1);
    const bool has_argument = parts[1].contains(QLatin1Char(':'));
    if (action == QLatin1String("missing") && !has_argument) {
        r.action = Action::missing;
    } else if (action == QLatin1String("end_view") && !has_argument) {
        r.action = Action::end_view;
    } else if (action == QLatin1String("silent") && !has_argument) {
        r.action = Action::silent;
    } else if (action == QLatin1String("not_writable") && !has_argument) {
        r.action = Action::not_writable;
        // not_writable behaves as refuse with the not-writable error filled in.
        r.refusal = QStringLiteral("not-writable");
    } else if (action == QLatin1String("refuse")) {
        // An empty argument, as in "refuse" or "refuse:", is not in the list and fails.
        if (!refusals().contains(argument))
            return fail(QStringLiteral("refuse needs one of: %1").arg(refusals().join(QLatin1Char(' '))));
        r.action = Action::refuse;
        r.refusal = argument;
    } else if (action == QLatin1String("rows")) {
        bool ok = false;
        r.parameter = argument.toInt(&ok);
        // A row count runs from 0, an empty journal, to 100000.
        if (!ok || r.parameter < 0 || r.parameter > 100000)
            return fail(QStringLiteral("rows needs a number of entries: rows:<n>"));
        if (r.target != QLatin1String("psExtJournalTable"))
            return fail(QStringLiteral("rows is for psExtJournalTable"));
        r.action = Action::rows;
    } else if (action == QLatin1String("slow")) {
        bool ok = false;
        r.parameter = argument.toInt(&ok);
        if (!ok || r.parameter < 0 || r.parameter > 600000)
            return fail(QStringLiteral("slow needs a delay in ms: slow:<ms>"));
        r.action = Action::slow;
    } else {
        return fail(QStringLiteral("unknown action: %1").arg(parts[1]));
    }
    // Checked once the action is known, so "* missing" and "* end_view" fail here.
    if ((r.action == Action::missing || r.action == Action::end_view) && r.oid.isEmpty())
        return fail(QStringLiteral("%1 needs an object").arg(action));
    if (parts.size() == 3) {
        bool ok = false;
        r.remaining = parts[2].toInt(&ok);
        // A count applies only to silent, slow, not_writable and refuse and must be at least 1;
        // without one, remaining stays -1, meaning unlimited.
        if (!ok || r.remaining < 1 || r.changes_config() || r.action == Action::rows)
            return fail(QStringLiteral("bad times: %1").arg(parts[2]));
    }
    *rule = r;
    return true;
}

QString Snmp_Fault_Rule::text() const
{
    QString a;
    switch (action) {
    case Action::missing: a = QStringLiteral("missing"); break;
    case Action::end_view: a = QStringLiteral("end_view"); break;
    case Action::silent: a = QStringLiteral("silent"); break;
    case Action::slow: a = QStringLiteral("slow:%1").arg(parameter); break;
    case Action::not_writable: a = QStringLiteral("not_writable"); break;
    case Action::refuse: a = QStringLiteral("refuse:") + refusal; break;
    case Action::rows: a = QStringLiteral("rows:%1").arg(parameter); break;
    }
    QString t = QStringLiteral("snmp %1 %2").arg(target, a);
    // Only a positive count is printed, so an unlimited rule prints without a count.
    if (remaining > 0)
        t += QLatin1Char(' ') + QString::number(remaining);
    return t;
}

const QStringList &Snmp_Fault_Rule::refusals()
{
    static const QStringList list{
        "not-writable", "wrong-type", "wrong-length", "wrong-value", "wrong-encoding",
        "inconsistent-value", "inconsistent-name", "no-access", "no-creation",
        "resource-unavailable", "commit-failed", "undo-failed", "authorization-error", "gen-error"};
    return list;
}

bool Snmp_Fault_Rule::covers(const QVector<int> &id) const
{
    return oid.isEmpty() || (id.size() >= oid.size() && std::equal(oid.begin(), oid.end(), id.begin()));
}

bool Snmp_Fault_Rule::same_target(const Snmp_Fault_Rule &other) const
{
    // one end of the view at a time
    if (action == Action::end_view && other.action == Action::end_view)
        return true;
    // A rows switch and any other switch never replace each other.
    if ((action == Action::rows) != (other.action == Action::rows))
        return false;
    // Otherwise the targets must match and both rules must be of the same kind, view-changing or
    // not: "x silent" replaces "x slow:100" but leaves "x missing" in place.
    return target == other.target
        && (action == Action::missing || action == Action::end_view)
               == (other.action == Action::missing || other.action == Action::end_view);
}
