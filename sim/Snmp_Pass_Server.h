#pragma once

#include "sim/Snmp_Faults.h"
#include "sim/Snmp_Object_Server.h"
#include "sim/Snmp_Pass_Protocol.h"
#include "sim/Snmp_Request_Log.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <map>

class QLocalServer;
class QLocalSocket;

// The agent socket: each krd7-snmp-pass relay (one per registered group) connects here and
// speaks pass_persist for snmpd. Requests that a silent or slow switch holds are answered
// later, in order; snmpd waits for them meanwhile.
class Snmp_Pass_Server : public QObject
{
    Q_OBJECT

public:
    Snmp_Pass_Server(Snmp_Object_Server &objects, Snmp_Faults &faults, Snmp_Request_Log &log,
                     QObject *parent = nullptr);
    ~Snmp_Pass_Server() override;

    bool listen(const QString &path, QString *error);
    // the switches changed: answer what no silent switch holds any more
    void release_held();

private:
    struct Connection
    {
        Snmp_Pass_Reader reader;
        QList<Snmp_Pass_Request> queue;
        bool held = false;          // the first request waits
        bool hold_taken = false;    // the first request's switch was counted
        QVector<int> held_oid;
        bool slow = false;
    };

    void accept_clients();
    void read_lines(QLocalSocket *socket);
    void serve(QLocalSocket *socket);
    // the answer's lines, the request written to the log
    QByteArray answer(const QVector<int> &root, const Snmp_Pass_Request &request);
    void log_dropped(const Connection &c);

    Snmp_Object_Server &objects;
    Snmp_Faults &faults;
    Snmp_Request_Log &log;
    QLocalServer *server = nullptr;
    std::map<QLocalSocket *, Connection> connections;
};
