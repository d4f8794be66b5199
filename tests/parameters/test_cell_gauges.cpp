// The cell monitor's deviation gauges in register units: the worked examples come out exactly.

#include "parameters/Cell_Gauges.h"
#include "parameters/Cell_Group_Record.h"

#include <QtTest>

namespace {

using Gauge = Cell_Gauges::Gauge;

// Fills only the first entries of each array from the given lists. Every later entry keeps the
// record's default value.
Cell_Group_Record group_of(const QVector<quint16> &voltages, const QVector<qint16> &temperatures,
                           const QVector<quint16> &states = {})
{
    Cell_Group_Record r;
    for (int k = 0; k < voltages.size(); ++k)
        r.voltage[size_t(k)] = voltages[k];
    for (int k = 0; k < temperatures.size(); ++k)
        r.temperature[size_t(k)] = temperatures[k];
    for (int k = 0; k < states.size(); ++k)
        r.state[size_t(k)] = states[k];
    return r;
}

// Builds an expected gauge. The defaults describe a cell inside its band with neither edge alarm,
// so in-band rows need only the four bar lengths.
Gauge bars(int low_outer, int low_inner, int high_inner, int high_outer, bool in_band = true,
           bool low_edge = false, bool high_edge = false)
{
    Gauge g;
    g.low_outer = low_outer;
    g.low_inner = low_inner;
    g.high_inner = high_inner;
    g.high_outer = high_outer;
    g.inner_in_band = in_band;
    g.low_edge_alarm = low_edge;
    g.high_edge_alarm = high_edge;
    return g;
}

// Prints every bar and flag, so a failed comparison shows which one differs.
QString describe(const Gauge &g)
{
    return QStringLiteral("%1 %2 | %3 %4 band=%5 edges=%6/%7")
        .arg(g.low_outer).arg(g.low_inner).arg(g.high_inner).arg(g.high_outer)
        .arg(g.inner_in_band).arg(g.low_edge_alarm).arg(g.high_edge_alarm);
}

} // namespace

// Registers Gauge with the meta-type system so it can serve as a QTest data column and be read
// back by QFETCH.
Q_DECLARE_METATYPE(Cell_Gauges::Gauge)

class Test_Cell_Gauges : public QObject
{
    Q_OBJECT
private slots:
    void cell_count_data();
    void cell_count();
    void worked_examples_data();
    void worked_examples();
    void a_zero_band_gives_no_bars();
    void cells_without_link_stay_out_of_the_means();
    void no_mean_gives_no_bars();
    void mean_texts_data();
    void mean_texts();
};

// The code picks the elements per cell: 0 is 1, 1 is 3 and 2 is 6. So 13 / 6 truncates to 2, and
// any other code gives 0 cells. The result is capped at 30, so 40 elements by 1 and 180 by 6 both
// give 30.
void Test_Cell_Gauges::cell_count_data()
{
    QTest::addColumn<int>("elements");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("cells");
    QTest::newRow("24 by 1") << 24 << 0 << 24;
    QTest::newRow("24 by 3") << 24 << 1 << 8;
    QTest::newRow("13 by 6") << 13 << 2 << 2;
    QTest::newRow("code 3") << 24 << 3 << 0;
    QTest::newRow("code -1") << 24 << -1 << 0;
    QTest::newRow("40 clamped to 30") << 40 << 0 << 30;
    QTest::newRow("65535 clamped") << 65535 << 0 << 30;
    QTest::newRow("180 by 6") << 180 << 2 << 30;
}

void Test_Cell_Gauges::cell_count()
{
    QFETCH(int, elements);
    QFETCH(int, code);
    QFETCH(int, cells);
    // The ints are narrowed here: 65535 stays 65535 as a quint16, and -1 becomes a negative qint16
    // code.
    QCOMPARE(Cell_Gauges::cell_count(quint16(elements), qint16(code)), cells);
}

