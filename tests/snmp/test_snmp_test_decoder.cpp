// The battery-test and control-point walks as codecs: the four standard and short tests into
// summary records with their places, files and own rated capacities, records made afresh at each
// read, rows without a line are no test; the control points timed from their test's start, the
// end mark, rows without a line are no point; no answer told from an empty table; a table that
// is not whole (cut inside a line, the view ending inside it, a row without one of its columns)
// told from a whole one; the values read whole (result code, point timer) take no unit.

#include "journal/Test_Texts.h"
#include "snmp/Snmp_Output.h"
#include "snmp/Snmp_Points_Decoder.h"
#include "snmp/Snmp_Test_Decoder.h"

#include <QtTest>

namespace {

using Kind = Test_Files::Kind;

// Builds one line as snmpbulkwalk prints an INTEGER object, with an optional unit word after the
// number: integer("psTestLength.1", 60) gives "ZELMOR-KRD7::psTestLength.1 = INTEGER: 60\n", and
// with unit "V" the line ends "60 V\n". Later tests rebuild a line with the same arguments to find
// and replace it exactly.
QByteArray integer(const QByteArray &object, qint64 value, const QByteArray &unit = {})
{
    return "ZELMOR-KRD7::" + object + " = INTEGER: " + QByteArray::number(value)
           + (unit.isEmpty() ? QByteArray() : " " + unit) + "\n";
}

// Prints the bytes of the text as upper-case hex pairs split by spaces, followed by one space
// before the newline, so a start time reaches the decoder as the characters of its DDMMYYYYhhmmss
// text.
QByteArray hex(const QByteArray &object, const QByteArray &bytes)
{
    return "ZELMOR-KRD7::" + object + " = Hex-STRING: " + bytes.toHex(' ').toUpper() + " \n";
}

// One test in the order walk writes its columns. k is the table index after the column name, and
// the decoder keeps only indexes 1 to 4.
struct Test_Row
{
    int k;
    QByteArray start;   // DDMMYYYYhhmmss
    qint64 length, capacity, voltage, rated, result, temperature, current;
    QVector<int> groups; // psTestGroup1..4 values; none for short tests
};

// the table walked column by column, as snmpbulkwalk prints it
QByteArray walk(const QByteArray &prefix, const QVector<Test_Row> &rows)
{
    // Every line goes into one buffer, so the columns follow one another in the order of the calls
    // below.
    QByteArray out;
    // Writes the named column for every row before the next column starts. value gets the full
    // object name (prefix + name + "." + k) and the row, and returns the printed line.
    const auto column = [&](const QByteArray &name, auto value) {
        for (const Test_Row &r : rows)
            out += value(prefix + name + "." + QByteArray::number(r.k), r);
    };
    column("StartTime", [](const QByteArray &o, const Test_Row &r) { return hex(o, r.start); });
    column("Length", [](const QByteArray &o, const Test_Row &r) { return integer(o, r.length); });
    column("Capacity", [](const QByteArray &o, const Test_Row &r) { return integer(o, r.capacity); });
    // Only the final voltage carries a unit word, and the decoder drops it.
    column("FinalVoltage", [](const QByteArray &o, const Test_Row &r) { return integer(o, r.voltage, "V"); });
    column("SetCapacity", [](const QByteArray &o, const Test_Row &r) { return integer(o, r.rated); });
    column("Result", [](const QByteArray &o, const Test_Row &r) { return integer(o, r.result); });
    column("Temperature", [](const QByteArray &o, const Test_Row &r) { return integer(o, r.temperature); });
    column("Current", [](const QByteArray &o, const Test_Row &r) { return integer(o, r.current); });
    // The group columns follow Current: Group1 for every row, then Group2, and so on. A row writes
    // Group g only when it has at least g values, so {1} gives only Group1 and a short test with
    // none gives no group line.
    for (int g = 1; g <= 4; ++g)
        for (const Test_Row &r : rows)
            if (g <= r.groups.size())
                out += integer(prefix + "Group" + QByteArray::number(g) + "." + QByteArray::number(r.k),
                               r.groups[g - 1]);
    return out;
}

// Seconds since the epoch for a UTC date and time, narrowed to qint32 to match the record's
// end_time.
qint32 utc(int y, int mo, int d, int h, int mi, int s)
{
    return qint32(QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC).toSecsSinceEpoch());
}

