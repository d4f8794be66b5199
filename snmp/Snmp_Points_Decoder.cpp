/*
 * Builds the control points of one standard test from a walk of its points table. decode files
 * each column line under its exact row instance in a grid of line pointers and feeds each one to a
 * Snmp_Table_Shape, whose verdict becomes the read's whole flag. It then turns every row that got
 * at least one cell into a point timed from the test's start, with empty measurement blocks added
 * alongside.
 */
#include "snmp/Snmp_Points_Decoder.h"

#include "snmp/Snmp_Output.h"
#include "snmp/Snmp_Table_Shape.h"

#include <array>

namespace {

enum Column { Timer, Voltage, Current, Capacity, Temperature, Column_Count };

// In Column order: the text after the "psTest<n>" prefix that names each column.
const char *const column_words[Column_Count] = {"PointTimer", "PointVoltage", "PointCurrent",
                                                "PointCapacity", "PointTemperature"};

Control_Point_Block empty_block()
{
    Control_Point_Block b;
    b.block_voltage.fill(Control_Point_Block::no_voltage);
    b.block_temperature.fill(Control_Point_Block::no_temperature);
    return b;
}

} // namespace

int Snmp_Points_Decoder::test_number(int place)
{
    return place >= 0 && place < Test_Files::shown_tests ? place + 1 : 0;
}

QString Snmp_Points_Decoder::table(int test_number)
{
    if (test_number < 1 || test_number > Test_Files::shown_tests)
        return QString();
    return QStringLiteral("psTest%1PointsTable").arg(test_number);
}

const Test_Summary *Snmp_Points_Decoder::summary_of(const Test_Summary_List &list, int place)
{
    if (list.kind != Test_Files::Kind::Standard || test_number(place) == 0)
        return nullptr;
    for (const Test_Summary &s : list.summaries)
        if (s.place == place)
            return &s;
    return nullptr;
}

Snmp_Points_Read Snmp_Points_Decoder::decode(const QVector<Snmp_Line> &lines,
                                             const Test_Summary &summary)
{
    Snmp_Points_Read read;
    read.points.source = Link_Kind::Snmp;
    const int n = test_number(summary.place);
    if (n == 0)
        return read;
    const QString pre = QStringLiteral("psTest%1").arg(n);

    std::array<std::array<const Snmp_Line *, Column_Count>, table_rows> cells{};
    Snmp_Table_Shape shape(Column_Count);
    for (const Snmp_Line &line : lines) {
        // A cut line of any object, even one outside this table, marks the shape cut.
        if (line.cut)
            shape.cut_short();
        // The letter after the prefix keeps psTest1 from taking psTest12 objects, whose next
        // character is a digit.
        if (!line.base.startsWith(pre) || line.base.size() <= pre.size()
            || !line.base.at(pre.size()).isLetter())
            continue;
        // an empty table is walked as its own name with "No Such Instance"
        if (line.exception == Snmp_Line::Exception::No_Such_Instance)
            read.answered = true;
        if (line.missing())
            continue;
        for (int c = 0; c < Column_Count; ++c) {
            if (line.base.midRef(pre.size()) != QLatin1String(column_words[c]))
                continue;
            read.answered = true;
            shape.add(c, line.instance);
            const int r = line.index(0);
            // Only an instance that is exactly the row number fills a cell: "01", "3.1" and rows
            // past 22 reach the shape but are not placed, and a later duplicate replaces the
            // earlier cell.
            if (r >= 1 && r <= table_rows && line.instance == QString::number(r))
                cells[size_t(r - 1)][size_t(c)] = &line;
        }
    }
    read.whole = shape.whole();

    // Unsigned, so it wraps rather than fails: an end time of 5000 and a duration of 3600 give
    // start 1400, and a timer of 60 then gives an end time of 1460.
    const quint32 start = quint32(summary.record.end_time) - quint32(summary.record.duration);
    bool previous_timed = false;
    quint32 previous_time = 0;
    for (const auto &row : cells) {
        bool any = false;
        for (const Snmp_Line *cell : row)
            any = any || cell;
        if (!any)
            continue;
        Test_Info_Record p;
        if (const Snmp_Line *timer = row[Timer]) {
            // the timer is read whole: "60 s" is no time
            const quint32 t = timer->whole32();
            p.end_time = qint32(start + t);
            p.duration = qint32(t);
            // the same time as the point before: the recorded points ended there
            if (previous_timed && quint32(p.end_time) == previous_time)
                p.record_state = 1;
            previous_time = quint32(p.end_time);
        }
        // Rows with no cell are skipped above, so the next row compares with the last filled row;
        // an untimed row breaks the chain.
        previous_timed = row[Timer] != nullptr;
        if (row[Voltage])
            p.end_voltage = row[Voltage]->word16();
        if (row[Current])
            p.mean_current = row[Current]->word16();
        if (row[Capacity])
            p.capacity = row[Capacity]->word32();
        if (row[Temperature])
            p.end_temperature = qint16(row[Temperature]->word16());
        read.points.points.append(p);
        for (int g = 0; g < Control_Points::groups_per_point; ++g)
            read.points.blocks.append(empty_block());
    }
    return read;
}

Snmp_Points_Read Snmp_Points_Decoder::decode_output(const QByteArray &output,
                                                    const Test_Summary &summary)
{
    return decode(Snmp_Output::parse(output), summary);
}
