/*
 * Turns the zero-point records of a summary list into debug lines: a count, a heading per test,
 * then each record's fields between rule lines.
 */
#include "journal/Zero_Point_Dump.h"

QStringList Zero_Point_Dump::lines(const Test_Summary_List &list)
{
    static const char *const headings[] = {"ПЕРВЫЙ ТЕСТ:", "ВТОРОЙ ТЕСТ:", "ТРЕТИЙ ТЕСТ:",
                                           "ЧЕТВЕРТЫЙ ТЕСТ:"};
    const QString rule(73, QLatin1Char('-'));
    QStringList out{QStringLiteral("Количество структур: ") + QString::number(list.summaries.size()),
                    QStringLiteral("Данные 0-точек:"), QString(69, QLatin1Char('-'))};
    // the lists by place (0 the newest): the fourth latest test is the first
    for (int i = 0; i < Test_Files::shown_tests; ++i) {
        out << QString::fromUtf8(headings[i]);
        // Headings run oldest first while zero_points is indexed by place: with four tests,
        // heading 0 prints zero_points[3] and heading 3 prints zero_points[0].
        for (const Test_Info_Record &r : list.zero_points[size_t(Test_Files::shown_tests - 1 - i)]) {
            out << rule << QString::number(quint16(r.record_state)) << QString::number(quint16(r.spare))
                << QString::number(quint32(r.end_time)) << QString::number(quint32(r.duration))
                << QString::number(quint16(r.result_code)) << QString::number(r.group_mask)
                << QString::number(r.capacity) << QString::number(r.end_voltage)
                << QString::number(r.end_temperature) << QString::number(r.mean_current) << rule;
        }
    }
    return out;
}
