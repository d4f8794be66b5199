/*
 * Runs the jobs of a register-link connection mode on machines it owns: one settings writer, two
 * guarded-command senders and three journal readers, all over the one link. Each starter sets
 * job_running and then starts its machine. Each machine's end handler passes through job_ends(),
 * keeps the read result where there is one and emits the end as this object's signal. While
 * job_running holds, the link's request and reply signals are forwarded as the job's own. The
 * policy's sources, point registers and give-up times are copied into the machines once, at
 * construction.
 */
#include "link/Register_Operations.h"

#include "journal/Control_Points_Read.h"
#include "journal/Event_Log_Read.h"
#include "journal/Event_Ring.h"
#include "journal/Test_Summary_Read.h"
#include "link/Guarded_Command.h"
#include "link/Register_Request.h"
#include "link/Settings_Model.h"
#include "link/Settings_Write.h"
#include "parameters/Live_Settings.h"
#include "parameters/Live_Values_Model.h"

#include <QDebug>

Register_Operations::Register_Operations(Register_Link *link, const Settings_Model *settings,
                                         const Live_Values_Model *values,
                                         const Mode_Policy &policy, QObject *parent)
    : Mode_Operations(parent), link(link), settings_write(new Settings_Write(link, this)),
      eventlog_read(new Event_Log_Read(link, this)), tests_read(new Test_Summary_Read(link, this)),
      points_read(new Control_Points_Read(link, this)), command(new Guarded_Command(link, this)),
      clock(new Guarded_Command(link, this)), settings(settings), values(values)
{
    tests_read->source = policy.kind;
    points_read->source = policy.kind;
    points_read->point_registers = policy.point_registers;
    command->give_up_ms = policy.command_give_up_ms;
    settings_write->give_up_ms = policy.settings_write_give_up_ms;

    // the link's exchanges while a job is under way are the job's
    connect(link, &Register_Link::request_sent, this, [this]() {
        // Exchanges outside a job, such as the poll's, are not forwarded; job_running alone
        // decides, so stop() silences them at once.
        if (job_running)
            emit request_sent();
    });
    connect(link, &Register_Link::reply_received, this, [this]() {
        if (job_running)
            emit reply_received();
    });

    // Every end handler goes through job_ends(): the first end of a running job clears job_running
    // and is told, while an end after stop() or a second end is dropped.
    connect(settings_write, &Settings_Write::ended, this, [this](Guarded_Write_Outcome outcome) {
        if (job_ends())
            emit settings_written(outcome);
    });
    connect(clock, &Guarded_Command::finished, this, [this](Guarded_Write_Outcome outcome) {
        if (job_ends())
            emit clock_set(outcome);
    });
    connect(command, &Guarded_Command::finished, this, [this](Guarded_Write_Outcome outcome) {
        if (!job_ends())
            return;
        // One Guarded_Command serves both battery commands and contactor changes;
        // command_is_contactor, set by the starter, picks which signal the end becomes.
        if (command_is_contactor) {
            emit contactor_changed(outcome);
            return;
        }
        // the echo of the command group confirms the command sent
        confirmed.reset();
        // Only an accepted command is recorded in confirmed; a refused or lost one leaves it empty
        // rather than holding the previous code.
        if (outcome == Guarded_Write_Outcome::Accepted)
            confirmed = command_code;
        emit command_sent(command_code, outcome);
    });
    connect(eventlog_read, &Event_Log_Read::progress, this, &Mode_Operations::event_log_progress);
    connect(eventlog_read, &Event_Log_Read::finished, this, [this](Journal_End end) {
        if (!job_ends())
            return;
        // Rows are rebuilt only on a complete read, from the records Event_Ring::shown_records
        // picks for the newest index; any other end keeps the previous rows.
        if (end == Journal_End::Done) {
            qDebug().noquote() << "Индекс последнего события:" << eventlog_read->newest_index();
            log_rows = Event_Log_Rows::of_records(
                Event_Ring::shown_records(eventlog_read->records(), eventlog_read->newest_index()),
                time_zone());
        }
        emit event_log_ended(end);
    });
    connect(tests_read, &Test_Summary_Read::finished, this, [this](Journal_End end) {
        if (!job_ends())
            return;
        if (end == Journal_End::Done) {
            summaries = tests_read->result();
            // The zone captured when the read started, so a settings read that lands mid-read does
            // not change the times of this result.
            summaries.time_zone = read_zone;
        }
        emit tests_ended(tests_kind, end);
    });
    connect(points_read, &Control_Points_Read::progress, this, &Mode_Operations::points_progress);
    connect(points_read, &Control_Points_Read::finished, this, [this](Journal_End end) {
        if (!job_ends())
            return;
        if (end == Journal_End::Done)
            test_points = points_read->result();
        emit points_ended(end);
    });
}

