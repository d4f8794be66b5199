#pragma once

#include "sim/Sim_Engine.h"
#include "sim/Snmp_Control.h"

#include <QString>

#include <functional>

// The text commands of the control socket, one line each; every answer is one line that
// starts with "ok" or "error".
//
//   ping                                   ok
//   fault <link> <function> <address> <action> [<times>]
//                                          set a fault switch (see Fault_Rule)
//   clear                                  remove every fault switch
//   clear <link> <function> <address>      remove one
//   faults                                 ok <rule>; <rule>; ...
//   input <register> <value>...            set input registers from <register> on
//   clock <seconds>                        set the controller clock (UTC seconds)
//   alarms A0=<v> ... A9=<v>               set the live alarm bit set (absent fields 0)
//   contactors [<mask>]                    ok <mask>: the contactors closed (bit k contactor k),
//                                          after setting them to mask when given
//   procedures                             ok <equalizing>,<standard>,<short>: the A2 flags
//   connections                            ok usb_open=<n> usb_accepted=<n> tcp_open=<n>
//                                          tcp_accepted=<n>: the clients' connections open now
//                                          and accepted since the start, per link
//   status                                 ok clock=<s> session=<open|closed> commits=<n>
//                                          clock_sets=<n> battery_command=<n> contactor_mask=<n>
//                                          and, with the SNMP agent running, snmp_gets=<n>
//                                          snmp_getnexts=<n> snmp_sets=<n> snmp_refused=<n>
// With the SNMP agent running:
//   fault snmp <object|*> <action> [<times>]  an SNMP fault switch (see Snmp_Fault_Rule); clear
//                                          and faults take them too; clear snmp <object|*>
//   snmp                                   ok port=<n>: the agent's UDP port on 127.0.0.1
//   reset                                  the controller as the scenario has it again: every
//                                          fault switch removed, the request logs emptied and
//                                          the SNMP counters zeroed
class Control_Commands
{
public:
    explicit Control_Commands(Sim_Engine &engine);

    QString execute(const QString &line);
    void set_snmp(Snmp_Control *control) { snmp = control; }
    // what "reset" does besides removing the fault switches: "ok" or "error <why>"
    void set_reset(std::function<QString()> reset) { reset_all = std::move(reset); }

private:
    Sim_Engine &engine;
    Snmp_Control *snmp = nullptr;
    std::function<QString()> reset_all;
};
