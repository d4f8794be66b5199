#include "snmp/Snmp_Operations.h"

Snmp_Operations::Snmp_Operations(QObject *parent) : Mode_Operations(parent) {}

Snmp_Operations::~Snmp_Operations() = default;

bool Snmp_Operations::supports(Job) const
{
    return false;
}

// the mode starts no job this transport does not support
void Snmp_Operations::set_step_gap(int) {}
void Snmp_Operations::write_settings(const Settings_Model &) {}
void Snmp_Operations::set_clock(const Clock_Setting &, const QString &) {}
void Snmp_Operations::battery_command(AB_Work_Command, const QString &) {}
void Snmp_Operations::change_contactor(const Contactor_Setting &, const QString &) {}
void Snmp_Operations::read_event_log() {}
void Snmp_Operations::read_tests(Test_Files::Kind) {}
void Snmp_Operations::read_control_points(const Test_Summary &) {}
void Snmp_Operations::cancel() {}
void Snmp_Operations::stop() {}
