#pragma once

#include "journal/Control_Points.h"
#include "journal/Test_Info_Record.h"
#include "reports/Export_Source.h"

#include <QList>
#include <QString>
#include <QWidget>

// The exporter of one result box of the standard tests window: writes the box's test and its
// control points as a workbook the engineer names. Holds copies of the test and of its points,
// so what it exports stays as it was read whatever the window does after.
class XML_Save_Obj : public QWidget
{
    Q_OBJECT
public:
    explicit XML_Save_Obj(QWidget *parent = nullptr);

    // the points read of the box's test, with the link they were read over
    void take_points(const Control_Points &read_points) { points = read_points; }
    // a new summary read: nothing of the old test is exported any more
    void clear_blocks() { points.blocks.clear(); }
    // the points in hand were read over SNMP
    bool points_snmp_mode() const { return points.source == Link_Kind::Snmp; }

    Test_Info_Record test;   // the box's test (with the rated capacity)
    // the zone of the test's times (quarter hours) as the window shows them: the controller's
    // over a register link, 0 over SNMP, whose times are the controller's own
    qint16 time_zone = 0;
    Control_Points points;   // its control points and their blocks, eight a point
    QList<QString> sheets;   // the group sheets of the last export
    // serial number, clock text, description, zone and groups at the moment of the export
    Export_Source_Function source;

public slots:
    void save_xml_slot();
};