// Sets only the place, end and duration. The point tests expect a point's end_time to be end -
// duration + timer, so summary(3, 1000, 100) puts a point with timer 0 at 900.
Test_Summary summary(int place, qint32 end, qint32 duration)
{
    Test_Summary s;
    s.place = place;
    s.record.end_time = end;
    s.record.duration = duration;
    return s;
}

} // namespace

// Each slot is one QtTest case. A slot ending in _data fills the rows that the slot of the same
// name without that ending fetches with QFETCH.
class Test_Snmp_Test_Decoder : public QObject
{
    Q_OBJECT
private slots:
    void standard_tests();
    void short_tests_keep_their_own_rated_capacity();
    void files_of_the_places_data();
    void files_of_the_places();
    void each_read_starts_afresh();
    void answered_or_not_data();
    void answered_or_not();
    void points_of_a_test();
    void points_end_mark_and_missing_rows();
    void points_answered_or_not();
    void points_offered_only_for_a_summary();
    void whole_or_not_data();
    void whole_or_not();
    void values_read_whole();
};

void Test_Snmp_Test_Decoder::standard_tests()
{
    // Index 1 is the newest test. Test 2 sends 32767 as its temperature, test 3 a negative
    // temperature and current, and test 4 only a Group1 value; each of these is checked below.
    const QByteArray output = walk("psTest", {
        {1, "01032025080002", 3600, 123456, 4850, 200, 0, 235, 2000, {1, 0, 1, 0}},
        {2, "15022025100000", 25208, 99000, 4700, 180, 12, 32767, 1500, {1, 1, 1, 1}},
        {3, "31122024235959", 60, 10, 4600, 150, 8, -50, -3, {0, 0, 0, 0}},
        {4, "01012024000000", 1, 0, 0, 100, 9, 0, 0, {1}}});
    // The third argument is the newest slot, which sets the file numbers checked below.
    const Snmp_Test_Read read = Snmp_Test_Decoder::decode_output(output, Kind::Standard, 4);
    QVERIFY(read.answered);
    QCOMPARE(read.list.kind, Kind::Standard);
    QCOMPARE(read.list.source, Link_Kind::Snmp);
    QCOMPARE(read.list.newest_slot, 4);
    // oldest first: table index 4, 3, 2, 1 at places 3, 2, 1, 0
    QCOMPARE(read.list.summaries.size(), 4);
    QVector<int> places, files;
    for (const Test_Summary &s : read.list.summaries) {
        places << s.place;
        files << s.file;
    }
    // Table index k lands at place k - 1, and the list runs from the highest place down to place
    // 0.
    QCOMPARE(places, QVector<int>({3, 2, 1, 0}));
    // With newest slot 4 the files run 17, 18, 19, 20 from place 3 down to place 0;
    // files_of_the_places checks other slots.
    QCOMPARE(files, QVector<int>({17, 18, 19, 20}));

    // Place 0 is index 1. Its end time is the start plus the length: 01.03.2025 08:00:02 plus 3600
    // s gives 09:00:02 UTC.
    const Test_Info_Record &newest = read.list.summaries[3].record;
    QCOMPARE(newest.record_state, qint16(0));
    QCOMPARE(newest.duration, qint32(3600));
    QCOMPARE(newest.end_time, utc(2025, 3, 1, 9, 0, 2));
    QCOMPARE(newest.result_code, qint16(0));
    QCOMPARE(newest.group_mask, quint16(2));  // psTestGroup1 and 3 are 1
    QCOMPARE(newest.capacity, quint32(123456));
    QCOMPARE(newest.end_voltage, quint16(4850)); // the unit after the number is dropped
    QCOMPARE(newest.end_temperature, qint16(235));
    QCOMPARE(newest.mean_current, quint16(2000));
    QCOMPARE(newest.rated_capacity, quint16(200));
    // with zone 0 the window shows the start the controller sent
    QCOMPARE(Test_Texts::start_time_text(newest, 0), QStringLiteral("01.03.2025 08:00:02"));

    const Test_Info_Record &second = read.list.summaries[2].record;
    // The expected masks count the group columns set to 1: 2 for {1, 0, 1, 0}, 4 here for {1, 1,
    // 1, 1}, 0 for test 3, and 1 for test 4, which sends only Group1.
    QCOMPARE(second.group_mask, quint16(4));
    // Test 2 sent 32767, which comes back as the record's no_temperature value rather than as a
    // number.
    QCOMPARE(second.end_temperature, Test_Info_Record::no_temperature);
    QCOMPARE(second.rated_capacity, quint16(180));
    const Test_Info_Record &third = read.list.summaries[1].record;
    QCOMPARE(third.end_temperature, qint16(-50));
    // The current of -3 lands in the unsigned 16-bit field as 65536 - 3 = 65533, that is 0xFFFD.
    QCOMPARE(third.mean_current, quint16(0xFFFD));
    QCOMPARE(third.group_mask, quint16(0));
    QCOMPARE(read.list.summaries[0].record.group_mask, quint16(1));
}