void Test_Cell_Gauges::worked_examples_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<Gauge>("voltage");
    QTest::addColumn<Gauge>("temperature");
    // voltages 2.20 2.22 2.18 2.30 2.10 2.20 V, band 0.05 V either side;
    // temperatures 25.0 25.2 31.0 19.0 28.0 21.8 degC, band 5 degC either side
    QTest::newRow("2.20 V, 25.0") << 0 << bars(0, 0, 0, 0) << bars(0, 0, 0, 0);
    // The voltages sum to 1320 and the temperatures to 1500 register units, so over six cells the
    // means are 220 (2.20 V) and 250 (25.0 degC), and cell 0 gets no bars. For the other cells the
    // expected bars run from 50 just off the mean to 100 at the band edge. 2.22 V is 2 units over
    // with a band of 5, giving 50 + 50 * 2 / 5 = 70. The 5 degC band is 50 tenths, so 25.2 gives
    // 50 + 2 = 52.
    QTest::newRow("2.22 V, 25.2") << 1 << bars(0, 0, 70, 0) << bars(0, 0, 52, 0);
    // 31.0 degC is 60 tenths over a band of 50. Counting as above, 50 + 60 = 110: the inner bar
    // fills to 100, the remaining 10 goes to the outer bar, and the cell leaves its band with the
    // high edge alarm.
    QTest::newRow("2.18 V, 31.0") << 2 << bars(0, -70, 0, 0)
                                  << bars(0, 0, 100, 10, false, false, true);
    // 2.30 V is 10 units over a band of 5, so 50 + 100 = 150 splits into 100 inner and 50 outer.
    // 19.0 degC mirrors that below the mean as negative bars with the low edge alarm.
    QTest::newRow("2.30 V, 19.0") << 3 << bars(0, 0, 100, 50, false, false, true)
                                  << bars(-10, -100, 0, 0, false, true, false);
    QTest::newRow("2.10 V, 28.0") << 4 << bars(-50, -100, 0, 0, false, true, false)
                                  << bars(0, 0, 80, 0);
    QTest::newRow("2.20 V, 21.8") << 5 << bars(0, 0, 0, 0) << bars(0, -82, 0, 0);
}

void Test_Cell_Gauges::worked_examples()
{
    QFETCH(int, cell);
    QFETCH(Gauge, voltage);
    QFETCH(Gauge, temperature);
    const Cell_Group_Record r = group_of({220, 222, 218, 230, 210, 220},
                                         {250, 252, 310, 190, 280, 218});
    // Six cells, with a voltage band of 5 and a temperature band of 5.
    const Cell_Gauges::Group g = Cell_Gauges::compute(r, 6, 5, 5);
    QCOMPARE(g.cells, 6);
    QCOMPARE(Cell_Gauges::mean_text(g.voltage_mean, 2, QStringLiteral("В")),
             QStringLiteral("2.20 В"));
    QCOMPARE(Cell_Gauges::mean_text(g.temperature_mean, 1, QStringLiteral("C")),
             QStringLiteral("25.0 C"));
    QVERIFY2(g.voltage[size_t(cell)] == voltage, qPrintable(describe(g.voltage[size_t(cell)])));
    QVERIFY2(g.temperature[size_t(cell)] == temperature,
             qPrintable(describe(g.temperature[size_t(cell)])));
    // cells beyond the count get nothing
    QVERIFY(g.voltage[6] == Gauge());
}

void Test_Cell_Gauges::a_zero_band_gives_no_bars()
{
    const Cell_Group_Record r = group_of({220, 230, 210}, {250, 250, 250});
    // With both bands zero, every voltage gauge stays default, even for cells 0.10 V off the mean.
    const Cell_Gauges::Group g = Cell_Gauges::compute(r, 3, 0, 0);
    for (int k = 0; k < 3; ++k)
        QVERIFY2(g.voltage[size_t(k)] == Gauge(), qPrintable(describe(g.voltage[size_t(k)])));
    // one-sided bands still work: nothing above the mean is allowed
    const Gauge above = Cell_Gauges::gauge(230, {660, 3}, 0, 10);
    // The mean is 660 / 3 = 220, so 230 lies on the side whose band is zero. That raises the high
    // edge alarm and fills the outer bar to 100.
    QVERIFY(above.high_edge_alarm);
    QCOMPARE(above.high_outer, 100);
}

