#pragma once

#include <QString>
#include <QtGlobal>

class Settings_Bytes;

// The settings of the two automatic battery tests as the controller stores them, and the values
// of the battery that the test form shows beside them.
struct Battery_Test_Fields
{
    quint16 element_count = 0;         // 2 V elements per battery group
    quint16 group_count = 0;           // battery groups
    quint16 group_capacity = 0;        // Ah of one group

    quint16 short_end_voltage = 0;     // V x 100
    quint16 short_duration = 0;        // minutes
    quint16 short_periodic = 0;        // not 0: on
    quint16 short_period_days = 0;
    quint32 short_first_start = 0;     // seconds since 1970, UTC

    quint16 standard_end_voltage = 0;  // V x 100
    quint16 fixed_current_on = 0;      // not 0: on
    quint16 discharge_current = 0;     // A
    quint16 min_current = 0;           // fraction of C10 x 100
    quint16 standard_periodic = 0;     // not 0: on
    quint16 standard_period_months = 0;
    quint32 standard_first_start = 0;  // seconds since 1970, UTC

    // from a settings image or record (each places the fields at its own offsets)
    static Battery_Test_Fields read(const Settings_Bytes &settings);
    // the twelve test fields into a record; the battery values are not written
    void write_tests(Settings_Bytes &settings) const;

    // the minimum discharge current in amperes after a fill: "(" + groups x capacity x
    // "(" + the minimum current in amperes in the general number format + " А)", as a fill
    // shows it (an edit of the editor shows one decimal)
    QString min_current_fill_text() const;
    // the same current for an edited fraction of C10, one decimal: "(10.0 А)"
    static QString min_current_edit_text(double fraction, quint16 group_count,
                                         quint16 group_capacity);
};
