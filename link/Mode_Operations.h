#pragma once

#include "journal/AB_Work_Command.h"
#include "journal/Control_Points.h"
#include "journal/Event_Log_Rows.h"
#include "journal/Journal_End.h"
#include "journal/Test_Files.h"
#include "journal/Test_Summary.h"
#include "link/Guarded_Write_Outcome.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

class Settings_Model;

// What a connection mode runs over its transport besides the poll and the settings read: the
// settings write, the clock, the battery-test and equalizing-charge commands, the contactor hand
// change, and the reads of the event log, the stored tests and their control points. One
// implementation per transport; the mode writes each operation once over this interface.
//
// One job at a time: the mode starts a job only while none runs. A started job ends exactly once
// with its signal, on a later turn of the event loop (never inside the start call), unless
// stop() came first: after stop() nothing of it is told. What a read brought is kept here, for
// the window to take through the mode, from the moment its signal comes until the next read of
// the same kind.
class Mode_Operations : public QObject
{
    Q_OBJECT
public:
    enum class Job {
        Settings_Write,
        Clock,
        Battery_Command,
        Contactor_Change,
        Event_Log,
        Standard_Tests,
        Short_Tests,
        Control_Points
    };
    Q_ENUM(Job)

    // the controller's clock as the date-and-time page sets it
    struct Clock_Setting
    {
        // the editors' date and time taken in the controller's zone, as seconds since 1970 UTC
        quint32 utc_seconds = 0;
        // the editors' date and time exactly as they show them, no zone applied
        QDate date;
        QTime time;
    };

    // one contactor closed or opened by hand
    struct Contactor_Setting
    {
        int contactor = 0;       // 0 BLVD, 1..3 LLVD1..LLVD3
        bool close = false;
        quint16 closed_mask = 0; // every contactor's position as the controller last told it
    };

    explicit Mode_Operations(QObject *parent = nullptr);
    ~Mode_Operations() override;

    // the transport can run this job at all
    virtual bool supports(Job job) const = 0;
    // the pause between two steps of every job
    virtual void set_step_gap(int ms) = 0;

    // the settings as the model holds them for a write: a register link writes the register
    // image with its write flags and monitoring password, an agent gets the set requests
    virtual void write_settings(const Settings_Model &settings) = 0;
    virtual void set_clock(const Clock_Setting &clock, const QString &monitoring_password) = 0;
    virtual void battery_command(AB_Work_Command code, const QString &monitoring_password) = 0;
    virtual void change_contactor(const Contactor_Setting &change,
                                  const QString &monitoring_password) = 0;
    virtual void read_event_log() = 0;
    virtual void read_tests(Test_Files::Kind kind) = 0;
    // the points of the test this summary (as the last tests read gave it) describes
    virtual void read_control_points(const Test_Summary &summary) = 0;
    // the running job ends early ("Отмена" of a read, "Отключиться"): a read as Cancelled, a
    // write as not confirmed, with the request in flight ended at once where the transport can
    // end it (a tool run is killed, never waited out); elsewhere a read ends after its request
    // in flight (at once when none is) and a write runs to its end. Told as every end is
    virtual void cancel() = 0;
    // teardown: whatever runs reaches nobody, and nothing more is told
    virtual void stop() = 0;

    // what the last read of each kind that ended Done brought
    const Event_Log_Rows &event_log() const { return log_rows; }
    const Test_Summary_List &tests() const { return summaries; }
    const Control_Points &points() const { return test_points; }
    // of the last settings write: the labels of the settings the controller refused, and of
    // those whose answer never came (they may or may not have been written)
    const QStringList &not_written() const { return refused_labels; }
    const QStringList &not_confirmed() const { return unconfirmed_labels; }
    // of the last battery-test or charge command the controller took: the command its answer
    // names (another than the one sent when the answer says so); none when the answer names
    // none of them
    const std::optional<AB_Work_Command> &confirmed_command() const { return confirmed; }

signals:
    void settings_written(Guarded_Write_Outcome outcome);
    // one setting of a running write was refused; the write goes on when the slots return
    void setting_not_written(const QString &label);
    void clock_set(Guarded_Write_Outcome outcome);
    void command_sent(AB_Work_Command code, Guarded_Write_Outcome outcome);
    void contactor_changed(Guarded_Write_Outcome outcome);
    void event_log_ended(Journal_End end);
    void tests_ended(Test_Files::Kind kind, Journal_End end);
    void points_ended(Journal_End end);
    // progress of a running read, in the scale of its page's bar: the event log 0 .. 12288,
    // the control points 0 .. 344
    void event_log_progress(int value);
    void points_progress(int value);
    // every job's exchanges, for the exchange counter: a request went out, a reply came; a
    // reply is told before the end of the job it belongs to
    void request_sent();
    void reply_received();

protected:
    Event_Log_Rows log_rows;
    Test_Summary_List summaries;
    Control_Points test_points;
    QStringList refused_labels;
    QStringList unconfirmed_labels;
    std::optional<AB_Work_Command> confirmed;
};
