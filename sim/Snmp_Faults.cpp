/*
 * Keeps the agent's active fault switches in one list and answers questions about them for each
 * identifier. set replaces a rule that has the same target or appends the new one. take finds the
 * first matching silent, slow, not_writable or refuse rule and counts it down. The other queries
 * only read the list.
 */
#include "sim/Snmp_Faults.h"

void Snmp_Faults::set(const Snmp_Fault_Rule &rule)
{
    // Two end_view rules always share a target, so set replaces an existing end_view rule instead
    // of adding a second one.
    for (auto &r : list) {
        if (r.same_target(rule)) {
            r = rule;
            return;
        }
    }
    list.append(rule);
}

bool Snmp_Faults::clear(const QString &target)
{
    const int before = list.size();
    // The loop walks backward so that removeAt does not shift entries still to be visited;
    // matching is by target text, so "*" clears only wildcard rules.
    for (int i = list.size() - 1; i >= 0; --i)
        if (list[i].target == target)
            list.removeAt(i);
    return list.size() != before;
}

void Snmp_Faults::clear_all()
{
    list.clear();
}

std::optional<Snmp_Fault_Rule> Snmp_Faults::take(const QVector<int> &oid, bool hold)
{
    for (int i = 0; i < list.size(); ++i) {
        const auto a = list[i].action;
        const bool wanted = hold ? (a == Snmp_Fault_Rule::Action::silent || a == Snmp_Fault_Rule::Action::slow)
                                 : a == Snmp_Fault_Rule::Action::not_writable
                                       || a == Snmp_Fault_Rule::Action::refuse;
        if (!wanted || !list[i].covers(oid))
            continue;
        // The copy is taken before the count goes down, so the caller sees the count as it was; a
        // rule with -1 is never counted down.
        const Snmp_Fault_Rule hit = list[i];
        if (list[i].remaining > 0 && --list[i].remaining == 0)
            list.removeAt(i);
        return hit;
    }
    return std::nullopt;
}

std::optional<Snmp_Fault_Rule> Snmp_Faults::take_hold(const QVector<int> &oid)
{
    return take(oid, true);
}

QByteArray Snmp_Faults::take_refusal(const QVector<int> &oid)
{
    const auto rule = take(oid, false);
    // An empty array means no refusal applies.
    return rule ? rule->refusal.toLatin1() : QByteArray();
}

int Snmp_Faults::rows(const QVector<int> &table) const
{
    for (const auto &r : list)
        if (r.action == Snmp_Fault_Rule::Action::rows && r.oid == table)
            return r.parameter;
    return -1;
}

bool Snmp_Faults::missing(const QVector<int> &oid) const
{
    for (const auto &r : list)
        if (r.action == Snmp_Fault_Rule::Action::missing && r.covers(oid))
            return true;
    return false;
}

bool Snmp_Faults::silent(const QVector<int> &oid) const
{
    for (const auto &r : list)
        if (r.action == Snmp_Fault_Rule::Action::silent && r.covers(oid))
            return true;
    return false;
}

QVector<QVector<int>> Snmp_Faults::missing_targets() const
{
    QVector<QVector<int>> targets;
    for (const auto &r : list)
        if (r.action == Snmp_Fault_Rule::Action::missing)
            targets.append(r.oid);
    return targets;
}

QVector<int> Snmp_Faults::end_of_view() const
{
    for (const auto &r : list)
        if (r.action == Snmp_Fault_Rule::Action::end_view)
            return r.oid;
    return {};
}