void Test_Cell_Gauges::cells_without_link_stay_out_of_the_means()
{
    // the third cell has no link: out of the mean, but it gets its gauges
    const Cell_Group_Record r = group_of({220, 220, 100}, {250, 250, 900}, {0, 7, 4});
    // Cell 2 has state 4, while states 0 and 7 still count, so the means cover two cells: 440 / 2
    // = 220 and 500 / 2 = 250.
    const Cell_Gauges::Group g = Cell_Gauges::compute(r, 3, 5, 5);
    QCOMPARE(g.voltage_mean.count, qint64(2));
    QCOMPARE(g.voltage_mean.sum, qint64(440));
    QCOMPARE(g.temperature_mean.sum, qint64(500));
    QVERIFY(g.voltage[2].low_edge_alarm);
    // Cell 2 is 120 units under the mean: 50 + 10 * 120 = 1250, of which the inner bar takes 100
    // and the outer bar -1150. Its temperature is 650 tenths over: 50 + 650 = 700, so the outer
    // bar is 600.
    QCOMPARE(g.voltage[2].low_outer, -1150);
    QCOMPARE(g.temperature[2].high_outer, 600);
}

void Test_Cell_Gauges::no_mean_gives_no_bars()
{
    // Both cells have state 4, so none enters the mean. The mean is invalid and every gauge stays
    // default.
    const Cell_Group_Record r = group_of({220, 300}, {250, 400}, {4, 4});
    const Cell_Gauges::Group g = Cell_Gauges::compute(r, 2, 5, 5);
    QVERIFY(!g.voltage_mean.valid());
    QVERIFY(g.voltage[1] == Gauge());
    QVERIFY(g.temperature[1] == Gauge());
    // An invalid mean formats as "nan" followed by the unit.
    QCOMPARE(Cell_Gauges::mean_text(g.voltage_mean, 2, QStringLiteral("В")),
             QStringLiteral("nan В"));
    // no cell at all
    QCOMPARE(Cell_Gauges::compute(r, 0, 5, 5).voltage_mean.count, qint64(0));
    // A requested count of 99 is capped at 30 cells, as cell_count caps it.
    QCOMPARE(Cell_Gauges::compute(r, 99, 5, 5).cells, 30);
}

void Test_Cell_Gauges::mean_texts_data()
{
    QTest::addColumn<qint64>("sum");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    // The sum is in units of 10^-decimals. 5398 / 4 = 1349.5 rounds up to 1350, shown as 13.50,
    // and 5397 / 4 = 1349.25 rounds down to 13.49.
    QTest::newRow("13.495 up") << qint64(5398) << qint64(4) << 2 << "13.50 В";
    QTest::newRow("13.4925 down") << qint64(5397) << qint64(4) << 2 << "13.49 В";
    QTest::newRow("2") << qint64(200) << qint64(1) << 2 << "2.00 В";
    // -5 / 2 = -2.5 tenths rounds away from zero to -3, giving -0.3. -1 / 3 rounds to 0 and prints
    // as 0.0 with no minus sign.
    QTest::newRow("-0.25 away from zero") << qint64(-5) << qint64(2) << 1 << "-0.3 В";
    QTest::newRow("-0.04 is 0.0") << qint64(-1) << qint64(3) << 1 << "0.0 В";
    // With 0 decimals the mean prints as a whole number with no point.
    QTest::newRow("whole") << qint64(7) << qint64(1) << 0 << "7 В";
}

void Test_Cell_Gauges::mean_texts()
{
    QFETCH(qint64, sum);
    QFETCH(qint64, count);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(Cell_Gauges::mean_text({sum, count}, decimals, QStringLiteral("В")), text);
}

QTEST_GUILESS_MAIN(Test_Cell_Gauges)
#include "test_cell_gauges.moc"
