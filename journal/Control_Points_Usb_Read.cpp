#include "journal/Control_Points_Usb_Read.h"

#include "journal/Test_Files.h"
#include "link/Usb_Link.h"
#include "link/Usb_Request.h"

#include <QDebug>
#include <QTimer>

Control_Points_Usb_Read::Control_Points_Usb_Read(Usb_Link *link, QObject *parent)
    : QObject(parent), link(link), gap(new QTimer(this))
{
    gap->setSingleShot(true);
    gap->setTimerType(Qt::PreciseTimer);
    connect(gap, &QTimer::timeout, this, &Control_Points_Usb_Read::request);
}

Control_Points_Usb_Read::~Control_Points_Usb_Read() = default;

void Control_Points_Usb_Read::start(int file)
{
    if (busy)
        return;
    busy = true;
    cancelled = false;
    test_file = file;
    read = Control_Points();
    group_record = 0;
    block = 0;
    failed_outcome = Usb_Verdict::Outcome::Good;
    gap->start(step_gap_ms);
}

void Control_Points_Usb_Read::cancel()
{
    if (!busy || cancelled)
        return;
    cancelled = true;
    if (!in_flight) {
        gap->stop();
        QTimer::singleShot(0, this, [this]() {
            if (busy && cancelled && !in_flight)
                end(End::Cancelled);
        });
    }
}

void Control_Points_Usb_Read::stop()
{
    gap->stop();
    if (in_flight)
        link->cancel(ticket);
    in_flight = false;
    busy = false;
    cancelled = false;
}

void Control_Points_Usb_Read::request()
{
    if (!busy || cancelled)
        return;
    const quint16 record = quint16(group_record + block);
    const Usb_Request r = block == 0 ? Usb_Request::point_one(test_file, record)
                                     : Usb_Request::tests(test_file, record);
    in_flight = true;
    ticket = link->send(r, this, [this](const Usb_Verdict &verdict) { take_reply(verdict); });
}

void Control_Points_Usb_Read::take_reply(const Usb_Verdict &verdict)
{
    in_flight = false;
    if (!busy)
        return;
    if (cancelled) {
        end(End::Cancelled);
        return;
    }
    const int expected = block == 0 ? Test_Info_Record::size_with_rated_capacity
                                    : Control_Point_Block::size;
    if (!verdict.good() || verdict.data.size() != expected) {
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
    if (block < Control_Points::groups_per_point) {
        ++block;
    } else if (group_record < Test_Files::last_group_record) {
        group_record += Test_Files::records_per_group;
        block = 0;
    } else {
        end(End::Done);
        return;
    }
    gap->start(step_gap_ms);
}

void Control_Points_Usb_Read::end(End how)
{
    gap->stop();
    busy = false;
    cancelled = false;
    if (how != End::Done)
        read = Control_Points();
    emit finished(how);
}
