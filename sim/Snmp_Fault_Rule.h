#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

// One fault switch of the SNMP agent.
//
// Text form: "snmp <target> <action> [<times>]"
//   target   a MIB object name (a group, table, column or scalar) or *
//   action   missing        the target is not there: a group is not registered with snmpd (a walk
//                           prints "No Such Object"), an object inside a group is passed over
//                           ("No Such Instance")
//            end_view       the agent's view ends after the target: a walk prints its values up
//                           to the target's last one, then "No more variables left in this MIB View"
//            silent         a request that reaches the target gets no answer while the switch
//                           stands (snmpd waits for it, so the whole agent falls silent)
//            slow:<ms>      such a request is answered <ms> later
//            not_writable   a set of the target is refused (notWritable)
//            refuse:<error> a set of the target is refused with that error of the pass_persist
//                           protocol: not-writable, wrong-type, wrong-length, wrong-value,
//                           wrong-encoding, inconsistent-value, inconsistent-name, no-access,
//                           no-creation, resource-unavailable, commit-failed, undo-failed,
//                           authorization-error, gen-error
//            rows:<n>       psExtJournalTable only: the journal holds n entries, the ring's
//                           shown entries newest first, then the older ones, over again when
//                           n is longer than the ring (0: an empty journal)
//   times    how many requests it hits before it goes away (silent, slow, not_writable, refuse)
class Snmp_Fault_Rule
{
public:
    enum class Action { missing, end_view, silent, slow, not_writable, refuse, rows };
    // the errors a refuse switch may answer
    static const QStringList &refusals();
    // the numeric identifier of a MIB name; empty when there is no such object
    using Resolver = std::function<QVector<int>(const QString &name)>;

    // text without the leading "snmp"
    static bool parse(const QString &text, const Resolver &resolve, Snmp_Fault_Rule *rule,
                      QString *error);
    QString text() const;

    // the identifier lies in the target's subtree (any identifier for *)
    bool covers(const QVector<int> &oid) const;
    bool same_target(const Snmp_Fault_Rule &other) const;
    // changes what snmpd registers or shows: the agent is restarted for it
    bool changes_config() const { return action == Action::missing || action == Action::end_view; }

    QString target;           // "*" for any
    QVector<int> oid;         // empty for any
    Action action = Action::silent;
    int parameter = 0;        // ms of slow, entries of rows
    QString refusal;          // the error of refuse ("not-writable" for not_writable)
    int remaining = -1;       // -1: unlimited
};
