/*
 * Turns the raw fields of test records and control-point blocks into the strings the result boxes
 * and point tables show. Each value is scaled from its fixed-point unit and printed with a set
 * number of decimals, and the marker values for a missing temperature, capacity or voltage become
 * a dash. Times are the controller's seconds shifted by a zone in quarter hours and printed as
 * UTC, so that shift is the only zone handling.
 */
#include "journal/Test_Texts.h"

#include <QDateTime>

QString Test_Texts::result_text(qint16 code, Window window)
{
    switch (code) {
    case 0:
        return QStringLiteral("Успешное завершение");
    case 1:
        return QStringLiteral("Причина заверш. неизв.");
    case 2:
        return QStringLiteral("Прерван пользователем");
    case 3:
        return QStringLiteral("Малый разрядный ток");
    case 4:
        return QStringLiteral("АБ перешла в заряд");
    case 5:
        return QStringLiteral("АБ отключена");
    case 6:
        return QStringLiteral("Таймаут");
    case 7:
        return QStringLiteral("Ошибка измерения");
    case 9:
        // Code 9 alone depends on the window; code 8 has no text because tests with it are not
        // drawn at all.
        return window == Window::Standard ? QStringLiteral("Ошибка") : QString();
    case 10:
        return QStringLiteral("Короткий тест пройден");
    case 11:
        return QStringLiteral("Тест не пройден");
    case 12:
        return QStringLiteral("Низкая ост. емкость");
    default:
        return QString();
    }
}

QString Test_Texts::seconds_to_hms(quint32 seconds)
{
    // Example: 3725 seconds gives 01:02:05, and 90000 gives 25:00:00 since hours are not wrapped.
    const auto two = [](quint32 v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    return two(seconds / 3600) + QLatin1Char(':') + two((seconds / 60) % 60) + QLatin1Char(':')
           + two(seconds % 60);
}

QString Test_Texts::date_time_text(quint32 seconds, qint16 zone, const QString &format)
{
    // The zone is multiplied as a signed value and added modulo 2^32, so a negative zone moves the
    // time back; zone 12 adds 10800 seconds, three hours.
    const quint32 shifted = seconds + quint32(qint32(zone) * 900);
    return QDateTime::fromSecsSinceEpoch(qint64(shifted), Qt::UTC).toString(format);
}

QString Test_Texts::start_time_text(const Test_Info_Record &record, qint16 zone)
{
    // End minus duration, in unsigned 32-bit arithmetic, then shifted by the zone inside
    // date_time_text().
    return date_time_text(quint32(record.end_time) - quint32(record.duration), zone,
                          QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

QString Test_Texts::capacity_text(quint32 capacity)
{
    // 'g' with 6 significant digits drops trailing zeros: 12345 gives 12.345 and 100000 gives 100.
    return QString::number(capacity * 0.001, 'g', 6);
}

QString Test_Texts::voltage_text(quint16 end_voltage)
{
    return QString::number(end_voltage * 0.01, 'f', 2);
}

QString Test_Texts::temperature_text(qint16 temperature)
{
    if (temperature == Test_Info_Record::no_temperature)
        return QStringLiteral("-");
    // Example: 235 gives "23.5 C", and -52 gives "-5.2 C".
    return QString::number(temperature * 0.1, 'f', 1) + QStringLiteral(" C");
}

QString Test_Texts::current_text(quint16 mean_current)
{
    // The unit is 0.01 A but three decimals are printed: 1234 gives 12.340.
    return QString::number(mean_current * 0.01, 'f', 3);
}

QString Test_Texts::box_text(const Test_Info_Record &record, qint16 zone, bool six_lines,
                             const QString &result)
{
    QString text = QStringLiteral("Время начала: <b>") + start_time_text(record, zone)
                   + QStringLiteral("</b><br>Длительность: <b>")
                   + seconds_to_hms(quint32(record.duration))
                   + QStringLiteral("</b><br>Емкость батареи: <b>") + capacity_text(record.capacity)
                   + QStringLiteral(" Ач</b><br>Напряжение завершения: <b>")
                   + voltage_text(record.end_voltage);
    // The SNMP form skips end temperature and mean current and goes straight to the rated
    // capacity, giving six lines instead of eight.
    if (six_lines) {
        text += QStringLiteral(" В</b><br>Установленная емкость: <b>");
    } else {
        text += QStringLiteral(" В</b><br>Температура завершения: <b>")
                + temperature_text(record.end_temperature)
                + QStringLiteral("\n</b><br>Средний ток разряда: <b>")
                + current_text(record.mean_current)
                + QStringLiteral(" А</b><br>Установленная емкость: <b>");
    }
    return text + QString::number(record.rated_capacity) + QStringLiteral(" Ач</b><br>Результат: <b>")
           + result + QStringLiteral("</b>");
}

QString Test_Texts::point_time_text(const Test_Info_Record &point, qint16 zone)
{
    // A point's time is absolute, so no duration is subtracted; the newline puts date and time on
    // two lines of the cell.
    return date_time_text(quint32(point.end_time), zone, QStringLiteral("dd.MM.yyyy\nHH:mm:ss"));
}

QString Test_Texts::point_seconds_text(const Test_Info_Record &point)
{
    // A point's duration holds seconds from the test's start, printed as an unsigned number.
    return QString::number(quint32(point.duration));
}

QString Test_Texts::point_capacity_text(const Test_Info_Record &point)
{
    // One decimal only: 12345 gives 12.3.
    return QString::number(point.capacity * 0.001, 'f', 1);
}

QString Test_Texts::point_temperature_text(const Test_Info_Record &point)
{
    if (point.end_temperature == Test_Info_Record::no_temperature)
        return QStringLiteral("-");
    return QString::number(point.end_temperature * 0.1, 'f', 1);
}

QString Test_Texts::group_capacity_text(quint32 group_capacity)
{
    // The marker is compared before scaling, so only the exact raw value turns into a dash.
    if (group_capacity == Control_Point_Block::no_capacity)
        return QStringLiteral("-");
    return QString::number(group_capacity * 0.001, 'f', 3);
}

QString Test_Texts::monoblock_voltage_text(quint16 voltage)
{
    if (voltage == Control_Point_Block::no_voltage)
        return QStringLiteral("-");
    // Monoblock voltages are in 0.001 V, unlike a record's end voltage in 0.01 V: 12650 gives
    // 12.65.
    return QString::number(voltage * 0.001, 'f', 2);
}

QString Test_Texts::monoblock_temperature_text(qint16 temperature)
{
    if (temperature == Control_Point_Block::no_temperature)
        return QStringLiteral("-");
    return QString::number(temperature * 0.1, 'f', 1);
}
