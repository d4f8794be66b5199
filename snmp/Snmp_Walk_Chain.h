#pragma once

#include "link/Epoch_Single_Shot.h"
#include "snmp/Snmp_Connection_Settings.h"
#include "snmp/Snmp_Walk.h"

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QVector>

class Connection_Check_Object;
class Snmp_Tool_Runner;

// How a chain of walks ended.
enum class Snmp_Chain_End {
    Answered,  // every walk answered
    No_Answer, // a walk got no answer (or the watchdog gave up): nothing of the chain counts
    Cut        // stopped on request after the walk under way; the outputs so far come with it
};

// Walks a list of MIB objects one after another, one snmpbulkwalk each, every walk started a
// step gap after the answer before it, and hands back the whole standard output of every walk.
// A walk that gets no answer ends the chain at once. A guarded chain (the settings read, the
// poll) has a watchdog that restarts it from its first walk when a cycle drags on, and gives up
// after a bounded number of restarts. Every start has a ticket: whatever belongs to an earlier
// start or a stop() reaches nobody.
class Snmp_Walk_Chain : public QObject
{
    Q_OBJECT
public:
    explicit Snmp_Walk_Chain(QObject *parent = nullptr);
    ~Snmp_Walk_Chain() override;

    int step_gap_ms = 10;
    bool guarded = false;
    // the folder of the MIB module: the mibs folder beside the program
    QString mib_folder;

    Connection_Check_Object *watchdog() const { return check; }
    Snmp_Tool_Runner *runner() const { return tool; }

    // starts the chain (one under way is dropped first); false, and nothing runs, when the
    // access settings cannot be used (Snmp_Command_Line::check) or there is nothing to walk
    bool start(const Snmp_Connection_Settings &access, const QVector<Snmp_Walk> &walks);
    // the chain ends as Cut once the walk under way has ended
    void cut();
    // the chain ends now: the tool under way is killed and nothing more is reported
    void stop();
    bool running() const { return busy; }
    // index of the walk under way or next
    int current() const { return index; }

signals:
    void walk_started(int index);
    void walk_answered(int index);
    void ended(Snmp_Chain_End end, const QVector<QByteArray> &outputs);

private:
    void later(void (Snmp_Walk_Chain::*step)());
    void launch();
    void take_reply(bool answered, const QByteArray &output);
    void restart();
    void finish(Snmp_Chain_End end);

    Snmp_Tool_Runner *tool;
    Connection_Check_Object *check;
    Snmp_Connection_Settings access;
    QVector<Snmp_Walk> walks;
    QVector<QByteArray> outputs;
    Epoch_Single_Shot steps{this}; // moves on with every start, restart, stop and end
    int index = 0;
    bool busy = false;
    bool cut_asked = false;
};

Q_DECLARE_METATYPE(Snmp_Chain_End)
