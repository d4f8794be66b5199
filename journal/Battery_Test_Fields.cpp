/*
 * Copies battery-test settings between named Settings_Bytes values and plain fields, and formats
 * the minimum test current in amps for display.
 */
#include "journal/Battery_Test_Fields.h"

#include "link/Settings_Bytes.h"

Battery_Test_Fields Battery_Test_Fields::read(const Settings_Bytes &s)
{
    // Each field takes the named value cast to its own width, 16 or 32 bits.
    const auto u16 = [&s](const char *name) { return quint16(s.value(name)); };
    const auto u32 = [&s](const char *name) { return quint32(s.value(name)); };
    Battery_Test_Fields f;
    f.element_count = u16("elements_per_group");
    f.group_count = u16("battery_group_count");
    f.group_capacity = u16("group_capacity");
    f.short_end_voltage = u16("short_test_end_voltage");
    f.short_duration = u16("short_test_duration");
    f.short_periodic = u16("short_test_periodic");
    f.short_period_days = u16("short_test_period");
    f.short_first_start = u32("short_test_first_start");
    f.standard_end_voltage = u16("end_test_voltage");
    f.fixed_current_on = u16("standard_test_fixed_current");
    f.discharge_current = u16("standard_test_discharge_current");
    f.min_current = u16("standard_test_min_current");
    f.standard_periodic = u16("standard_test_periodic");
    f.standard_period_months = u16("standard_test_period");
    f.standard_first_start = u32("standard_test_first_start");
    return f;
}

// Writes back only the test fields; the element count, group count and capacity are read but not
// written here.
void Battery_Test_Fields::write_tests(Settings_Bytes &s) const
{
    s.set_value("short_test_end_voltage", short_end_voltage);
    s.set_value("short_test_duration", short_duration);
    s.set_value("short_test_periodic", short_periodic);
    s.set_value("short_test_period", short_period_days);
    s.set_value("short_test_first_start", short_first_start);
    s.set_value("end_test_voltage", standard_end_voltage);
    s.set_value("standard_test_fixed_current", fixed_current_on);
    s.set_value("standard_test_discharge_current", discharge_current);
    s.set_value("standard_test_min_current", min_current);
    s.set_value("standard_test_periodic", standard_periodic);
    s.set_value("standard_test_period", standard_period_months);
    s.set_value("standard_test_first_start", standard_first_start);
}

QString Battery_Test_Fields::min_current_fill_text() const
{
    // The product is taken in 32 bits because two 16-bit values promoted to int can overflow, as
    // 65535*65535 does. E.g. min_current 5 with 2 groups of 100 gives 5*0.01*200 = 10, shown
    // without decimals.
    const double amps = min_current * 0.01 * (quint32(group_capacity) * quint32(group_count));
    // as many digits as the value needs, up to six: (12 А), (3.33 А)
    return QStringLiteral("(") + QString::number(amps, 'g', 6) + QStringLiteral(" А)");
}

QString Battery_Test_Fields::min_current_edit_text(double fraction, quint16 group_count,
                                                   quint16 group_capacity)
{
    // Here fraction is already a share, and one decimal is always shown: 2 groups of 100 at 0.05
    // give 10.0.
    const double amps = double(quint32(group_count) * quint32(group_capacity)) * fraction;
    return QStringLiteral("(") + QString::number(amps, 'f', 1) + QStringLiteral(" А)");
}