void Test_Snmp_Test_Decoder::short_tests_keep_their_own_rated_capacity()
{
    // Short tests carry no group values, and each row has its own rated capacity: 200, 150 and 100
    // for indexes 1 to 3.
    const QByteArray output = walk("psShortTest", {
        {1, "07032025020533", 601, 1200, 5010, 200, 10, 215, 1800, {}},
        {2, "07022025020533", 600, 1100, 5000, 150, 1, 215, 1800, {}},
        {3, "07012025020533", 600, 900, 4990, 100, 11, 215, 1800, {}}})
        // a group column of the standard table is not one of the short table's
        + integer("psTestGroup1.1", 1);
    // Newest slot 1 here. The short table's files are expected as 37, 32 and 33 for places 2, 1
    // and 0.
    const Snmp_Test_Read read = Snmp_Test_Decoder::decode_output(output, Kind::Short, 1);
    QVERIFY(read.answered);
    QCOMPARE(read.list.kind, Kind::Short);
    QCOMPARE(read.list.summaries.size(), 3);
    QVector<int> rated, places, files;
    for (const Test_Summary &s : read.list.summaries) {
        rated << s.record.rated_capacity;
        places << s.place;
        files << s.file;
        // The psTestGroup1.1 line appended above belongs to the standard table, so every short
        // test keeps a mask of 0.
        QCOMPARE(s.record.group_mask, quint16(0));
    }
    // The rows come back reversed, so index 3's 100 comes first and index 1's 200 last.
    QCOMPARE(rated, QVector<int>({100, 150, 200}));
    QCOMPARE(places, QVector<int>({2, 1, 0}));
    QCOMPARE(files, QVector<int>({37, 32, 33}));
    // Entry 1 is place 1, table index 2, whose result was 1.
    QCOMPARE(read.list.summaries[1].record.result_code, qint16(1));
    // Every entry of zero_points is expected empty after a short-test read.
    for (const auto &zero_points : read.list.zero_points)
        QVERIFY(zero_points.isEmpty());
}

void Test_Snmp_Test_Decoder::files_of_the_places_data()
{
    // The same four tests are read with different newest slots; only the file numbers of places 3
    // down to 0 change.
    QTest::addColumn<int>("newest_slot");
    QTest::addColumn<QVector<int>>("files");
    QTest::newRow("slot/4") << 4 << QVector<int>({17, 18, 19, 20});
    QTest::newRow("slot/0") << 0 << QVector<int>({19, 20, 21, 16});
    // A slot of 9 is outside the ring, and every place is then expected to get file 0.
    QTest::newRow("slot/outside the ring") << 9 << QVector<int>({0, 0, 0, 0});
}

void Test_Snmp_Test_Decoder::files_of_the_places()
{
    QFETCH(int, newest_slot);
    QFETCH(QVector<int>, files);
    // The four rows are identical, so any difference in files comes from newest_slot alone.
    const QByteArray output = walk("psTest", {{1, "01012025000000", 1, 1, 1, 1, 0, 1, 1, {}},
                                              {2, "01012025000000", 1, 1, 1, 1, 0, 1, 1, {}},
                                              {3, "01012025000000", 1, 1, 1, 1, 0, 1, 1, {}},
                                              {4, "01012025000000", 1, 1, 1, 1, 0, 1, 1, {}}});
    QVector<int> got;
    for (const Test_Summary &s : Snmp_Test_Decoder::decode_output(output, Kind::Standard, newest_slot).list.summaries)
        got << s.file;
    QCOMPARE(got, files);
}

