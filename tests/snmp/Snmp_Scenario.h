#pragma once

#include "snmp/Snmp_Connection_Settings.h"

#include <QString>
#include <QStringList>

class Sim_Process;

// What the SNMP tests share: krd7-sim with its agent, and the standard scenario's test
// credentials ([snmp] of sim/scenario.txt).
namespace Snmp_Scenario {

// "v2c", "SHA AES", "MD5 DES", "SHA only" (authentication without privacy) or "none"
Snmp_Connection_Settings access(const QString &kind, quint16 port);

// krd7-sim started with its agent on a free port (and these fault rules from the start): the
// agent's port, 0 when it did not start (sim.error() says why)
quint16 start_with_agent(Sim_Process &sim, const QStringList &faults = {});

} // namespace Snmp_Scenario
