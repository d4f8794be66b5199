#pragma once

#include "journal/Control_Points.h"
#include "journal/Event_Log_Rows.h"
#include "journal/Journal_End.h"
#include "journal/Test_Files.h"
#include "journal/Test_Summary.h"
#include "snmp/Snmp_Connection_Settings.h"
#include "snmp/Snmp_Walk_Chain.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

struct Snmp_Walk_Result;

// The reads of the SNMP operations, one snmpbulkwalk each in a tool lane of their own: the
// event log (psExtJournalTable), the standard or short test summaries (psTestTable,
// psShortTestTable) and the control points of one standard test (psTest<n>PointsTable). The
// output is decoded on the thread pool; the result comes back as one signal, on a later turn of
// the event loop, exactly once per read unless stop() came first.
//
// A walk that got no answer (no output, a time-out, refused credentials, an error exit), found
// no such table or brought a table that is not whole (cut short, rows missing columns) ends the
// read Failed: nothing of it is handed on. A table that is there but empty is an answer with no
// rows. A cancel ends the read at once as Cancelled (on a later turn of the event loop): the walk
// in flight is killed and its output dropped; before the walk has started, no walk runs.
class Snmp_Walk_Jobs : public QObject
{
    Q_OBJECT
public:
    explicit Snmp_Walk_Jobs(QObject *parent = nullptr);
    ~Snmp_Walk_Jobs() override;

    // the tools' wait for one answer and their retries (-1: the tools' default), for every walk
    int timeout_seconds = 5;
    int retries = -1;
    // the newest test's slot in the ring of each kind, for the files of the tests read; none
    // given: slot 0
    std::function<int(Test_Files::Kind)> newest_slot;

    // the agent and credentials of the session, and the folder of the MIB module
    void set_access(const Snmp_Connection_Settings &access, const QString &mib_folder);
    // the pause before each walk
    void set_step_gap(int ms);

    void read_event_log();
    void read_tests(Test_Files::Kind kind);
    // the points of the test this summary describes (its place gives the table)
    void read_control_points(const Test_Summary &summary);
    // the read under way ends at once as Cancelled: the walk in flight is killed
    void cancel();
    // whatever runs is dropped and reaches nobody
    void stop();

    bool running() const { return job != Job::None; }
    Snmp_Walk_Chain *chain() const { return walks; }

signals:
    // cut: the journal held more entries than the log shows; only the first are in rows
    void event_log_read(Journal_End end, const Event_Log_Rows &rows, bool cut);
    void tests_read(Test_Files::Kind kind, Journal_End end, const Test_Summary_List &tests);
    void points_read(Journal_End end, const Control_Points &points);
    void event_log_progress(int value);
    void points_progress(int value);

private:
    enum class Job { None, Event_Log, Tests, Points };

    bool start(Job what, const QString &walked_table);
    void walked(Snmp_Chain_End end, const QVector<QByteArray> &outputs);
    void decode(const QByteArray &output);
    void take(const Snmp_Walk_Result &result);
    // the read ends with this outcome on a later turn of the event loop, unless stopped first
    void end_later(Journal_End end);
    void end(Journal_End how, const Snmp_Walk_Result *result);
    bool notes_the_steps() const;

    Snmp_Walk_Chain *walks;
    Snmp_Connection_Settings access;
    Job job = Job::None;
    Test_Files::Kind tests_kind = Test_Files::Kind::Standard;
    Test_Summary points_of;
    QString table;  // the table of the read under way, for the debug lines
    bool cancel_asked = false;
    quint64 ticket = 0; // moves on with every read and stop: older results reach nobody
};
