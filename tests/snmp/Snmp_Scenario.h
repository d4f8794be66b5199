#pragma once

#include "journal/Event_Record.h"
#include "sim/Controller_Data.h"
#include "snmp/Snmp_Connection_Settings.h"

#include <QString>
#include <QStringList>
#include <QVector>

class SNMP_Connection_Widget;
class Sim_Process;

// What the SNMP tests share: krd7-sim with its agent, and the standard scenario's test
// credentials ([snmp] of sim/scenario.txt).
namespace Snmp_Scenario {

// "v2c", "SHA AES", "MD5 DES", "SHA only" (authentication without privacy) or "none"
Snmp_Connection_Settings access(const QString &kind, quint16 port);

// the window's SNMP connection page filled in with these settings, as a person types them
void fill_connection_page(SNMP_Connection_Widget *page, const Snmp_Connection_Settings &a);

// krd7-sim started with its agent on a free port (and these fault rules from the start): the
// agent's port, 0 when it did not start (sim.error() says why)
quint16 start_with_agent(Sim_Process &sim, const QStringList &faults = {});

// the controller as the scenario ($KRD7_SCENARIO) has it, read without SNMP
struct Data
{
    Controller_Data data;
    int zone = 0; // quarter hours
    // the ring's shown records, newest first
    QVector<Event_Record> newest_first;

    bool load();
};

// the four cells the SNMP event log shows for a ring record at row (0 first) of the controller
// in zone, with the kind and code texts of that log; shown: the row is shown
QStringList journal_row(const Event_Record &r, int row, int zone, bool *shown);

} // namespace Snmp_Scenario
