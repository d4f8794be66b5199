/*
 * Reads a test's control points over USB as a chain of steps. Each step_due sends the record at
 * group_record + block. take_reply checks and decodes the reply, then either schedules the next
 * step or calls end, which reports once through finished.
 */
#include "journal/Control_Points_Usb_Read.h"

#include "journal/Test_Files.h"
#include "link/Usb_Request.h"

#include <QDebug>

Control_Points_Usb_Read::Control_Points_Usb_Read(Usb_Link *link, QObject *parent)
    : QObject(parent), steps(new Usb_Read_Steps(link, this))
{
    connect(steps, &Usb_Read_Steps::step_due, this, &Control_Points_Usb_Read::request);
    connect(steps, &Usb_Read_Steps::cancelled, this, [this]() { end(End::Cancelled); });
}

Control_Points_Usb_Read::~Control_Points_Usb_Read() = default;

void Control_Points_Usb_Read::start(int file)
{
    // Ignored while a read runs, so the position and the results are not reset mid-read.
    if (steps->running())
        return;
    test_file = file;
    read = Control_Points();
    group_record = 0;
    block = 0;
    failed_outcome = Usb_Verdict::Outcome::Good;
    steps->begin(step_gap_ms);
}

void Control_Points_Usb_Read::cancel()
{
    steps->cancel();
}

void Control_Points_Usb_Read::stop()
{
    steps->stop();
}

void Control_Points_Usb_Read::request()
{
    const quint16 record = quint16(group_record + block);
    const Usb_Request r = block == 0 ? Usb_Request::point_one(test_file, record)
                                     : Usb_Request::tests(test_file, record);
    steps->send(r, [this](const Usb_Verdict &verdict) { take_reply(verdict); });
}

void Control_Points_Usb_Read::take_reply(const Usb_Verdict &verdict)
{
    // A point record must be exactly the size that includes the rated capacity, and a block
    // exactly 126 bytes.
    const int expected = block == 0 ? Test_Info_Record::size_with_rated_capacity
                                    : Control_Point_Block::size;
    if (!verdict.good() || verdict.data.size() != expected) {
        // A good reply of the wrong size is reported as Malformed; otherwise the reply's own
        // outcome is kept.
        failed_outcome = verdict.good() ? Usb_Verdict::Outcome::Malformed : verdict.outcome;
        qDebug() << "control points: file" << test_file << "record" << group_record + block
                 << "not read";
        end(End::Failed);
        return;
    }
    if (block == 0)
        read.points.append(Test_Info_Record::decode(verdict.data, false));
    else
        read.blocks.append(Control_Point_Block::decode(verdict.data));
    emit progress(group_record + block);
    // Blocks 1 to 8 follow each point record. After block 8 the next group starts at block 0, and
    // after the last group the read ends as Done.
    if (block < Control_Points::groups_per_point) {
        ++block;
    } else if (group_record < Test_Files::last_group_record) {
        group_record += Test_Files::records_per_group;
        block = 0;
    } else {
        end(End::Done);
        return;
    }
    steps->step_after(step_gap_ms);
}

void Control_Points_Usb_Read::end(End how)
{
    steps->finish();
    // Only a Done read keeps its points; failed and cancelled reads leave an empty result.
    if (how != End::Done)
        read = Control_Points();
    emit finished(how);
}
