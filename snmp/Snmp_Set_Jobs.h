#pragma once

#include "journal/AB_Work_Command.h"
#include "link/Epoch_Single_Shot.h"
#include "link/Guarded_Write_Outcome.h"
#include "link/Mode_Operations.h"
#include "settings/SNMP_Set_Request_List.h"
#include "snmp/Snmp_Command_Line.h"
#include "snmp/Snmp_Connection_Settings.h"
#include "snmp/Snmp_Set_Reply.h"

#include <QDate>
#include <QObject>
#include <QStringList>
#include <QTime>
#include <QVector>

#include <functional>
#include <optional>

class Snmp_Tool_Runner;
struct Snmp_Tool_Reply;

// The writes of the SNMP connection mode, one snmpset run each on a tool lane of their own: the
// settings write queue, the clock, the battery-test and charge commands and the contactors.
//
// The queue runs its sets strictly one after the other, each launched queue_gap_ms after the
// previous answer was handled (and its box closed). A set the agent refuses, or whose echo is
// not the value sent, is told with setting_not_written() and the queue goes on; the first set
// with no answer at all ends the queue: that set and every one not sent are not confirmed,
// nothing is sent after it. A password or community travels on snmptest's standard input,
// never as an argument. The queue is dropped when the write ends, by end_now() and by stop().
//
// A control write is one run, never repeated here: its result follows the echo (the clock and a
// contactor must echo the value sent; a command is told by the object and value its echo
// names). Every job ends exactly once with its signal on a later turn of the event loop, unless
// stop() came first; end_now() ends it at once, its tool killed. The debug stream gets object
// names and echoed values only.
class Snmp_Set_Jobs : public QObject
{
    Q_OBJECT
public:
    static constexpr int queue_gap_ms = 200;

    explicit Snmp_Set_Jobs(QObject *parent = nullptr);
    ~Snmp_Set_Jobs() override;

    // the write community or SNMPv3 credentials, and the MIB folder, of the writes from now on,
    // checked as at connect; anything but None: not taken, and no write runs until one is
    Snmp_Command_Line::Problem set_access(const Snmp_Connection_Settings &access,
                                          const QString &mib_folder);
    bool supports(Mode_Operations::Job job) const;
    // from a control write's start to its run
    void set_step_gap(int ms) { step_gap_ms = ms; }

    void write_settings(const QVector<SNMP_Set_Request> &requests);
    // the date and time as the editors show them
    void set_clock(const QDate &date, const QTime &time);
    void battery_command(AB_Work_Command code);
    // contactor 0 BLVD, 1..3 LLVD1..LLVD3 closed or opened
    void change_contactor(int contactor, bool close);
    // the job under way ends now, its tool killed, and is told on a later turn as a write whose
    // answer was not seen: Lost; of a settings write, the set in flight and every one not sent
    // are not confirmed (an answered queue ends as it would have)
    void end_now();
    // whatever runs ends now and is not told; the queue is dropped
    void stop();

    bool running() const { return job != Job::None; }
    // of the last settings write: the labels of the settings refused, and of those whose
    // answer never came (that set and every one after it)
    const QStringList &not_written() const { return refused; }
    const QStringList &not_confirmed() const { return unconfirmed; }
    // of the last battery command: the command its echo names
    const std::optional<AB_Work_Command> &confirmed_command() const { return confirmed; }

    Snmp_Tool_Runner *const runner;

signals:
    void settings_written(Guarded_Write_Outcome outcome);
    void setting_not_written(const QString &label);
    void clock_set(Guarded_Write_Outcome outcome);
    void command_sent(AB_Work_Command code, Guarded_Write_Outcome outcome);
    void contactor_changed(Guarded_Write_Outcome outcome);

private:
    enum class Job { None, Queue, Clock, Command, Contactor };

    // a job starts: its debug title and its run after the step gap
    void begin(Job kind, const char *title, const QString &object, const Snmp_Set_Value &value);
    // runs one set; judge gets its reply (an invalid command: no answer) unless stopped first
    void run(const Snmp_Tool_Command &command, std::function<void(const Snmp_Set_Reply &)> judge);
    void take_reply(const Snmp_Tool_Reply &reply);
    void control_reply(const Snmp_Set_Reply &reply);

    void launch_line();
    void line_reply(const Snmp_Set_Reply &reply);
    // the queue goes on with the next line, or ends
    void next_line();
    // the answers stopped at the line first_unanswered: it and every line after it are not
    // confirmed
    void end_queue_unanswered();
    void end_queue(Guarded_Write_Outcome outcome);
    void drop_queue();
    // the label a box names for an object
    static QString label_of(const QString &object);

    Snmp_Connection_Settings access;
    QString mib_folder;
    bool access_taken = false;
    int step_gap_ms = 10;
    Job job = Job::None;
    Epoch_Single_Shot shots{this}; // moves on with every stop()

    QString program;               // of the run under way
    std::function<void(const Snmp_Set_Reply &)> judge;

    QVector<SNMP_Set_Request> queue; // may hold new passwords and communities
    int index = 0;
    int first_unanswered = 0;      // the lines before it were answered
    QStringList refused;
    QStringList unconfirmed;

    QString sent_object;           // of the control write under way
    QString sent_value;
    AB_Work_Command command_code = AB_Work_Command::Stop_Standard_Test;
    std::optional<AB_Work_Command> confirmed;
};
