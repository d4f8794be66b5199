#pragma once

#include "journal/Control_Points.h"
#include "journal/Test_Summary.h"
#include "snmp/Snmp_Line.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// What one walk of a psTest<n>PointsTable gave. Not answered: the tool printed nothing, or only
// that the agent has no such table; the test's points then stay unloaded.
struct Snmp_Points_Read
{
    bool answered = false;
    // every point row came with its five columns and no line was cut short; points that are
    // not whole are not shown
    bool whole = false;
    Control_Points points;
};

// The control-point walk of one standard test as a codec. The test of place p (0 the newest)
// is table psTest<p + 1>PointsTable. Each table row (1 to 22) that the walk filled is one point,
// in table order, timed from the test's start (its summary's end time less its duration, the
// point's timer read whole, the other columns by their first word); a
// point whose time equals the one before it is not in use, which ends the recorded points.
// A row of which no line came is no point. The blocks carry no measurement over SNMP: eight a
// point, every monoblock voltage and temperature marked missing. Pure: runs on any thread.
class Snmp_Points_Decoder
{
public:
    static constexpr int table_rows = 22;

    // 1 to 4 for places 0 to 3; 0 for any other place
    static int test_number(int place);
    // "psTest2PointsTable"; empty for a test number outside 1 to 4
    static QString table(int test_number);
    // the summary a points read belongs to: the list's test of that place, nullptr when the
    // place holds none (no read is offered then)
    static const Test_Summary *summary_of(const Test_Summary_List &list, int place);

    static Snmp_Points_Read decode(const QVector<Snmp_Line> &lines, const Test_Summary &summary);
    static Snmp_Points_Read decode_output(const QByteArray &output, const Test_Summary &summary);
};
