#include "snmp/Snmp_Operations.h"

#include "snmp/Snmp_Walk_Jobs.h"

Snmp_Operations::Snmp_Operations(QObject *parent)
    : Mode_Operations(parent), walk_jobs(new Snmp_Walk_Jobs(this))
{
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
}

Snmp_Operations::~Snmp_Operations() = default;

void Snmp_Operations::set_access(const Snmp_Connection_Settings &access, const QString &mib_folder)
{
    walk_jobs->set_access(access, mib_folder);
}

bool Snmp_Operations::supports(Job job) const
{
    switch (job) {
    case Job::Event_Log:
    case Job::Standard_Tests:
    case Job::Short_Tests:
    case Job::Control_Points:
        return true;
    default:
        return false;
    }
}

void Snmp_Operations::set_step_gap(int ms)
{
    walk_jobs->set_step_gap(ms);
}

// the mode starts no job this transport does not support
void Snmp_Operations::write_settings(const Settings_Model &) {}
void Snmp_Operations::set_clock(const Clock_Setting &, const QString &) {}
void Snmp_Operations::battery_command(AB_Work_Command, const QString &) {}
void Snmp_Operations::change_contactor(const Contactor_Setting &, const QString &) {}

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
    walk_jobs->cancel();
}

void Snmp_Operations::stop()
{
    walk_jobs->stop();
}
