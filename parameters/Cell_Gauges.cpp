/*
 * Works out the cell monitor's deviation gauges for one battery group. cell_count turns the
 * configured element count into the number of rows shown. compute sums every linked cell into the
 * voltage and temperature means, then asks gauge for the bars of each shown cell. mean_text
 * formats a mean for display. Everything is done in integers scaled by the count of values, so no
 * value is divided by the count before the final percent step.
 */
#include "parameters/Cell_Gauges.h"

#include <algorithm>

int Cell_Gauges::cell_count(quint16 elements, qint16 elements_per_block_code)
{
    int n = 0;
    switch (elements_per_block_code) {
    case 0:
        n = elements;
        break;
    case 1:
        n = elements / 3;
        break;
    case 2:
        n = elements / 6;
        break;
    default:
        n = 0;
    }
    // The result is capped at the 30 cells of a record: 120 elements with code 1 give 40, which
    // becomes 30.
    return std::min(n, Cell_Group_Record::cell_count);
}

Cell_Gauges::Gauge Cell_Gauges::gauge(qint64 value, const Mean &mean, qint64 up, qint64 down)
{
    Gauge g;
    const qint64 band = up + down;
    if (!mean.valid() || band <= 0)
        return g;
    // everything times the count: v against sum, the band edges at sum -/+ edge x count
    const qint64 c = mean.count;
    const qint64 v = value * c;
    const qint64 s = mean.sum;
    const qint64 width = band * c;
    if (v > s) {
        if (v <= s + up * c) {
            g.high_inner = int((v - (s - down * c)) * 100 / width);
        } else {
            g.inner_in_band = false;
            g.high_inner = 100;
            g.high_edge_alarm = true;
            // The outer bar is measured past the upper edge and capped at 1000000 so the int
            // conversion cannot overflow; value 1260 in the example above gives (2520 - 2450) *
            // 100 / 80 = 87.
            g.high_outer = int(std::min<qint64>((v - (s + up * c)) * 100 / width, 1000000));
        }
    } else if (v < s) {
        // A value exactly on the lower edge already counts as out of band, while one exactly on
        // the upper edge stays in band.
        if (v <= s - down * c) {
            g.inner_in_band = false;
            g.low_inner = -100;
            g.low_edge_alarm = true;
            g.low_outer = -int(std::min<qint64>(((s - down * c) - v) * 100 / width, 1000000));
        } else {
            // The low inner bar is measured from the upper edge, like the high one from the lower
            // edge: value 1200 in the example gives -((2450 - 2400) * 100 / 80) = -62.
            g.low_inner = -int(((s + up * c) - v) * 100 / width);
        }
    }
    // A value equal to the mean, which includes the only linked cell of a group, gets no bars at
    // all.
    return g;
}

Cell_Gauges::Group Cell_Gauges::compute(const Cell_Group_Record &record, int cells, quint16 up,
                                        quint16 down)
{
    Group group;
    // Negative or oversized row counts are clamped to 0..30.
    group.cells = std::max(0, std::min(cells, Cell_Group_Record::cell_count));
    for (int k = 0; k < group.cells; ++k) {
        // A cell in state 4 stays out of both means but still gets its gauges in the next loop.
        if (record.state[size_t(k)] == 4)
            continue;
        group.voltage_mean.sum += record.voltage[size_t(k)];
        ++group.voltage_mean.count;
        group.temperature_mean.sum += record.temperature[size_t(k)];
        ++group.temperature_mean.count;
    }
    for (int k = 0; k < group.cells; ++k) {
        group.voltage[size_t(k)] = gauge(record.voltage[size_t(k)], group.voltage_mean, up, down);
        // Temperatures use the fixed 5.0 degC band on both sides, whatever the voltage band.
        group.temperature[size_t(k)] = gauge(record.temperature[size_t(k)], group.temperature_mean,
                                             temperature_half_band, temperature_half_band);
    }
    return group;
}

QString Cell_Gauges::mean_text(const Mean &mean, int decimals, const QString &unit)
{
    if (!mean.valid())
        return QStringLiteral("nan ") + unit;
    // sum / count in register units, rounded half away from zero
    const qint64 magnitude = (2 * (mean.sum < 0 ? -mean.sum : mean.sum) + mean.count)
                             / (2 * mean.count);
    qint64 scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    QString text = QString::number(magnitude / scale);
    if (decimals > 0)
        text += QLatin1Char('.')
                + QString::number(magnitude % scale).rightJustified(decimals, QLatin1Char('0'));
    if (mean.sum < 0 && magnitude != 0)
        text.prepend(QLatin1Char('-'));
    return text + QLatin1Char(' ') + unit;
}
