#pragma once

#include "link/Mode_Operations.h"
#include "link/Mode_Policy.h"

class Control_Points_Read;
class Event_Log_Read;
class Guarded_Command;
class Live_Values_Model;
class Register_Link;
class Settings_Model;
class Settings_Write;
class Test_Summary_Read;

// The operations of a connection mode over a register link (USB, Modbus TCP): the settings
// write, the guarded commands (the clock; battery-test, charge and contactor commands) and the
// reads of the event ring, the stored tests and their control points, each a machine of its own
// over the one link. The read results carry the controller's time zone of the settings as last
// read; the event-log and test reads start from the newest event and test slots the poll read
// last.
class Register_Operations : public Mode_Operations
{
    Q_OBJECT
public:
    Register_Operations(Register_Link *link, const Settings_Model *settings,
                        const Live_Values_Model *values, const Mode_Policy &policy,
                        QObject *parent = nullptr);
    ~Register_Operations() override;

    bool supports(Job job) const override;
    void set_step_gap(int ms) override;

    void write_settings(const Settings_Model &settings) override;
    void set_clock(const Clock_Setting &clock, const QString &monitoring_password) override;
    void battery_command(AB_Work_Command code, const QString &monitoring_password) override;
    void change_contactor(const Contactor_Setting &change,
                          const QString &monitoring_password) override;
    void read_event_log() override;
    void read_tests(Test_Files::Kind kind) override;
    void read_control_points(const Test_Summary &summary) override;
    void cancel() override;
    void stop() override;
    // a job is under way: the link's exchanges are this job's
    bool job_under_way() const { return job_running; }

    Register_Link *const link;
    Settings_Write *const settings_write;
    Event_Log_Read *const eventlog_read;
    Test_Summary_Read *const tests_read;
    Control_Points_Read *const points_read;
    Guarded_Command *const command;  // battery-test, charge and contactor commands
    Guarded_Command *const clock;

private:
    // a job's end is told only while it runs (not after stop()); then nothing runs
    bool job_ends();
    // the controller's zone as the settings were last read
    qint16 time_zone() const;

    const Settings_Model *settings;
    const Live_Values_Model *values;
    Test_Files::Kind tests_kind = Test_Files::Kind::Standard;
    AB_Work_Command command_code = AB_Work_Command::Stop_Standard_Test;
    bool command_is_contactor = false;
    qint16 read_zone = 0;
    bool job_running = false;
};
