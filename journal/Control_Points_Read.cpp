/*
 * Drives the read as a chain of steps. On each step_due, request sends the record at group_record
 * + block, and take_reply decodes the reply, advances the position and schedules the next step.
 * The chain stops when the last group's final block or a failure calls end, which reports once
 * through finished.
 */
#include "journal/Control_Points_Read.h"

#include "journal/Test_Files.h"
#include "link/Register_Request.h"

#include <QDebug>

Control_Points_Read::Control_Points_Read(Register_Link *link, QObject *parent)
    : QObject(parent), steps(new Read_Steps(link, this))
{
    connect(steps, &Read_Steps::step_due, this, &Control_Points_Read::request);
    connect(steps, &Read_Steps::cancelled, this, [this]() { end(End::Cancelled); });
}

Control_Points_Read::~Control_Points_Read() = default;

void Control_Points_Read::start(int file)
{
    // A second start while a read runs is ignored, so the file and the position are not reset
    // mid-read.
    if (steps->running())
        return;
    test_file = file;
    read = Control_Points();
    read.source = source;
    group_record = 0;
    block = 0;
    failed_outcome = Register_Verdict::Outcome::Good;
    steps->begin(step_gap_ms);
}

void Control_Points_Read::cancel()
{
    steps->cancel();
}

void Control_Points_Read::stop()
{
    steps->stop();
}

void Control_Points_Read::request()
{
    // Block 0 asks for the group's point record, and blocks 1 to 8 for its blocks; all are
    // numbered from the group's first record.
    const quint16 record = quint16(group_record + block);
    const Register_Request r =
        block == 0 ? Register_Request::file_records(test_file, point_registers, {record})
                   : Register_Request::tests(test_file, record);
    steps->send(r, [this](const Register_Verdict &verdict) { take_reply(verdict); });
}

void Control_Points_Read::take_reply(const Register_Verdict &verdict)
{
    if (!verdict.good()) {
        failed_outcome = verdict.outcome;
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
    // After block 8 the position moves to the next group's first record; after the last group's
    // block 8 the read ends as Done.
    if (block < Control_Points::groups_per_point) {
        ++block;
    } else if (group_record < Test_Files::last_group_record) {
        qDebug() << group_record;
        group_record += Test_Files::records_per_group;
        block = 0;
    } else {
        qDebug() << group_record;
        qDebug().noquote() << QString(73, QLatin1Char('-'));
        qDebug() << "Final:";
        qDebug() << read.points.size() << read.blocks.size();
        end(End::Done);
        return;
    }
    steps->step_after(step_gap_ms);
}

void Control_Points_Read::end(End how)
{
    steps->finish();
    if (how != End::Done) {
        // A failed or cancelled read is discarded, but it still carries the link it was read over.
        read = Control_Points();
        read.source = source;
    }
    emit finished(how);
}
