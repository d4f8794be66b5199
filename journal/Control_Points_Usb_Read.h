#pragma once

#include "journal/Control_Points.h"
#include "journal/Usb_Read_Steps.h"
#include "link/Usb_Reply_Judge.h"

#include <QObject>

class Usb_Link;

// The USB read of one standard test's control points: for each of the 22 groups of its file the
// point record 16g ("point_one", 14 registers) and the blocks 16g + 1 .. 16g + 8 ("tests", 63
// registers), 198 dravex runs, 10 ms apart. Only good replies are decoded; a reply that is not
// good ends the read as Failed, a cancel after the request in flight as Cancelled; either way
// nothing it read is handed on.
class Control_Points_Usb_Read : public QObject
{
    Q_OBJECT
public:
    enum class End { Done, Failed, Cancelled };
    Q_ENUM(End)

    static constexpr int last_record = 344;

    Control_Points_Usb_Read(Usb_Link *link, QObject *parent = nullptr);
    ~Control_Points_Usb_Read() override;

    int step_gap_ms = 10;

    void start(int file);
    // ends the read after the request in flight (at once when none is), as Cancelled
    void cancel();
    // teardown: whatever is under way reaches nobody, nothing is reported
    void stop();

    bool running() const { return steps->running(); }
    int file() const { return test_file; }
    const Control_Points &result() const { return read; }
    Usb_Verdict::Outcome failure() const { return failed_outcome; }

signals:
    // the record just read (0 .. 344), for the progress bar
    void progress(int record);
    void finished(Control_Points_Usb_Read::End end);

private:
    void request();
    void take_reply(const Usb_Verdict &verdict);
    void end(End how);

    Usb_Read_Steps *steps;
    Control_Points read;
    int test_file = 0;
    int group_record = 0;  // 16g
    int block = 0;         // 0 the point record, 1..8 the blocks
    Usb_Verdict::Outcome failed_outcome = Usb_Verdict::Outcome::Good;
};
