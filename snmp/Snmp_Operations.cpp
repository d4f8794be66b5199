#include "snmp/Snmp_Operations.h"

#include "link/Settings_Model.h"
#include "snmp/Snmp_Set_Jobs.h"

Snmp_Operations::Snmp_Operations(QObject *parent)
    : Mode_Operations(parent), set_jobs(new Snmp_Set_Jobs(this))
{
    connect(set_jobs, &Snmp_Set_Jobs::settings_written, this,
            [this](Guarded_Write_Outcome outcome) {
                refused_labels = set_jobs->not_written();
                unconfirmed_labels = set_jobs->not_confirmed();
                emit settings_written(outcome);
            });
    connect(set_jobs, &Snmp_Set_Jobs::setting_not_written, this,
            &Mode_Operations::setting_not_written);
    connect(set_jobs, &Snmp_Set_Jobs::clock_set, this, &Mode_Operations::clock_set);
    connect(set_jobs, &Snmp_Set_Jobs::command_sent, this,
            [this](AB_Work_Command code, Guarded_Write_Outcome outcome) {
                confirmed = set_jobs->confirmed_command();
                emit command_sent(code, outcome);
            });
    connect(set_jobs, &Snmp_Set_Jobs::contactor_changed, this,
            &Mode_Operations::contactor_changed);
}

Snmp_Operations::~Snmp_Operations() = default;

bool Snmp_Operations::supports(Job job) const
{
    return set_jobs->supports(job);
}

void Snmp_Operations::set_step_gap(int ms)
{
    set_jobs->set_step_gap(ms);
}

Snmp_Command_Line::Problem Snmp_Operations::set_access(const Snmp_Connection_Settings &access,
                                                       const QString &mib_folder)
{
    return set_jobs->set_access(access, mib_folder);
}

void Snmp_Operations::write_settings(const Settings_Model &settings)
{
    refused_labels.clear();
    unconfirmed_labels.clear();
    set_jobs->write_settings(settings.snmp_requests.requests());
}

// no monitoring password over SNMP: the write community or the v3 credentials authorise
void Snmp_Operations::set_clock(const Clock_Setting &clock, const QString &)
{
    set_jobs->set_clock(clock.date, clock.time);
}

void Snmp_Operations::battery_command(AB_Work_Command code, const QString &)
{
    confirmed.reset();
    set_jobs->battery_command(code);
}

void Snmp_Operations::change_contactor(const Contactor_Setting &change, const QString &)
{
    set_jobs->change_contactor(change.contactor, change.close);
}

// the mode starts no job this transport does not support
void Snmp_Operations::read_event_log() {}
void Snmp_Operations::read_tests(Test_Files::Kind) {}
void Snmp_Operations::read_control_points(const Test_Summary &) {}
void Snmp_Operations::cancel() {}

void Snmp_Operations::stop()
{
    set_jobs->stop();
}
