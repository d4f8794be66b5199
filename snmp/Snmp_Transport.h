#pragma once

#include "link/Connection_Transport.h"
#include "link/Epoch_Single_Shot.h"
#include "parameters/General_Information_Record.h"
#include "snmp/Snmp_Command_Line.h"
#include "snmp/Snmp_Connection_Settings.h"
#include "snmp/Snmp_Live_State.h"
#include "snmp/Snmp_Poll_Decoder.h"
#include "snmp/Snmp_Settings_Decoder.h"
#include "snmp/Snmp_Table_Decoder.h"
#include "snmp/Snmp_Walk_Chain.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QVector>

#include <functional>
#include <memory>

class Connection_Mode_Core;
class Link_Status_Model;
class Live_Values_Model;
class Settings_Model;

// The SNMP transport of a connection mode. Every read is a chain of snmpbulkwalk runs against
// the agent; every answer is decoded on the thread pool into the models the register links
// fill. The settings read walks the settings objects, hands the settings model the register
// bytes a USB read gives and keeps which objects the agent has; a poll pass walks the
// parameter groups into the live blocks by key. Beside the passes the rectifier and BMS tables
// are walked (once per pass, while they are idle) and the controller clock is read over and
// over while the session lasts. Whatever belongs to an ended session reaches nobody. The reads
// change nothing on the controller, so a cut at the request kills the walk under way:
// "Отключиться" takes effect at once, whatever the agent does.
class Snmp_Transport : public QObject, public Connection_Transport
{
    Q_OBJECT
public:
    Snmp_Transport(Settings_Model *settings, Live_Values_Model *values, Link_Status_Model *status,
                   QObject *parent = nullptr);
    ~Snmp_Transport() override;

    void set_core(Connection_Mode_Core *mode_core) { core = mode_core; }

    // the agent and the credentials of the next session; anything but None: not taken
    Snmp_Command_Line::Problem set_access(const Snmp_Connection_Settings &settings);

    // the tools' wait for one answer and their retries (-1: the tools' default), for every run
    int timeout_seconds = 5;
    int retries = -1;
    // from a clock read to the next walk of the clock...
    int clock_gap_ms = 10;
    // ...but never sooner than this after the previous clock walk began: the clock shown changes
    // once a second, and a walk more often shows nothing new
    int clock_period_ms = 1000;
    // the pause between two walks of every chain
    void set_step_gap(int ms);

    // what the last settings read found: the objects the agent has, the protocol version
    const Snmp_Settings_Result &settings_found() const;

    void start_settings_read(quint64 session, bool version_check) override;
    void start_pass(quint64 session) override;
    void cut(Cut_Point point) override;
    void stop_all() override;

    Snmp_Walk_Chain *const settings_chain; // guarded
    Snmp_Walk_Chain *const pass_chain;     // guarded
    Snmp_Walk_Chain *const table_chain;    // psDzuTable, psBMSTable
    Snmp_Walk_Chain *const clock_chain;    // psTime

signals:
    // a pass was decoded and its live blocks taken: what the window shows itself (the alarm
    // columns, the relays' event counts, the battery state)
    void pass_read(const Snmp_Poll_Result &result);
    // a clock read; the general information's clock has taken it already
    void clock_read(const Snmp_Clock &clock);

private:
    // job on the thread pool; done on this thread unless the session has ended meanwhile
    template <class Result>
    void off_thread(std::function<Result()> job, std::function<void(const Result &)> done);
    // the read or the pass ends once; the core hears of it unless it has ended already
    void end_read(quint64 session, Read_End end);
    void end_pass(quint64 session, Pass_End end);
    void settings_walked(Snmp_Chain_End end, const QVector<QByteArray> &outputs);
    void pass_walked(Snmp_Chain_End end, const QVector<QByteArray> &outputs);
    // a decoded pass into the models, from its block next on; then the pass ends
    void take_pass_blocks(quint64 session, quint64 ticket,
                          std::shared_ptr<const Snmp_Poll_Result> pass, int next);
    void tables_walked(Snmp_Chain_End end, const QVector<QByteArray> &outputs);
    void clock_walked(Snmp_Chain_End end, const QVector<QByteArray> &outputs);
    void start_tables();
    void start_clock();
    // the general information as the agent gave it, into the live values
    void take_general_information();

    Settings_Model *settings;
    Live_Values_Model *values;
    Link_Status_Model *status;
    Connection_Mode_Core *core = nullptr;
    Snmp_Connection_Settings access;
    Snmp_Live_State live;
    General_Information_Record information;
    Epoch_Single_Shot shots{this}; // moves on with every stop_all(): older results reach nobody
    quint64 read_session = 0;
    quint64 pass_session = 0;
    quint64 information_session = 0;
    // move on when a read or pass ends: a decoding that finishes later reaches nobody
    quint64 read_ticket = 0;
    quint64 pass_ticket = 0;
    bool read_pending = false; // started, not yet told to the core
    bool pass_pending = false;
    bool tables_busy = false;  // walked or decoded
    bool clock_on = false;     // the clock is walked or decoded, or waits for its next walk
    QElapsedTimer clock_began; // the start of the last clock walk's tool
};
