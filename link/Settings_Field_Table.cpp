/*
 * Holds the one table of Device_Settings fields and the table of values found only in the file
 * image, and answers lookups on them with linear scans. Both tables are function-local statics
 * built on first use, so the pointers and references handed out stay valid for the rest of the
 * program. secret_fields() regroups the rows that carry a write flag into a vector indexed by that
 * flag. find() and at_offset() report a miss as nullptr, while field() treats a miss as fatal.
 */
#include "link/Settings_Field_Table.h"

#include <QString>
#include <QtGlobal>
#include <cstring>

namespace {

using T = Settings_Field_Type;

// name, Device_Settings offset, type, count, scale, write flag
const QVector<Settings_Field> &table()
{
    // Each row starts where the previous one ends. For example, event_masks_0_5 starts at 28 and
    // holds 6 x 56 bytes, so it ends at 364, where buzzer_enable starts. The last row ends at 1654
    // + 2 x 56 = 1766, the size of Device_Settings. No row crosses offset 1648, where the file
    // image shift grows from 6 to 12: snmp_priv_algorithm ends exactly there. Because of this, a
    // field's start position places all of its bytes. A scale of 100 keeps 54.5 as 5450. Write
    // flags 0..9 each appear once.
    static const QVector<Settings_Field> rows = {
        {"header", 0, T::Int32, 1, 1, -1},
        {"serial_number", 4, T::UInt32, 1, 1, -1},
        {"menu_password", 8, T::UInt8, 4, 1, 0},
        {"time_zone_code", 12, T::Int16, 1, 1, -1},
        {"summer_time", 14, T::UInt16, 1, 1, -1},
        {"description", 16, T::UInt8, 10, 1, -1},
        {"signal_relay_count", 26, T::UInt16, 1, 1, -1},
        {"event_masks_0_5", 28, T::Alarm_Bit_Set, 6, 1, -1},
        {"buzzer_enable", 364, T::UInt16, 1, 1, -1},
        {"reserved_366", 366, T::UInt8, 40, 1, -1},
        {"reserved_406", 406, T::Int16, 1, 1, -1},
        {"load_device_count", 408, T::UInt16, 1, 1, -1},
        {"reserved_410", 410, T::Int16, 1, 1, -1},
        {"reserved_412", 412, T::UInt8, 520, 1, -1},
        {"battery_group_count", 932, T::UInt16, 1, 1, -1},
        {"elements_per_group", 934, T::UInt16, 1, 1, -1},
        {"battery_shunt", 936, T::UInt16, 1, 1, -1},
        {"group_capacity", 938, T::UInt16, 1, 1, -1},
        {"charge_current_limit", 940, T::UInt16, 1, 100, -1},
        {"float_voltage", 942, T::UInt16, 1, 100, -1},
        {"boost_voltage", 944, T::UInt16, 1, 100, -1},
        {"equalize_voltage", 946, T::UInt16, 1, 100, -1},
        {"end_test_voltage", 948, T::UInt16, 1, 100, -1},
        {"critical_low_voltage", 950, T::UInt16, 1, 100, -1},
        {"thermocompensation_coefficient", 952, T::UInt16, 1, 10, -1},
        {"elements_per_block", 954, T::UInt16, 1, 1, -1},
        {"cell_monitor_group_words", 956, T::UInt16, 8, 1, -1},
        {"max_block_voltage_above_avg", 972, T::UInt16, 1, 100, -1},
        {"max_block_voltage_below_avg", 974, T::UInt16, 1, 100, -1},
        {"battery_flags", 976, T::UInt16, 1, 1, -1},
        {"contactor_count", 978, T::UInt16, 1, 1, -1},
        {"contactor_disconnect_voltage", 980, T::UInt16, 4, 100, -1},
        {"reserved_988", 988, T::Int16, 1, 1, -1},
        {"reserved_990", 990, T::Int16, 8, 1, -1},
        {"reserved_1006", 1006, T::Int16, 52, 1, -1},
        {"reserved_1110", 1110, T::UInt8, 40, 1, -1},
        {"rectifier_count", 1150, T::UInt16, 1, 1, -1},
        {"reserved_1152", 1152, T::Int16, 1, 1, -1},
        {"rectifier_type_code", 1154, T::UInt16, 1, 1, -1},
        {"rectifier_flags", 1156, T::UInt16, 1, 1, -1},
        {"mains_phase_code", 1158, T::UInt16, 1, 1, -1},
        {"mains_voltage_min", 1160, T::UInt16, 1, 1, -1},
        {"mains_voltage_max", 1162, T::UInt16, 1, 1, -1},
        {"mains_flags", 1164, T::UInt16, 1, 1, -1},
        {"temperature_sensor_count", 1166, T::UInt16, 1, 1, -1},
        {"temperature_min", 1168, T::Int16, 1, 10, -1},
        {"temperature_max", 1170, T::Int16, 1, 10, -1},
        {"temperature_hysteresis", 1172, T::UInt16, 1, 10, -1},
        {"dry_contact_count", 1174, T::UInt16, 1, 1, -1},
        {"dry_contact_normal_states", 1176, T::UInt16, 1, 1, -1},
        {"reserved_1178", 1178, T::UInt8, 160, 1, -1},
        {"monitoring_password", 1338, T::UInt8, 6, 1, 1},
        {"reserved_1344", 1344, T::Int16, 1, 1, -1},
        {"rs485_address", 1346, T::UInt16, 1, 1, -1},
        {"reserved_1348", 1348, T::Int16, 1, 1, -1},
        {"reserved_1350", 1350, T::UInt8, 14, 1, -1},
        {"reserved_1364", 1364, T::UInt8, 42, 1, -1},
        {"reserved_1406", 1406, T::UInt8, 42, 1, -1},
        {"mac_address", 1448, T::UInt8, 6, 1, -1},
        {"ip_address", 1454, T::UInt8, 4, 1, -1},
        {"network_mask", 1458, T::UInt8, 4, 1, -1},
        {"gateway", 1462, T::UInt8, 4, 1, -1},
        {"read_community", 1466, T::UInt8, 10, 1, 2},
        {"write_community", 1476, T::UInt8, 10, 1, 3},
        {"trap_server_ip_1_3", 1486, T::UInt8, 12, 1, -1},
        {"monitoring_flags", 1498, T::UInt16, 1, 1, -1},
        {"bms_type", 1500, T::UInt16, 1, 1, -1},
        {"bms_count", 1502, T::UInt16, 1, 1, -1},
        {"equalize_time", 1504, T::UInt16, 1, 1, -1},
        {"boost_charge_time", 1506, T::UInt16, 1, 1, -1},
        {"standard_test_periodic", 1508, T::UInt16, 1, 1, -1},
        {"standard_test_period", 1510, T::UInt16, 1, 1, -1},
        {"standard_test_first_start", 1512, T::UInt32, 1, 1, -1},
        {"standard_test_fixed_current", 1516, T::UInt16, 1, 1, -1},
        {"standard_test_discharge_current", 1518, T::UInt16, 1, 1, -1},
        {"standard_test_min_current", 1520, T::UInt16, 1, 100, -1},
        {"short_test_end_voltage", 1522, T::UInt16, 1, 100, -1},
        {"short_test_duration", 1524, T::UInt16, 1, 1, -1},
        {"short_test_period", 1526, T::UInt16, 1, 1, -1},
        {"short_test_periodic", 1528, T::UInt16, 1, 1, -1},
        {"short_test_first_start", 1530, T::UInt32, 1, 1, -1},
        {"contactor_disconnect_time", 1534, T::UInt16, 4, 1, -1},
        {"contactor_disconnect_capacity", 1542, T::UInt16, 4, 1, -1},
        {"contactor_control_mode", 1550, T::UInt16, 1, 1, -1},
        {"snmp_version", 1552, T::UInt16, 1, 1, -1},
        {"snmp_admin_name", 1554, T::UInt8, 10, 1, -1},
        {"snmp_admin_auth_password", 1564, T::UInt8, 10, 1, 4},
        {"snmp_admin_priv_password", 1574, T::UInt8, 10, 1, 5},
        {"snmp_engineer_name", 1584, T::UInt8, 10, 1, -1},
        {"snmp_engineer_auth_password", 1594, T::UInt8, 10, 1, 6},
        {"snmp_engineer_priv_password", 1604, T::UInt8, 10, 1, 7},
        {"snmp_operator_name", 1614, T::UInt8, 10, 1, -1},
        {"snmp_operator_auth_password", 1624, T::UInt8, 10, 1, 8},
        {"snmp_operator_priv_password", 1634, T::UInt8, 10, 1, 9},
        {"snmp_auth_algorithm", 1644, T::UInt16, 1, 1, -1},
        {"snmp_priv_algorithm", 1646, T::UInt16, 1, 1, -1},
        {"trap_server_ip_4", 1648, T::UInt8, 4, 1, -1},
        {"thermocompensation_use_t2", 1652, T::UInt16, 1, 1, -1},
        {"event_masks_6_7", 1654, T::Alarm_Bit_Set, 2, 1, -1},
    };
    return rows;
}

// These offsets are file image offsets, not Device_Settings offsets. The four rows cover 2 + 4 + 4
// + 2 = 12 bytes: 4..9 and 1654..1659, the gaps that image_offset() leaves around the record's
// fields.
const QVector<Settings_Read_Only_Value> &image_only_table()
{
    static const QVector<Settings_Read_Only_Value> rows = {
        {"read_only_word_4", 4, T::Int16, 1},
        {"read_only_long_6", 6, T::Int32, 1},
        {"read_only_bytes_1654", 1654, T::Int8, 4},
        {"read_only_word_1658", 1658, T::Int16, 1},
    };
    return rows;
}

// The vector starts as ten empty fields, and each secret row fills the slot named by its write
// flag. Since the table uses flags 0..9 once each, every slot gets filled.
QVector<Settings_Field> collect_secrets()
{
    QVector<Settings_Field> secrets(10, Settings_Field{});
    for (const Settings_Field &f : table()) {
        if (f.is_secret())
            secrets[f.write_flag] = f;
    }
    return secrets;
}

} // namespace

