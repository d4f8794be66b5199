#pragma once

#include "link/Mode_Operations.h"
#include "snmp/Snmp_Connection_Settings.h"

class Snmp_Walk_Jobs;

// The operations of the SNMP connection mode: the reads of the event log, the stored tests and
// their control points walk the agent's tables in a tool lane of their own (Snmp_Walk_Jobs).
class Snmp_Operations : public Mode_Operations
{
    Q_OBJECT
public:
    explicit Snmp_Operations(QObject *parent = nullptr);
    ~Snmp_Operations() override;

    // the agent and the credentials of the session as connected, and the MIB module's folder
    void set_access(const Snmp_Connection_Settings &access, const QString &mib_folder);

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

    Snmp_Walk_Jobs *const walk_jobs;
};
