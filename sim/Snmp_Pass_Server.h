#pragma once

#include "sim/Snmp_Faults.h"
#include "sim/Snmp_Object_Server.h"
#include "sim/Snmp_Pass_Protocol.h"
#include "sim/Snmp_Request_Log.h"

#include <QList>
#include <QObject>
#include <QString>

#include <map>

class QSocketNotifier;

// The agent socket: each krd7-snmp-pass relay (one per registered group) connects here, names
// its group and hands over the pipes snmpd started it with; from then on pass_persist is read
// from and answered on snmpd's own pipes, with no process in between. A client that hands over
// no pipes speaks pass_persist on the socket itself. Requests that a silent or slow switch
// holds are answered later, in order; snmpd waits for them meanwhile.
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
        int relay = -1;     // the relay's socket; closed, the relay ends
        int in = -1;        // snmpd's requests
        int out = -1;       // the answers to snmpd
        QSocketNotifier *relay_notifier = nullptr;
        QSocketNotifier *in_notifier = nullptr;
        QByteArray partial;         // the start of a line not yet ended
        Snmp_Pass_Reader reader;
        QList<Snmp_Pass_Request> queue;
        bool held = false;          // the first request waits
        bool hold_taken = false;    // the first request's switch was counted
        QVector<int> held_oid;
        bool slow = false;
    };

    void accept_clients();
    // the relay's first message: its group and snmpd's pipes
    void take_hello(quint64 id);
    void read_requests(quint64 id);
    void serve(quint64 id);
    void close_connection(quint64 id);
    // the answer's lines, the request written to the log
    QByteArray answer(const QVector<int> &root, const Snmp_Pass_Request &request);
    void log_dropped(const Connection &c);

    Snmp_Object_Server &objects;
    Snmp_Faults &faults;
    Snmp_Request_Log &log;
    int listen_fd = -1;
    QString socket_path;
    QSocketNotifier *listen_notifier = nullptr;
    quint64 next_id = 1;
    std::map<quint64, Connection> connections;
};