Register_Operations::~Register_Operations() = default;

// Every job kind is offered over a register link.
bool Register_Operations::supports(Job) const
{
    return true;
}

void Register_Operations::set_step_gap(int ms)
{
    // The gap reaches the settings write and the three reads; the two guarded commands are not
    // given one.
    settings_write->step_gap_ms = ms;
    eventlog_read->step_gap_ms = ms;
    tests_read->step_gap_ms = ms;
    points_read->step_gap_ms = ms;
}

bool Register_Operations::job_ends()
{
    if (!job_running)
        return false;
    job_running = false;
    return true;
}

qint16 Register_Operations::time_zone() const
{
    return Live_Settings::time_zone(settings->image);
}

// ---- writes ----

void Register_Operations::write_settings(const Settings_Model &settings)
{
    // Labels from the previous write are dropped first, so after this write they name only its own
    // registers.
    refused_labels.clear();
    unconfirmed_labels.clear();
    job_running = true;
    // The write takes the settings passed in; the held settings model serves only time_zone().
    settings_write->start(settings.register_image, settings.write_flags, settings.password);
}

void Register_Operations::set_clock(const Clock_Setting &setting,
                                    const QString &monitoring_password)
{
    job_running = true;
    clock->send(Register_Request::set_date_time(monitoring_password, setting.utc_seconds));
}

void Register_Operations::battery_command(AB_Work_Command code,
                                          const QString &monitoring_password)
{
    command_code = code;
    command_is_contactor = false;
    job_running = true;
    command->send(Register_Request::ab_work(monitoring_password, int(code)));
}

void Register_Operations::change_contactor(const Contactor_Setting &change,
                                           const QString &monitoring_password)
{
    // the controller's positions as last read, only this contactor changed
    const quint16 bit = quint16(1u << change.contactor);
    const quint16 mask = change.close ? quint16(change.closed_mask | bit)
                                      : quint16(change.closed_mask & ~bit);
    command_is_contactor = true;
    job_running = true;
    command->send(Register_Request::contactors_hand_change(monitoring_password, mask));
}

// ---- reads ----

void Register_Operations::read_event_log()
{
    job_running = true;
    eventlog_read->start(values->general_information().newest_event_index);
}

void Register_Operations::read_tests(Test_Files::Kind kind)
{
    tests_kind = kind;
    read_zone = time_zone();
    const General_Information_Record &general = values->general_information();
    job_running = true;
    // Standard tests start from the newest standard slot, any other kind from the newest
    // short-test slot.
    tests_read->start(kind, kind == Test_Files::Kind::Standard ? general.newest_standard_test_slot
                                                               : general.newest_short_test_slot);
}

void Register_Operations::read_control_points(const Test_Summary &summary)
{
    job_running = true;
    points_read->start(summary.file);
}

// job_running stays set here, so the cancelled read's own end still passes job_ends() and is told.
void Register_Operations::cancel()
{
    // one read runs at a time; the others are idle and take no cancel
    eventlog_read->cancel();
    tests_read->cancel();
    points_read->cancel();
}

void Register_Operations::stop()
{
    // a settings write under way runs to its end on the controller; it is told to nobody
    job_running = false;
    eventlog_read->stop();
    tests_read->stop();
    points_read->stop();
    command->stop();
    clock->stop();
}
