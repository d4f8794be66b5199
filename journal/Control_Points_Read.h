#pragma once

#include "journal/Control_Points.h"
#include "journal/Read_Steps.h"
#include "journal/Journal_End.h"
#include "link/Register_Request.h"
#include "link/Register_Verdict.h"

#include <QObject>

class Register_Link;

// The read of one standard test's control points over a register link: for each of the 22 groups
// of its file the point record 16g (point_registers registers) and the blocks 16g + 1 .. 16g + 8
// (63 registers), 198 requests, 10 ms apart. Only good replies are decoded; a reply that is not
// good ends the read as Failed, a cancel after the request in flight as Cancelled; either way
// nothing it read is handed on.
class Control_Points_Read : public QObject
{
    Q_OBJECT
public:
    using End = Journal_End;

    static constexpr int last_record = 344;

    Control_Points_Read(Register_Link *link, QObject *parent = nullptr);
    ~Control_Points_Read() override;

    int step_gap_ms = 10;
    // registers of a point record: 14 over USB (with the rated capacity), 13 over Modbus TCP
    int point_registers = Register_Request::point_record_registers;
    // the link the points are read over, which they carry
    Link_Kind source = Link_Kind::Usb;

    void start(int file);
    // ends the read after the request in flight (at once when none is), as Cancelled
    void cancel();
    // teardown: whatever is under way reaches nobody, nothing is reported
    void stop();

    bool running() const { return steps->running(); }
    int file() const { return test_file; }
    const Control_Points &result() const { return read; }
    Register_Verdict::Outcome failure() const { return failed_outcome; }

signals:
    // the record just read (0 .. 344), for the progress bar
    void progress(int record);
    void finished(Journal_End end);

private:
    void request();
    void take_reply(const Register_Verdict &verdict);
    void end(End how);

    Read_Steps *steps;
    Control_Points read;
    int test_file = 0;
    int group_record = 0;  // 16g
    int block = 0;         // 0 the point record, 1..8 the blocks
    Register_Verdict::Outcome failed_outcome = Register_Verdict::Outcome::Good;
};
