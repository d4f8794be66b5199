#pragma once

#include "journal/Test_Summary.h"
#include "journal/Usb_Read_Steps.h"
#include "link/Usb_Reply_Judge.h"

#include <QObject>

class Usb_Link;

// The USB read of the four latest stored tests of one kind: first the general information, for
// the newest slot as the controller tells it now; then in each of the four files, fourth latest
// first, the records 0, 16, ... 336 one dravex run each ("point_one", 14 registers) until
// the test's summary; 10 ms between two runs. A record is taken only from a good reply. A reply
// that is not good ends the read as Failed, a cancel after the request in flight as Cancelled;
// either way nothing it read is handed on.
class Test_Summary_Usb_Read : public QObject
{
    Q_OBJECT
public:
    enum class End { Done, Failed, Cancelled };
    Q_ENUM(End)

    Test_Summary_Usb_Read(Usb_Link *link, QObject *parent = nullptr);
    ~Test_Summary_Usb_Read() override;

    int step_gap_ms = 10;

    // a newest slot outside 0..5 names no file: the read ends Done with nothing found
    void start(Test_Files::Kind kind);
    // ends the read after the request in flight (at once when none is), as Cancelled
    void cancel();
    // teardown: whatever is under way reaches nobody, nothing is reported
    void stop();

    bool running() const { return steps->running(); }
    const Test_Summary_List &result() const { return found; }
    Usb_Verdict::Outcome failure() const { return failed_outcome; }

signals:
    void finished(Test_Summary_Usb_Read::End end);

private:
    void request();
    void take_general_information(const Usb_Verdict &verdict);
    void take_reply(const Usb_Verdict &verdict);
    void next_file();
    void end(End how);

    Usb_Read_Steps *steps;
    Test_Summary_List found;
    QVector<int> files;
    int file_index = 0;
    int record = 0;
    bool slot_known = false;
    Usb_Verdict::Outcome failed_outcome = Usb_Verdict::Outcome::Good;
};
