#pragma once

#include "sim/Snmp_Access.h"

#include <QString>
#include <QVector>

// The snmpd.conf of the simulator's agent: one loopback UDP port, the communities and v3 users
// limited to a view of the controller's subtree, and one pass_persist registration per group.
struct Snmpd_Config
{
    quint16 port = 0;
    Snmp_Access access;
    QVector<int> view_root;                 // the controller's subtree
    QVector<QVector<int>> view_excluded;    // subtrees cut out of the view
    QVector<QVector<int>> registrations;    // one per served group
    QString handler;                        // the relay program and its socket: "<path> <socket>"

    QString text() const;
};
