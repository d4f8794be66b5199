#pragma once

#include "parameters/Cell_Group_Record.h"

#include <QString>

#include <array>

// The cell monitor's deviation gauges of one battery group, worked out in register units with
// 64-bit integers, so a cell's position against the group mean is exact: voltages in 0.01 V with
// the band from the mean less `down` to the mean plus `up`, temperatures in 0.1 degC with a band
// of 5.0 degC either side. Cells in state 4 (no link) stay out of the means.
class Cell_Gauges
{
public:
    static constexpr int temperature_half_band = 50;  // 5.0 degC

    // The four bars of one quantity of one cell, left to right: the low bars take 0 or negative
    // values (-100 a full bar), the high bars 0 or positive ones; an outer bar lights only with a
    // full inner bar and its band edge in alarm.
    struct Gauge
    {
        int low_outer = 0;
        int low_inner = 0;
        int high_inner = 0;
        int high_outer = 0;
        bool inner_in_band = true;  // the inner bar's colour: in band, or out of band
        bool low_edge_alarm = false;
        bool high_edge_alarm = false;

        bool operator==(const Gauge &o) const
        {
            return low_outer == o.low_outer && low_inner == o.low_inner
                && high_inner == o.high_inner && high_outer == o.high_outer
                && inner_in_band == o.inner_in_band && low_edge_alarm == o.low_edge_alarm
                && high_edge_alarm == o.high_edge_alarm;
        }
    };

    // a mean as the sum of count values; no values: no mean
    struct Mean
    {
        qint64 sum = 0;
        qint64 count = 0;
        bool valid() const { return count > 0; }
    };

    struct Group
    {
        int cells = 0;  // rows shown
        Mean voltage_mean;
        Mean temperature_mean;
        std::array<Gauge, Cell_Group_Record::cell_count> voltage{};
        std::array<Gauge, Cell_Group_Record::cell_count> temperature{};
    };

    // monitored cells of a group: the elements per group, divided by 1, 3 or 6 by the code
    // (0, 1, 2), 0 for another code, and never more than the 30 of a group
    static int cell_count(quint16 elements, qint16 elements_per_block_code);

    // value's gauge against the mean with a band from mean - down to mean + up (register
    // units); a band of width 0 or no mean gives no bars and normal edges
    static Gauge gauge(qint64 value, const Mean &mean, qint64 up, qint64 down);

    // the whole group: cells rows, means and every shown cell's two gauges
    static Group compute(const Cell_Group_Record &record, int cells, quint16 up, quint16 down);

    // the mean in its unit's decimals (2 for 0.01 V, 1 for 0.1 degC), halves away from zero,
    // followed by the unit; "nan" without values
    static QString mean_text(const Mean &mean, int decimals, const QString &unit);
};
