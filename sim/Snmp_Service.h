#pragma once

#include "mibs/Mib_Table.h"
#include "sim/Controller_Data.h"
#include "sim/Snmp_Control.h"
#include "sim/Snmp_Faults.h"
#include "sim/Snmp_Request_Log.h"

#include <QObject>
#include <QTemporaryDir>

#include <memory>

class Snmp_Object_Server;
class Snmp_Pass_Server;
class Snmpd_Process;

// The simulator's SNMP agent: snmpd on a loopback UDP port with one pass_persist registration
// per group of the MIB, each a krd7-snmp-pass that hands snmpd's pipes to the agent socket,
// where the objects are served from the controller's data. A fault switch that changes what snmpd registers or shows
// restarts snmpd on the same port before the control command answers.
class Snmp_Service : public QObject, public Snmp_Control
{
    Q_OBJECT

public:
    Snmp_Service(Controller_Data &data, QObject *parent = nullptr);
    ~Snmp_Service() override;

    // port 0: a free one; relay: the krd7-snmp-pass program
    bool start(const QString &table_text, quint16 port, const QString &snmpd_program,
               const QString &relay, QString *error);

    QString set_fault(const QString &rule) override;
    bool clear_faults(const QString &target) override;
    QStringList fault_texts() const override;
    quint16 port() const override { return agent_port; }
    QString counters() const override { return requests.counters_text(); }
    void clear_requests() override { requests.clear(); }
    // the SNMP request log (see Snmp_Request_Log); before start()
    bool open_log(const QString &path, QString *error) { return requests.open(path, error); }

private:
    bool run_snmpd(QString *error);
    QString config_text() const;

    Controller_Data &data;
    Mib_Table table;
    Snmp_Faults faults;
    Snmp_Request_Log requests;
    std::unique_ptr<Snmp_Object_Server> objects;
    Snmp_Pass_Server *pass_server = nullptr;
    std::unique_ptr<Snmpd_Process> snmpd;
    QTemporaryDir dir;
    QString relay_command;
    quint16 agent_port = 0;
    bool port_chosen = false;   // picked here, so another may be tried
    QVector<QVector<int>> config_faults;   // missing targets and end of view of the running snmpd
};
