#pragma once

#include <QString>
#include <QStringList>

// What the control socket reaches of the SNMP agent: its fault switches and where it listens.
class Snmp_Control
{
public:
    virtual ~Snmp_Control() = default;

    // "ok" or "error <why>"; rule text without the leading "snmp"
    virtual QString set_fault(const QString &rule) = 0;
    // target empty: every SNMP switch; false when there was none for the target
    virtual bool clear_faults(const QString &target) = 0;
    virtual QStringList fault_texts() const = 0;
    virtual quint16 port() const = 0;
    // "snmp_gets=<n> snmp_getnexts=<n> snmp_sets=<n> snmp_refused=<n>": the requests so far
    virtual QString counters() const = 0;
    // the SNMP request log and its counters afresh
    virtual void clear_requests() = 0;
};
