/*
 * Routes the SNMP mode's operations to two job lanes, writes to Snmp_Set_Jobs and table walks to
 * Snmp_Walk_Jobs, and passes their signals on as the Mode_Operations signals. Before an ending
 * signal goes out, the results it concerns are copied into the kept members: the refused and
 * unconfirmed labels, the confirmed command, the log rows, the test summaries and the control
 * points. A slot on that signal therefore already reads this run's results.
 */
#include "snmp/Snmp_Operations.h"

#include "link/Settings_Model.h"
#include "snmp/Snmp_Set_Jobs.h"
#include "snmp/Snmp_Tool_Runner.h"
#include "snmp/Snmp_Walk_Jobs.h"

Snmp_Operations::Snmp_Operations(QObject *parent)
    : Mode_Operations(parent), set_jobs(new Snmp_Set_Jobs(this)),
      walk_jobs(new Snmp_Walk_Jobs(this))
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

    // a read's result is kept only when it ended Done; the page keeps what it showed otherwise
    connect(walk_jobs, &Snmp_Walk_Jobs::event_log_read, this,
            [this](Journal_End end, const Event_Log_Rows &rows, bool) {
                if (end == Journal_End::Done)
                    log_rows = rows;
                emit event_log_ended(end);
            });
    connect(walk_jobs, &Snmp_Walk_Jobs::tests_read, this,
            [this](Test_Files::Kind kind, Journal_End end, const Test_Summary_List &tests) {
                if (end == Journal_End::Done)
                    summaries = tests;
                emit tests_ended(kind, end);
            });
    connect(walk_jobs, &Snmp_Walk_Jobs::points_read, this,
            [this](Journal_End end, const Control_Points &points) {
                if (end == Journal_End::Done)
                    test_points = points;
                emit points_ended(end);
            });
    connect(walk_jobs, &Snmp_Walk_Jobs::event_log_progress, this,
            &Mode_Operations::event_log_progress);
    connect(walk_jobs, &Snmp_Walk_Jobs::points_progress, this, &Mode_Operations::points_progress);

    // every tool run is a request; a run that brought output is a reply, told before the run's
    // end reaches its job (which may end the operation)
    for (Snmp_Tool_Runner *runner : {set_jobs->runner, walk_jobs->chain()->runner()}) {
        connect(runner, &Snmp_Tool_Runner::run_started, this, &Mode_Operations::request_sent);
        connect(runner, &Snmp_Tool_Runner::output_came, this, &Mode_Operations::reply_received);
    }
}

Snmp_Operations::~Snmp_Operations() = default;

bool Snmp_Operations::supports(Job job) const
{
    switch (job) {
    case Job::Event_Log:
    case Job::Standard_Tests:
    case Job::Short_Tests:
    case Job::Control_Points:
        return true;
    default:
        // The four walks are answered here without asking the walk lane; every other job is
        // supported only as far as the set lane says.
        return set_jobs->supports(job);
    }
}

void Snmp_Operations::set_step_gap(int ms)
{
    set_jobs->set_step_gap(ms);
    walk_jobs->set_step_gap(ms);
}

Snmp_Command_Line::Problem Snmp_Operations::set_access(const Snmp_Connection_Settings &access,
                                                       const QString &mib_folder)
{
    // The walk lane takes the access before the set lane checks it, so reads use the new agent
    // even when the returned problem keeps the writes from running.
    walk_jobs->set_access(access, mib_folder);
    return set_jobs->set_access(access, mib_folder);
}

void Snmp_Operations::write_settings(const Settings_Model &settings)
{
    // Emptied at the start so that, until this write ends, no labels of an earlier write are left
    // to read.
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
    // Cleared before sending so that a confirmation left from an earlier command is never read as
    // this one's.
    confirmed.reset();
    set_jobs->battery_command(code);
}

void Snmp_Operations::change_contactor(const Contactor_Setting &change, const QString &)
{
    // The monitoring password is not used: the contactor and whether to close it are all the set
    // lane takes.
    set_jobs->change_contactor(change.contactor, change.close);
}

void Snmp_Operations::read_event_log()
{
    walk_jobs->read_event_log();
}

void Snmp_Operations::read_tests(Test_Files::Kind kind)
{
    walk_jobs->read_tests(kind);
}

void Snmp_Operations::read_control_points(const Test_Summary &summary)
{
    walk_jobs->read_control_points(summary);
}

void Snmp_Operations::cancel()
{
    // one job runs at a time; the idle lane takes no cancel
    walk_jobs->cancel();
    set_jobs->end_now();
}

void Snmp_Operations::stop()
{
    set_jobs->stop();
    walk_jobs->stop();
}