void Test_Snmp_Test_Decoder::each_read_starts_afresh()
{
    // a second walk that lacks psTestResult.2 and every line of index 3: test 2's result is 0,
    // not the first read's 12, and there is no test 3
    const QByteArray first = walk("psTest", {{1, "01012025000000", 10, 1, 1, 1, 0, 1, 1, {}},
                                             {2, "01012025000000", 10, 1, 1, 1, 12, 1, 1, {}},
                                             {3, "01012025000000", 10, 1, 1, 1, 5, 1, 1, {}}});
    // The first decode gives three tests, with result 12 at index 2. Nothing of this call should
    // reach the second one.
    QCOMPARE(Snmp_Test_Decoder::decode_output(first, Kind::Standard, 0).list.summaries.size(), 3);
    QByteArray second = walk("psTest", {{1, "01012025000000", 10, 1, 1, 1, 0, 1, 1, {}},
                                        {2, "01012025000000", 10, 1, 1, 1, 12, 1, 1, {}}});
    // Removes the exact line built for index 2's result, leaving that row with every other column.
    second.replace(integer("psTestResult.2", 12), QByteArray());
    // a row with only a start that is no date: a test starting at 0
    second += hex("psTestStartTime.4", "31132025000000");
    // Expected: index 4 at place 3 with end time 0, index 2 at place 1 with result 0 and length
    // 10, and index 1 at place 0. Place 2 stays empty because index 3 sent no line.
    const Snmp_Test_Read read = Snmp_Test_Decoder::decode_output(second, Kind::Standard, 0);
    QCOMPARE(read.list.summaries.size(), 3);
    QCOMPARE(read.list.summaries[0].place, 3);
    QCOMPARE(read.list.summaries[0].record.end_time, qint32(0));
    QCOMPARE(read.list.summaries[1].place, 1);
    QCOMPARE(read.list.summaries[1].record.result_code, qint16(0));
    QCOMPARE(read.list.summaries[1].record.duration, qint32(10));
    QCOMPARE(read.list.summaries[2].place, 0);
}

void Test_Snmp_Test_Decoder::answered_or_not_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<int>("tests");
    // Nothing printed, or the agent saying the table object does not exist, is no answer.
    // no_such_instance on the table is an answer with no tests.
    QTest::newRow("no answer/empty output") << QByteArray() << false << 0;
    QTest::newRow("no answer/table not on the agent")
        << QByteArray("ZELMOR-KRD7::psTestTable = " + Snmp_Output::no_such_object + "\n") << false << 0;
    // When decoding as standard, lines of psShortTest columns count as no answer.
    QTest::newRow("no answer/the short table's lines")
        << walk("psShortTest", {{1, "01012025000000", 1, 1, 1, 1, 0, 1, 1, {}}}) << false << 0;
    QTest::newRow("answered/empty table")
        << QByteArray("ZELMOR-KRD7::psTestTable = " + Snmp_Output::no_such_instance + "\n") << true << 0;
    // The extra psTestLength.5 line is outside indexes 1 to 4 and adds no test, so only the test
    // at index 2 is counted.
    QTest::newRow("answered/one test, index outside 1 to 4 dropped")
        << QByteArray(walk("psTest", {{2, "01012025000000", 1, 1, 1, 1, 0, 1, 1, {}}})
                      + integer("psTestLength.5", 7))
        << true << 1;
}

void Test_Snmp_Test_Decoder::answered_or_not()
{
    QFETCH(QByteArray, output);
    QFETCH(bool, answered);
    QFETCH(int, tests);
    // Every row decodes with newest slot 0. The source is Snmp even when there is no answer.
    const Snmp_Test_Read read = Snmp_Test_Decoder::decode_output(output, Kind::Standard, 0);
    QCOMPARE(read.answered, answered);
    QCOMPARE(read.list.summaries.size(), tests);
    QCOMPARE(read.list.source, Link_Kind::Snmp);
}

