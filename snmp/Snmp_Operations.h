#pragma once

#include "link/Mode_Operations.h"
#include "snmp/Snmp_Command_Line.h"
#include "snmp/Snmp_Connection_Settings.h"

class Snmp_Set_Jobs;
class Snmp_Walk_Jobs;

// The operations of the SNMP connection mode: the writes (the settings write queue, the clock,
// the battery-test and charge commands, the contactors) run by Snmp_Set_Jobs, the reads of the
// event log, the stored tests and their control points by Snmp_Walk_Jobs, each on a tool lane
// of its own.
class Snmp_Operations : public Mode_Operations
{
    Q_OBJECT
public:
    explicit Snmp_Operations(QObject *parent = nullptr);
    ~Snmp_Operations() override;

    bool supports(Job job) const override;
    void set_step_gap(int ms) override;

    // the agent, the credentials of the connection page as they are now and the MIB folder:
    // the reads take them; the writes take them when they pass the checks of a connect (the
    // write community included), else the writes do not run and the problem is returned
    Snmp_Command_Line::Problem set_access(const Snmp_Connection_Settings &access,
                                          const QString &mib_folder);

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

    Snmp_Set_Jobs *const set_jobs;
    Snmp_Walk_Jobs *const walk_jobs;
};
