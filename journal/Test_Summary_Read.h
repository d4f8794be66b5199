#pragma once

#include "journal/Test_Summary.h"
#include "journal/Read_Steps.h"
#include "journal/Journal_End.h"
#include "link/Register_Verdict.h"

#include <QObject>

class Register_Link;

// The read of the four latest stored tests of one kind, from the newest slot the poll read last:
// in each of the four files, fourth latest first, the records 0, 16, ... 336 one request each (14 registers: the record and its rated capacity) until
// the test's summary; 10 ms between two requests. A record is taken only from a good reply. A reply
// that is not good ends the read as Failed, a cancel after the request in flight as Cancelled;
// either way nothing it read is handed on.
class Test_Summary_Read : public QObject
{
    Q_OBJECT
public:
    using End = Journal_End;

    Test_Summary_Read(Register_Link *link, QObject *parent = nullptr);
    ~Test_Summary_Read() override;

    int step_gap_ms = 10;
    // the link the tests are read over, which the result carries
    Link_Kind source = Link_Kind::Usb;

    // a newest slot outside 0..5 names no file: the read ends Done with nothing found
    void start(Test_Files::Kind kind, int newest_slot);
    // ends the read after the request in flight (at once when none is), as Cancelled
    void cancel();
    // teardown: whatever is under way reaches nobody, nothing is reported
    void stop();

    bool running() const { return steps->running(); }
    const Test_Summary_List &result() const { return found; }
    Register_Verdict::Outcome failure() const { return failed_outcome; }

signals:
    void finished(Journal_End end);

private:
    void request();
    void take_reply(const Register_Verdict &verdict);
    void next_file();
    void end(End how);

    Read_Steps *steps;
    Test_Summary_List found;
    QVector<int> files;
    int file_index = 0;
    int record = 0;
    // the file read last ended after its last group without a summary
    bool file_without_summary = false;
    Register_Verdict::Outcome failed_outcome = Register_Verdict::Outcome::Good;
};
