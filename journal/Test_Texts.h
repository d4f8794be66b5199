#pragma once

#include "journal/Control_Point_Block.h"
#include "journal/Test_Info_Record.h"

#include <QString>

// The texts every view of a battery test shows.
class Test_Texts
{
public:
    enum class Window { Standard, Short };

    // the result of a test by its code; code 9 is "Ошибка" in the standard tests window and
    // empty in the short one; codes without a text give an empty text
    static QString result_text(qint16 code, Window window = Window::Standard);
    // a test with this result is not drawn at all
    static bool hidden_result(qint16 code) { return code == 8; }

    // hh:mm:ss, hours not wrapped at 24
    static QString seconds_to_hms(quint32 seconds);
    // the controller's seconds shifted by the zone (quarter hours), 32-bit unsigned, as UTC
    static QString date_time_text(quint32 seconds, qint16 zone, const QString &format);
    // start of a test: end_time + zone x 900 - duration, "dd.MM.yyyy HH:mm:ss"
    static QString start_time_text(const Test_Info_Record &record, qint16 zone);

    // the values of a result box
    static QString capacity_text(quint32 capacity);          // general, 6 significant digits
    static QString voltage_text(quint16 end_voltage);        // fixed, 2 decimals
    static QString temperature_text(qint16 temperature);     // "23.5 C" or "-"
    static QString current_text(quint16 mean_current);       // fixed, 3 decimals

    // the rich text of a result box: eight lines over USB and Modbus TCP, six over SNMP
    static QString box_text(const Test_Info_Record &record, qint16 zone, bool six_lines,
                            const QString &result);

    // cells of a control-point row: time "dd.MM.yyyy\nHH:mm:ss", seconds from the start,
    // capacity (1 decimal), voltage (2), temperature (1 or "-"), current (3)
    static QString point_time_text(const Test_Info_Record &point, qint16 zone);
    static QString point_seconds_text(const Test_Info_Record &point);
    static QString point_capacity_text(const Test_Info_Record &point);
    static QString point_temperature_text(const Test_Info_Record &point);

    // cells of a monoblock grid: group capacity (3 decimals or "-"), monoblock voltage
    // (2 decimals or "-"), monoblock temperature (1 decimal or "-")
    static QString group_capacity_text(quint32 group_capacity);
    static QString monoblock_voltage_text(quint16 voltage);
    static QString monoblock_temperature_text(qint16 temperature);
};