void Test_Snmp_Test_Decoder::points_of_a_test()
{
    // test_number maps a place to a table number: place 0 to table 1 and place 3 to table 4. Place
    // 4 gives 0, for which table returns an empty name.
    QCOMPARE(Snmp_Points_Decoder::table(Snmp_Points_Decoder::test_number(0)), QStringLiteral("psTest1PointsTable"));
    QCOMPARE(Snmp_Points_Decoder::table(Snmp_Points_Decoder::test_number(3)), QStringLiteral("psTest4PointsTable"));
    QCOMPARE(Snmp_Points_Decoder::test_number(4), 0);
    QVERIFY(Snmp_Points_Decoder::table(0).isEmpty());

    // end time E and duration D: point 3 with timer 600 is at E - D + 600
    const qint32 E = utc(2025, 3, 1, 15, 0, 10), D = 25208;
    QByteArray output;
    // The four timers all differ, so shown_count is expected to count all four points.
    const int timers[] = {0, 300, 600, 900};
    for (int r = 1; r <= 4; ++r)
        output += integer("psTest2PointTimer." + QByteArray::number(r), timers[r - 1]);
    for (int r = 1; r <= 4; ++r)
        output += integer("psTest2PointVoltage." + QByteArray::number(r), 5071 - r, "V");
    for (int r = 1; r <= 4; ++r)
        output += integer("psTest2PointCurrent." + QByteArray::number(r), 2000);
    for (int r = 1; r <= 4; ++r)
        output += integer("psTest2PointCapacity." + QByteArray::number(r), 1000 * r);
    for (int r = 1; r <= 4; ++r)
        output += integer("psTest2PointTemperature." + QByteArray::number(r), r == 4 ? 32767 : 214);
    // the lines of another test's table are not this test's
    output += integer("psTest1PointTimer.5", 5) + integer("psTest21PointTimer.5", 5);
    // Place 1 selects psTest2PointsTable. The psTest1 and psTest21 lines add nothing, so exactly
    // four points come back.
    const Snmp_Points_Read read = Snmp_Points_Decoder::decode_output(output, summary(1, E, D));
    QVERIFY(read.answered);
    QCOMPARE(read.points.source, Link_Kind::Snmp);
    QCOMPARE(read.points.points.size(), 4);
    QCOMPARE(read.points.shown_count(), 4);
    const Test_Info_Record &p3 = read.points.points[2];
    QCOMPARE(p3.end_time, E - D + 600);
    QCOMPARE(p3.duration, qint32(600));
    QCOMPARE(p3.end_voltage, quint16(5068));
    QCOMPARE(p3.mean_current, quint16(2000));
    QCOMPARE(p3.capacity, quint32(3000));
    QCOMPARE(p3.end_temperature, qint16(214));
    QCOMPARE(p3.group_mask, quint16(0));
    QCOMPARE(read.points.points[3].end_temperature, Test_Info_Record::no_temperature);
    // eight blocks a point, every monoblock marked missing
    QCOMPARE(read.points.blocks.size(), 4 * Control_Points::groups_per_point);
    // block(3, 7) addresses point index 3 and block index 7, the last of the 4 × 8 blocks;
    // QVERIFY(b) makes sure it exists before it is read.
    const Control_Point_Block *b = read.points.block(3, 7);
    QVERIFY(b);
    QCOMPARE(b->block_state, qint16(0));
    QCOMPARE(b->group_capacity, quint32(0));
    for (int k = 0; k < Control_Point_Block::monoblocks; ++k) {
        QCOMPARE(b->block_voltage[k], Control_Point_Block::no_voltage);
        QCOMPARE(b->block_temperature[k], Control_Point_Block::no_temperature);
    }
}

