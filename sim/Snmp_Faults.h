#pragma once

#include "sim/Snmp_Fault_Rule.h"

#include <QByteArray>
#include <QList>
#include <optional>

// The SNMP agent's fault switches, in the order they were set.
class Snmp_Faults
{
public:
    // replaces a rule of the same target and kind (one end_view at a time)
    void set(const Snmp_Fault_Rule &rule);
    // removes the rules of that target ("*" the rules for any object); false when none
    bool clear(const QString &target);
    void clear_all();
    QList<Snmp_Fault_Rule> rules() const { return list; }

    // the first silent or slow rule that covers oid, its count taken down
    std::optional<Snmp_Fault_Rule> take_hold(const QVector<int> &oid);
    // the error of the first not_writable or refuse rule that covers oid (its count taken
    // down); empty when none does
    QByteArray take_refusal(const QVector<int> &oid);
    // the entries a rows rule gives the table; -1 when none does
    int rows(const QVector<int> &table) const;
    // the object is missing inside its group
    bool missing(const QVector<int> &oid) const;
    // a silent rule still covers oid
    bool silent(const QVector<int> &oid) const;

    // the targets of missing rules, and of the end_view rule (empty when none)
    QVector<QVector<int>> missing_targets() const;
    QVector<int> end_of_view() const;

private:
    std::optional<Snmp_Fault_Rule> take(const QVector<int> &oid, bool hold);
    QList<Snmp_Fault_Rule> list;
};
