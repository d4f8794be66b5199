/*
 * Decodes one walk of a battery-test table into test summaries. Lines are matched by prefix and
 * column word. Each valid line is stored as a pointer into the caller's lines, in a grid of rows
 * by columns, while Snmp_Table_Shape judges whether the walk came whole. The grid is then read
 * from the highest index down, so summaries are appended oldest first.
 */
#include "snmp/Snmp_Test_Decoder.h"

#include "snmp/Snmp_Output.h"
#include "snmp/Snmp_Table_Shape.h"

#include <QDateTime>

#include <array>

namespace {

// Indices beyond this count still feed the shape but give no summary.
constexpr int rows = Test_Files::shown_tests;

// The order matches column_words. A short test has only the columns before Group1.
enum Column { Start, Length, Capacity, Final_Voltage, Set_Capacity, Result, Temperature, Current,
              Group1, Group2, Group3, Group4, Column_Count };

const char *const column_words[Column_Count] = {
    "StartTime", "Length", "Capacity", "FinalVoltage", "SetCapacity", "Result", "Temperature",
    "Current", "Group1", "Group2", "Group3", "Group4"};

QString prefix(Test_Files::Kind kind)
{
    return kind == Test_Files::Kind::Short ? QStringLiteral("psShortTest") : QStringLiteral("psTest");
}

// Returns -1 for another prefix or for a word outside the kind's columns. A short test never
// matches a Group word.
int column_of(const QString &base, const QString &pre, Test_Files::Kind kind)
{
    if (!base.startsWith(pre))
        return -1;
    const int groups_end = kind == Test_Files::Kind::Short ? Group1 : Column_Count;
    for (int c = 0; c < groups_end; ++c)
        if (base.midRef(pre.size()) == QLatin1String(column_words[c]))
            return c;
    return -1;
}

} // namespace

QString Snmp_Test_Decoder::table(Test_Files::Kind kind)
{
    return prefix(kind) + QStringLiteral("Table");
}

Snmp_Test_Read Snmp_Test_Decoder::decode(const QVector<Snmp_Line> &lines, Test_Files::Kind kind,
                                         int newest_slot)
{
    Snmp_Test_Read read;
    read.list.kind = kind;
    read.list.source = Link_Kind::Snmp;
    read.list.newest_slot = newest_slot;

    const QString pre = prefix(kind);
    const int columns = kind == Test_Files::Kind::Short ? int(Group1) : int(Column_Count);
    // The braces zero-initialise the grid, so every cell starts as null.
    std::array<std::array<const Snmp_Line *, Column_Count>, rows> cells{};
    Snmp_Table_Shape shape(columns);
    for (const Snmp_Line &line : lines) {
        // A cut line marks the shape even when it belongs to another object.
        if (line.cut)
            shape.cut_short();
        if (!line.base.startsWith(pre))
            continue;
        // an empty table is walked as its own name with "No Such Instance"
        if (line.exception == Snmp_Line::Exception::No_Such_Instance)
            read.answered = true;
        if (line.missing())
            continue;
        const int c = column_of(line.base, pre, kind);
        if (c < 0)
            continue;
        read.answered = true;
        shape.add(c, line.instance);
        const int k = line.index(0);
        // The instance must equal QString::number(k), so an instance such as "3.1" is counted in
        // the shape but not stored.
        if (k >= 1 && k <= rows && line.instance == QString::number(k))
            cells[size_t(k - 1)][size_t(c)] = &line;
    }
    read.whole = shape.whole();

    // Index k is place k - 1, and the loop runs from the highest index down.
    for (int k = rows; k >= 1; --k) {
        const auto &row = cells[size_t(k - 1)];
        bool any = false;
        for (const Snmp_Line *cell : row)
            any = any || cell;
        if (!any)
            continue;
        const auto word16 = [&row](Column c) { return row[size_t(c)] ? row[size_t(c)]->word16() : quint16(0); };
        const auto word32 = [&row](Column c) { return row[size_t(c)] ? row[size_t(c)]->word32() : quint32(0); };

        Test_Info_Record r;
        QDateTime start;
        // a start that is no date stands for 0 seconds
        const qint64 s = row[Start] && Snmp_Output::controller_moment(row[Start]->octets(), &start)
                             ? start.toSecsSinceEpoch()
                             : 0;
        const quint32 d = word32(Length);
        // The sum is taken unsigned before the cast: start 1000 and length 600 give an end of
        // 1600.
        r.end_time = qint32(quint32(s) + d);
        r.duration = qint32(d);
        // the result code is read whole: a word after it is no code
        r.result_code = qint16(row[Result] ? row[Result]->whole16() : quint16(0));
        if (kind == Test_Files::Kind::Standard) {
            quint16 groups = 0;
            // Counts the group columns whose value is exactly 1. Groups 1 and 3 on gives 2, a
            // count rather than a bit mask.
            for (int c = Group1; c <= Group4; ++c) {
                qint64 on = 0;
                if (row[size_t(c)] && row[size_t(c)]->number(&on) && on == 1)
                    ++groups;
            }
            r.group_mask = groups;
        }
        r.capacity = word32(Capacity);
        r.end_voltage = word16(Final_Voltage);
        r.end_temperature = qint16(word16(Temperature));
        r.mean_current = word16(Current);
        r.rated_capacity = word16(Set_Capacity);

        Test_Summary summary;
        summary.place = k - 1;
        // The file depends on both the newest slot and the place.
        summary.file = Test_Files::file_of_place(kind, newest_slot, summary.place);
        summary.record = r;
        read.list.summaries.append(summary);
    }
    return read;
}

Snmp_Test_Read Snmp_Test_Decoder::decode_output(const QByteArray &output, Test_Files::Kind kind,
                                                int newest_slot)
{
    return decode(Snmp_Output::parse(output), kind, newest_slot);
}
