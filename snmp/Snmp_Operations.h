#pragma once

#include "link/Mode_Operations.h"

// The operations of the SNMP connection mode. None runs yet: the mode offers the refresh only
// and locks the controls of the others.
class Snmp_Operations : public Mode_Operations
{
    Q_OBJECT
public:
    explicit Snmp_Operations(QObject *parent = nullptr);
    ~Snmp_Operations() override;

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
};