void Test_Snmp_Test_Decoder::points_end_mark_and_missing_rows()
{
    // timers 0, 60, 120, 120, 120: points 4 and 5 are marked, points 1 to 3 are recorded;
    // rows 6 to 22 bring no line and are no points
    QByteArray output;
    // Points 4 and 5 repeat point 3's timer of 120 and get record_state 1. shown_count counts only
    // the three unmarked points.
    const int timers[] = {0, 60, 120, 120, 120};
    for (int r = 1; r <= 5; ++r)
        output += integer("psTest4PointTimer." + QByteArray::number(r), timers[r - 1]);
    // A voltage line at row 23 adds no point: the count stays at 5, for rows 1 to 5.
    output += integer("psTest4PointVoltage.23", 1);
    const Snmp_Points_Read read = Snmp_Points_Decoder::decode_output(output, summary(3, 1000, 100));
    QCOMPARE(read.points.points.size(), 5);
    QVector<int> marks;
    for (const Test_Info_Record &p : read.points.points)
        marks << p.record_state;
    QCOMPARE(marks, QVector<int>({0, 0, 0, 1, 1}));
    QCOMPARE(read.points.shown_count(), 3);
    // Point 1, with timer 0, ends at 1000 - 100 + 0 = 900.
    QCOMPARE(read.points.points[0].end_time, qint32(900));

    // a row that only a voltage line filled is a point, without a time
    const Snmp_Points_Read gap = Snmp_Points_Decoder::decode_output(
        integer("psTest4PointTimer.1", 0) + integer("psTest4PointVoltage.3", 4800)
            + integer("psTest4PointTimer.4", 0),
        summary(3, 1000, 100));
    // Rows 1, 3 and 4 give three points in row order, with row 2 skipped, so entry 1 is row 3.
    QCOMPARE(gap.points.points.size(), 3);
    QCOMPARE(gap.points.points[1].end_voltage, quint16(4800));
    // With no timer line, the point's end time stays 0 rather than being placed from the test's
    // start.
    QCOMPARE(gap.points.points[1].end_time, qint32(0));
    // not the same time as a point with one: no mark after a point without a timer
    QCOMPARE(gap.points.points[2].record_state, qint16(0));
}

void Test_Snmp_Test_Decoder::points_answered_or_not()
{
    const Test_Summary s = summary(0, 1000, 100);
    // Nothing printed is no answer, and so is the points table being absent from the agent.
    QVERIFY(!Snmp_Points_Decoder::decode_output(QByteArray(), s).answered);
    QVERIFY(!Snmp_Points_Decoder::decode_output(
                 "ZELMOR-KRD7::psTest1PointsTable = " + Snmp_Output::no_such_object + "\n", s).answered);
    const Snmp_Points_Read empty = Snmp_Points_Decoder::decode_output(
        "ZELMOR-KRD7::psTest1PointsTable = " + Snmp_Output::no_such_instance + "\n", s);
    // no_such_instance on the table is an answer with neither points nor blocks.
    QVERIFY(empty.answered);
    QVERIFY(empty.points.points.isEmpty());
    QVERIFY(empty.points.blocks.isEmpty());
    // the walk of another test's table is no answer for this one
    QVERIFY(!Snmp_Points_Decoder::decode_output(integer("psTest2PointTimer.1", 0), s).answered);
    // a summary without a place of the four is no test to read points of
    QVERIFY(!Snmp_Points_Decoder::decode_output(integer("psTest1PointTimer.1", 0), summary(-1, 0, 0)).answered);
}

void Test_Snmp_Test_Decoder::points_offered_only_for_a_summary()
{
    // Only indexes 1 and 3 are present, so summaries exist at places 0 and 2 and not at 1 or 3.
    const QByteArray output = walk("psTest", {{1, "01012025000000", 1, 1, 1, 1, 0, 1, 1, {}},
                                              {3, "01012025000000", 1, 1, 1, 1, 0, 1, 1, {}}});
    const Test_Summary_List list = Snmp_Test_Decoder::decode_output(output, Kind::Standard, 0).list;
    // summary_of gives the list's summary at a place, or null where there is none. Place 4 is past
    // the four places, and an empty list has no summary at all.
    QVERIFY(Snmp_Points_Decoder::summary_of(list, 0));
    QCOMPARE(Snmp_Points_Decoder::summary_of(list, 0)->place, 0);
    QVERIFY(!Snmp_Points_Decoder::summary_of(list, 1));
    QVERIFY(Snmp_Points_Decoder::summary_of(list, 2));
    QVERIFY(!Snmp_Points_Decoder::summary_of(list, 3));
    QVERIFY(!Snmp_Points_Decoder::summary_of(list, 4));
    QVERIFY(!Snmp_Points_Decoder::summary_of(Test_Summary_List(), 0));
    // short tests have no control points
    Test_Summary_List shorts = list;
    shorts.kind = Kind::Short;
    QVERIFY(!Snmp_Points_Decoder::summary_of(shorts, 0));
}