const QVector<Settings_Field> &Settings_Field_Table::fields()
{
    return table();
}

const QVector<Settings_Read_Only_Value> &Settings_Field_Table::read_only_values()
{
    return image_only_table();
}

const QVector<Settings_Field> &Settings_Field_Table::secret_fields()
{
    // Built once, on the first call, from the static table.
    static const QVector<Settings_Field> secrets = collect_secrets();
    return secrets;
}

// The first row whose name matches wins, and the table's names are all distinct. name must be a
// NUL-terminated string.
const Settings_Field *Settings_Field_Table::find(const char *name)
{
    for (const Settings_Field &f : table()) {
        if (std::strcmp(f.name, name) == 0)
            return &f;
    }
    return nullptr;
}

// Characters outside Latin-1 do not convert, so such a name finds no field. The temporary byte
// array lives until find() returns.
const Settings_Field *Settings_Field_Table::find(const QString &name)
{
    return find(name.toLatin1().constData());
}

// For example, 950 gives critical_low_voltage. 951 lies inside that same field but does not start
// it, so it gives nullptr.
const Settings_Field *Settings_Field_Table::at_offset(int offset)
{
    const Settings_Field *f = containing(offset);
    return f && f->offset == offset ? f : nullptr;
}

// A field holds the half-open range from its offset to offset + size(). For example, 40 falls in
// event_masks_0_5 (28..363). An offset outside 0..1765 gives nullptr.
const Settings_Field *Settings_Field_Table::containing(int offset)
{
    for (const Settings_Field &f : table()) {
        if (offset >= f.offset && offset < f.offset + f.size())
            return &f;
    }
    return nullptr;
}

const Settings_Field &Settings_Field_Table::field(const char *name)
{
    const Settings_Field *f = find(name);
    // qFatal does not return, so callers can use the reference without a null check.
    if (!f)
        qFatal("unknown settings field %s", name);
    return *f;
}
