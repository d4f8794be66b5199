// The zero-point dump of a short-test read: the count, the heading lines, the lists from the
// fourth latest test to the newest, ten fields a record with the temperature signed.

#include "journal/Zero_Point_Dump.h"

#include <QtTest>

class Test_Zero_Point_Dump : public QObject
{
    Q_OBJECT
private slots:
    void lines();
};

void Test_Zero_Point_Dump::lines()
{
    Test_Summary_List list;
    list.kind = Test_Files::Kind::Short;
    list.summaries.resize(2);
    Test_Info_Record zero;
    zero.end_time = qint32(0xF0000000u);   // above 2^31: unsigned
    zero.duration = 600;
    zero.result_code = 1;
    zero.capacity = 1234;
    zero.end_voltage = 5010;
    zero.end_temperature = -5;
    zero.mean_current = 65535;
    Test_Info_Record summary = zero;
    summary.result_code = 10;
    list.zero_points[3] = {zero, summary};   // the fourth latest test
    list.zero_points[0] = {summary};         // the newest

    const QString rule(73, QLatin1Char('-'));
    const QStringList zero_lines{rule, "0", "0", "4026531840", "600", "1", "0", "1234", "5010", "-5", "65535", rule};
    QStringList summary_lines = zero_lines;
    summary_lines[5] = "10";
    const QStringList expected = QStringList{"Количество структур: 2", "Данные 0-точек:", QString(69, QLatin1Char('-')),
                                             "ПЕРВЫЙ ТЕСТ:"}
                                 + zero_lines + summary_lines
                                 + QStringList{"ВТОРОЙ ТЕСТ:", "ТРЕТИЙ ТЕСТ:", "ЧЕТВЕРТЫЙ ТЕСТ:"} + summary_lines;
    QCOMPARE(Zero_Point_Dump::lines(list), expected);
}

QTEST_APPLESS_MAIN(Test_Zero_Point_Dump)
#include "test_zero_point_dump.moc"