namespace {

// Group3 and Group4 are 0, so their lines read "INTEGER: 0". The no_groups case below finds the
// Group3 lines by that exact text.
const Test_Row whole_row{1, "01012025000000", 60, 1, 4800, 100, 0, 215, 1000, {1, 1, 0, 0}};

// the five columns of points 1 and 2 of test 1, column by column
QByteArray points_walk()
{
    // Every column of row r holds 60 × r with no unit, so row 1's timer is 60 and row 2's is 120.
    QByteArray out;
    for (const char *c : {"PointTimer", "PointVoltage", "PointCurrent", "PointCapacity", "PointTemperature"})
        for (int r = 1; r <= 2; ++r)
            out += integer("psTest1" + QByteArray(c) + "." + QByteArray::number(r), 60 * r);
    return out;
}

QByteArray end_of_view(const QByteArray &name)
{
    // Builds the line an agent prints when the walk passes the end of the view after the named
    // object. name comes without the "ZELMOR-KRD7::" prefix, which is added back here.
    return "ZELMOR-KRD7::" + name + " = " + Snmp_Output::end_of_view + "\n";
}

} // namespace

void Test_Snmp_Test_Decoder::whole_or_not_data()
{
    QTest::addColumn<QString>("table");  // "standard", "short", "points"
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<int>("rows");       // tests or points decoded

    // The whole tables are two standard rows, one short row and two points, with the expected row
    // counts given in tables[].
    const QByteArray standard = walk("psTest", {whole_row, {2, "02012025000000", 60, 1, 4800, 100, 0, 215, 1000, {1, 1, 0, 0}}});
    const QByteArray shorts = walk("psShortTest", {{1, "01012025000000", 60, 1, 4800, 100, 0, 215, 1000, {}}});
    const QByteArray points = points_walk();
    const struct { const char *table; QByteArray output; const char *empty; int rows; } tables[] = {
        {"standard", standard, "psTestTable", 2}, {"short", shorts, "psShortTestTable", 1},
        {"points", points, "psTest1PointsTable", 2}};
    for (const auto &t : tables) {
        const QString tag = QLatin1String(t.table) + QLatin1Char('/');
        // split leaves an empty piece after the final newline, and removeLast drops it, so lines
        // holds only real lines.
        QList<QByteArray> lines = t.output.split('\n');
        lines.removeLast();
        QTest::newRow(qPrintable(tag + "whole")) << t.table << t.output << true << true << t.rows;
        // a view that ends right after the table's last column: every row has every column
        QTest::newRow(qPrintable(tag + "whole, the view ends after it"))
            << t.table << QByteArray(t.output + end_of_view(lines.last().split(' ').first().mid(13)))
            << true << true << t.rows;
        QTest::newRow(qPrintable(tag + "whole, empty table"))
            << t.table << QByteArray("ZELMOR-KRD7::" + QByteArray(t.empty) + " = " + Snmp_Output::no_such_instance + "\n")
            << true << true << 0;
        QTest::newRow(qPrintable(tag + "not whole/cut inside the last line"))
            << t.table << t.output.chopped(2) << true << false << t.rows;
        QTest::newRow(qPrintable(tag + "not whole/cut after a piece of a name"))
            << t.table << QByteArray(t.output + "ZELMOR-KRD7::psTe") << true << false << t.rows;
        // the view ends inside the table: the first columns only
        QTest::newRow(qPrintable(tag + "not whole/the view ends inside it"))
            << t.table
            << QByteArray(lines.mid(0, 3).join('\n') + '\n' + end_of_view(lines.at(2).split(' ').first().mid(13)))
            << true << false << t.rows;
        QList<QByteArray> without_one = lines;
        // Dropping the last line leaves the last row without its last column: Group4 of index 2
        // for the standard table, Current of the short test's only row, and PointTemperature of
        // point 2.
        without_one.removeAt(lines.size() - 1);
        QTest::newRow(qPrintable(tag + "not whole/a row without its last column"))
            << t.table << QByteArray(without_one.join('\n') + '\n') << true << false << t.rows;
    }
    // a column the agent leaves out altogether
    QByteArray no_groups = standard;
    // Removes both Group3 lines by their exact text; every other column of the rows stays.
    for (const char *g : {"psTestGroup3.1", "psTestGroup3.2"})
        no_groups.replace(integer(g, 0), QByteArray());
    QTest::newRow("standard/not whole/a column missing") << "standard" << no_groups << true << false << 2;
}

void Test_Snmp_Test_Decoder::whole_or_not()
{
    QFETCH(QString, table);
    QFETCH(QByteArray, output);
    QFETCH(bool, answered);
    QFETCH(bool, whole);
    QFETCH(int, rows);
    if (table == QLatin1String("points")) {
        // Points are read for place 0 with end 1000 and duration 100. The row count is compared
        // only when the table is whole, since rows describes whole tables.
        const Snmp_Points_Read read = Snmp_Points_Decoder::decode_output(output, summary(0, 1000, 100));
        QCOMPARE(read.answered, answered);
        QCOMPARE(read.whole, whole);
        if (whole)
            QCOMPARE(read.points.points.size(), rows);
        return;
    }
    const Snmp_Test_Read read = Snmp_Test_Decoder::decode_output(
        output, table == QLatin1String("short") ? Kind::Short : Kind::Standard, 0);
    QCOMPARE(read.answered, answered);
    QCOMPARE(read.whole, whole);
    if (whole)
        QCOMPARE(read.list.summaries.size(), rows);
}

void Test_Snmp_Test_Decoder::values_read_whole()
{
    // the result code and a point's timer are read whole: a word after the number gives 0; the
    // other numbers are read by their first word
    QByteArray tests = walk("psTest", {whole_row});
    // The word "code" after the result makes it read as 0, while "60 s" on the length still gives
    // 60, because the length is read by its first word.
    tests.replace(integer("psTestResult.1", 0), integer("psTestResult.1", 2, "code"));
    tests.replace(integer("psTestLength.1", 60), integer("psTestLength.1", 60, "s"));
    const Test_Info_Record r = Snmp_Test_Decoder::decode_output(tests, Kind::Standard, 0).list.summaries.at(0).record;
    QCOMPARE(r.result_code, qint16(0));
    QCOMPARE(r.duration, qint32(60));
    // walk prints FinalVoltage with V, and it still reads 4800.
    QCOMPARE(r.end_voltage, quint16(4800));
    QByteArray plain = walk("psTest", {whole_row});
    // The same result without the word gives 2, which shows that the 0 above comes from the word.
    plain.replace(integer("psTestResult.1", 0), integer("psTestResult.1", 2));
    QCOMPARE(Snmp_Test_Decoder::decode_output(plain, Kind::Standard, 0).list.summaries.at(0).record.result_code,
             qint16(2));

    QByteArray points = points_walk();
    // Point 2's timer with a word gives duration 0, and so an end time of 1000 - 100 + 0 = 900.
    // Its voltage with V still gives 120.
    points.replace(integer("psTest1PointTimer.2", 120), integer("psTest1PointTimer.2", 120, "s"));
    points.replace(integer("psTest1PointVoltage.2", 120), integer("psTest1PointVoltage.2", 120, "V"));
    const Snmp_Points_Read read = Snmp_Points_Decoder::decode_output(points, summary(0, 1000, 100));
    QCOMPARE(read.points.points.size(), 2);
    QCOMPARE(read.points.points[0].duration, qint32(60));
    QCOMPARE(read.points.points[1].duration, qint32(0));
    QCOMPARE(read.points.points[1].end_time, qint32(900));
    QCOMPARE(read.points.points[1].end_voltage, quint16(120));
}

// QTEST_APPLESS_MAIN runs the cases without creating an application object; the decoders are
// called directly.
QTEST_APPLESS_MAIN(Test_Snmp_Test_Decoder)
#include "test_snmp_test_decoder.moc"
