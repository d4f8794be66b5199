// The settings field table against the controller's register map.
#include "link/Settings_Field_Table.h"
#include "link/Settings_Layout.h"
#include "link/Settings_Read_Image.h"
#include "link/Settings_Write_Flags.h"
#include "link/Device_Settings.h"

#include <QtTest>

namespace {

// One row of the register map the field table must reproduce, compared field by field and in the
// same order.
struct Expected_Field
{
    const char *name;
    int offset;
    int size;
    // The file image has six bytes after the 4-byte header that the record lacks, and six more
    // before trap_server_ip_4, so record 4 is image 10 and record 1648 is image 1660.
    int image_offset;
    int write_register; // -1: in no register image
    int write_flag;     // -1: not secret
};

// the controller's settings map: offset, size, place in the file image, write register, flag
const Expected_Field expected_fields[] = {
        {"header", 0, 4, 0, -1, -1},
        {"serial_number", 4, 4, 10, 0x3000, -1},
        {"menu_password", 8, 4, 14, 0x3002, 0},
        {"time_zone_code", 12, 2, 18, 0x3004, -1},
        {"summer_time", 14, 2, 20, 0x3005, -1},
        {"description", 16, 10, 22, 0x3006, -1},
        {"signal_relay_count", 26, 2, 32, 0x300B, -1},
        {"event_masks_0_5", 28, 336, 34, 0x300C, -1},
        {"buzzer_enable", 364, 2, 370, 0x30B4, -1},
        {"reserved_366", 366, 40, 372, 0x30B5, -1},
        {"reserved_406", 406, 2, 412, 0x30C9, -1},
        {"load_device_count", 408, 2, 414, 0x30CA, -1},
        {"reserved_410", 410, 2, 416, 0x30CB, -1},
        {"reserved_412", 412, 520, 418, 0x30CC, -1},
        {"battery_group_count", 932, 2, 938, 0x31D0, -1},
        {"elements_per_group", 934, 2, 940, 0x31D1, -1},
        {"battery_shunt", 936, 2, 942, 0x31D2, -1},
        {"group_capacity", 938, 2, 944, 0x31D3, -1},
        {"charge_current_limit", 940, 2, 946, 0x31D4, -1},
        {"float_voltage", 942, 2, 948, 0x31D5, -1},
        {"boost_voltage", 944, 2, 950, 0x31D6, -1},
        {"equalize_voltage", 946, 2, 952, 0x31D7, -1},
        {"end_test_voltage", 948, 2, 954, 0x31D8, -1},
        {"critical_low_voltage", 950, 2, 956, 0x31D9, -1},
        {"thermocompensation_coefficient", 952, 2, 958, 0x31DA, -1},
        {"elements_per_block", 954, 2, 960, 0x31DB, -1},
        {"cell_monitor_group_words", 956, 16, 962, 0x31DC, -1},
        {"max_block_voltage_above_avg", 972, 2, 978, 0x31E4, -1},
        {"max_block_voltage_below_avg", 974, 2, 980, 0x31E5, -1},
        {"battery_flags", 976, 2, 982, 0x31E6, -1},
        {"contactor_count", 978, 2, 984, 0x31E7, -1},
        {"contactor_disconnect_voltage", 980, 8, 986, 0x31E8, -1},
        {"reserved_988", 988, 2, 994, 0x31EC, -1},
        {"reserved_990", 990, 16, 996, 0x31ED, -1},
        {"reserved_1006", 1006, 104, 1012, 0x31F5, -1},
        {"reserved_1110", 1110, 40, 1116, 0x3229, -1},
        {"rectifier_count", 1150, 2, 1156, 0x323D, -1},
        {"reserved_1152", 1152, 2, 1158, 0x323E, -1},
        {"rectifier_type_code", 1154, 2, 1160, 0x323F, -1},
        {"rectifier_flags", 1156, 2, 1162, 0x3240, -1},
        {"mains_phase_code", 1158, 2, 1164, 0x3241, -1},
        {"mains_voltage_min", 1160, 2, 1166, 0x3242, -1},
        {"mains_voltage_max", 1162, 2, 1168, 0x3243, -1},
        {"mains_flags", 1164, 2, 1170, 0x3244, -1},
        {"temperature_sensor_count", 1166, 2, 1172, 0x3245, -1},
        {"temperature_min", 1168, 2, 1174, 0x3246, -1},
        {"temperature_max", 1170, 2, 1176, 0x3247, -1},
        {"temperature_hysteresis", 1172, 2, 1178, 0x3248, -1},
        {"dry_contact_count", 1174, 2, 1180, 0x3249, -1},
        {"dry_contact_normal_states", 1176, 2, 1182, 0x324A, -1},
        {"reserved_1178", 1178, 160, 1184, 0x324B, -1},
        {"monitoring_password", 1338, 6, 1344, 0x329B, 1},
        {"reserved_1344", 1344, 2, 1350, 0x329E, -1},
        {"rs485_address", 1346, 2, 1352, 0x329F, -1},
        {"reserved_1348", 1348, 2, 1354, 0x32A0, -1},
        {"reserved_1350", 1350, 14, 1356, 0x32A1, -1},
        {"reserved_1364", 1364, 42, 1370, 0x32A8, -1},
        {"reserved_1406", 1406, 42, 1412, 0x32BD, -1},
        {"mac_address", 1448, 6, 1454, 0x32D2, -1},
        {"ip_address", 1454, 4, 1460, 0x32D5, -1},
        {"network_mask", 1458, 4, 1464, 0x32D7, -1},
        {"gateway", 1462, 4, 1468, 0x32D9, -1},
        {"read_community", 1466, 10, 1472, 0x32DB, 2},
        {"write_community", 1476, 10, 1482, 0x32E0, 3},
        {"trap_server_ip_1_3", 1486, 12, 1492, 0x32E5, -1},
        {"monitoring_flags", 1498, 2, 1504, 0x32EB, -1},
        {"bms_type", 1500, 2, 1506, 0x32EC, -1},
        {"bms_count", 1502, 2, 1508, 0x32ED, -1},
        {"equalize_time", 1504, 2, 1510, 0x32EE, -1},
        {"boost_charge_time", 1506, 2, 1512, 0x32EF, -1},
        {"standard_test_periodic", 1508, 2, 1514, 0x32F0, -1},
        {"standard_test_period", 1510, 2, 1516, 0x32F1, -1},
        {"standard_test_first_start", 1512, 4, 1518, 0x32F2, -1},
        {"standard_test_fixed_current", 1516, 2, 1522, 0x32F4, -1},
        {"standard_test_discharge_current", 1518, 2, 1524, 0x32F5, -1},
        {"standard_test_min_current", 1520, 2, 1526, 0x32F6, -1},
        {"short_test_end_voltage", 1522, 2, 1528, 0x32F7, -1},
        {"short_test_duration", 1524, 2, 1530, 0x32F8, -1},
        {"short_test_period", 1526, 2, 1532, 0x32F9, -1},
        {"short_test_periodic", 1528, 2, 1534, 0x32FA, -1},
        {"short_test_first_start", 1530, 4, 1536, 0x32FB, -1},
        {"contactor_disconnect_time", 1534, 8, 1540, 0x32FD, -1},
        {"contactor_disconnect_capacity", 1542, 8, 1548, 0x3301, -1},
        {"contactor_control_mode", 1550, 2, 1556, 0x3305, -1},
        {"snmp_version", 1552, 2, 1558, 0x3306, -1},
        {"snmp_admin_name", 1554, 10, 1560, 0x3307, -1},
        {"snmp_admin_auth_password", 1564, 10, 1570, 0x330C, 4},
        {"snmp_admin_priv_password", 1574, 10, 1580, 0x3311, 5},
        {"snmp_engineer_name", 1584, 10, 1590, 0x3316, -1},
        {"snmp_engineer_auth_password", 1594, 10, 1600, 0x331B, 6},
        {"snmp_engineer_priv_password", 1604, 10, 1610, 0x3320, 7},
        {"snmp_operator_name", 1614, 10, 1620, 0x3325, -1},
        {"snmp_operator_auth_password", 1624, 10, 1630, 0x332A, 8},
        {"snmp_operator_priv_password", 1634, 10, 1640, 0x332F, 9},
        {"snmp_auth_algorithm", 1644, 2, 1650, 0x3334, -1},
        {"snmp_priv_algorithm", 1646, 2, 1652, 0x3335, -1},
        {"trap_server_ip_4", 1648, 4, 1660, 0x3336, -1},
        {"thermocompensation_use_t2", 1652, 2, 1664, 0x3338, -1},
        {"event_masks_6_7", 1654, 112, 1666, 0x3339, -1},
};

} // namespace

// The tests tie the field table to the rows above and to the offset rules of Settings_Layout:
// record offsets, file-image offsets, write registers counted from 0x3000 and read registers
// counted from 0x5000.
class Test_Settings_Field_Table : public QObject
{
    Q_OBJECT
private slots:
    void every_field_matches_the_register_map();
    void fields_tile_the_record_and_the_read_image();
    void offset_rules();
    void worked_examples();
    void secret_fields_and_their_registers();
    void lookup_by_name_and_offset();
    void alarm_mask_columns();
    void typed_and_scaled_access();
};

// Each field is compared with the row of the same index, so a field added, dropped or moved
// anywhere in the table fails here.
void Test_Settings_Field_Table::every_field_matches_the_register_map()
{
    const auto &fields = Settings_Field_Table::fields();
    const int expected_count = int(sizeof expected_fields / sizeof expected_fields[0]);
    QCOMPARE(fields.size(), expected_count);
    for (int i = 0; i < expected_count; ++i) {
        const Expected_Field &e = expected_fields[i];
        const Settings_Field &f = fields.at(i);
        QCOMPARE(QString(f.name), QString(e.name));
        QCOMPARE(f.offset, e.offset);
        QCOMPARE(f.size(), e.size);
        QCOMPARE(f.image_offset(), e.image_offset);
        QCOMPARE(f.write_register(), e.write_register);
        QCOMPARE(f.write_flag, e.write_flag);
        // The read register follows from the image offset, not the record offset: serial_number at
        // image 10 reads from 0x5000 + (10 − 4) / 2 = 0x5003, while it is written at 0x3000.
        QCOMPARE(f.read_register(), e.write_register < 0 ? -1 : 0x5000 + (e.image_offset - 4) / 2);
    }
}

void Test_Settings_Field_Table::fields_tile_the_record_and_the_read_image()
{
    int next = 0;
    for (const Settings_Field &f : Settings_Field_Table::fields()) {
        // Each field must begin where the previous one ended, so the fields cover record offsets 0
        // up to settings_size with no gap and no overlap.
        QCOMPARE(f.offset, next);
        QVERIFY(f.size() > 0);
        // every field but the header starts on a register boundary
        QVERIFY(f.offset % 2 == 0);
        next += f.size();
    }
    // The last field, event_masks_6_7, starts at 1654 and has 112 bytes, so the record ends at
    // 1766.
    QCOMPARE(next, Settings_Layout::settings_size);

    // the values of the read image: contiguous from image offset 4 to the end
    int at = 4;
    // Each value is a pair of image offset and byte size; the pairs must run back to back from
    // image offset 4.
    for (const auto &v : Settings_Read_Image::values()) {
        QCOMPARE(v.first, at);
        at += v.second;
    }
    QCOMPARE(at, Settings_Layout::file_image_size);
    // 1778 image bytes less the first 4, which no register holds, give 1774 bytes or 887 read
    // registers; 1766 record bytes less the 4-byte header give 881 write registers.
    QCOMPARE(at - 4, Settings_Layout::read_register_count * 2);
    QCOMPARE(Settings_Layout::settings_size - 4, Settings_Layout::write_register_count * 2);

    // the read-only values fill exactly the gaps the record leaves in the image
    QVector<int> read_only;
    for (const Settings_Read_Only_Value &v : Settings_Field_Table::read_only_values())
        read_only << v.image_offset << v.size() << v.read_register();
    // Triples of image offset, size and read register: image 4..9 (registers 0x5000..0x5002) and
    // image 1654..1659 (0x5339..0x533B) are the 12 bytes by which the image outgrows the record.
    QCOMPARE(read_only, (QVector<int>{4, 2, 0x5000, 6, 4, 0x5001, 1654, 4, 0x5339, 1658, 2, 0x533B}));
}

void Test_Settings_Field_Table::offset_rules()
{
    // d is a record offset, image its file-image offset, write and read the registers that hold
    // it, with -1 for none.
    struct Case { int d; int image; int write; int read; };
    // Record offsets below 4 keep their place and have no register; from 4 the image offset is d +
    // 6, from 1648 it is d + 12. Odd offsets share the register of the byte before: 1647 gives
    // 0x3000 + (1647 − 4) / 2 = 0x3335, like 1646.
    const Case cases[] = {
        {0, 0, -1, -1},
        {3, 3, -1, -1},
        {4, 10, 0x3000, 0x5003},
        {1646, 1652, 0x3335, 0x5338},
        {1647, 1653, 0x3335, 0x5338},
        {1648, 1660, 0x3336, 0x533C},
        {1764, 1776, 0x3370, 0x5376},
        {1765, 1777, 0x3370, 0x5376},
    };
    for (const Case &c : cases) {
        QCOMPARE(Settings_Layout::image_offset(c.d), c.image);
        QCOMPARE(Settings_Layout::write_register(c.d), c.write);
        QCOMPARE(Settings_Layout::read_register(c.image), c.read);
    }
    // every image offset maps back to its record offset, the read-only values to none
    for (int i = 0; i < Settings_Layout::file_image_size; ++i) {
        const int d = Settings_Layout::settings_offset(i);
        const bool read_only = (i >= 4 && i < 10) || (i >= 1654 && i < 1660);
        if (read_only)
            QCOMPARE(d, -1);
        else
            QCOMPARE(Settings_Layout::image_offset(d), i);
    }
    // the six registers only the read image has
    QCOMPARE(Settings_Layout::read_register(1654), 0x5339);
    // (1658 − 4) / 2 = 827 = 0x33B, the last of the six registers that have no place in the
    // record.
    QCOMPARE(Settings_Layout::read_register(1658), 0x533B);
}

void Test_Settings_Field_Table::worked_examples()
{
    // trap_server_ip_4 is the first field after the second read-only gap, so its image offset is
    // 1648 + 12.
    const Settings_Field &trap4 = Settings_Field_Table::field("trap_server_ip_4");
    QCOMPARE(trap4.offset, 1648);
    QCOMPARE(trap4.image_offset(), 1660);
    QCOMPARE(trap4.write_register(), 0x3336);
    const Settings_Field &traps = Settings_Field_Table::field("trap_server_ip_1_3");
    QCOMPARE(traps.offset, 1486);
    // The other three trap server addresses share 12 bytes, from 1486 to 1497.
    QCOMPARE(traps.offset + traps.size() - 1, 1497);

    const Settings_Field &start = Settings_Field_Table::field("standard_test_first_start");
    QCOMPARE(start.offset, 1512);
    QCOMPARE(start.write_register(), 0x32F2);
    // A 4-byte field spans two registers, 0x32F2 and 0x32F3.
    QCOMPARE(start.register_count(), 2);

    const Settings_Field &last = Settings_Field_Table::fields().last();
    // The last field has 112 bytes, or 56 registers: 0x3339 + 55 = 0x3370 and 0x533F + 55 =
    // 0x5376, the last register of each image.
    QCOMPARE(last.write_register() + last.register_count() - 1, 0x3370);
    QCOMPARE(last.read_register() + last.register_count() - 1, 0x5376);

    const Settings_Field &header = Settings_Field_Table::field("header");
    // The header lies below offset 4 and so belongs to neither register image.
    QVERIFY(!header.in_register_images());
    QCOMPARE(header.register_count(), 0);
}

void Test_Settings_Field_Table::secret_fields_and_their_registers()
{
    // first is the field's first write register and count the number it spans, half its byte size.
    struct Secret { const char *name; int offset; int first; int count; };
    const Secret secrets[] = {
        {"menu_password", 8, 0x3002, 2},
        {"monitoring_password", 1338, 0x329B, 3},
        {"read_community", 1466, 0x32DB, 5},
        {"write_community", 1476, 0x32E0, 5},
        {"snmp_admin_auth_password", 1564, 0x330C, 5},
        {"snmp_admin_priv_password", 1574, 0x3311, 5},
        {"snmp_engineer_auth_password", 1594, 0x331B, 5},
        {"snmp_engineer_priv_password", 1604, 0x3320, 5},
        {"snmp_operator_auth_password", 1624, 0x332A, 5},
        {"snmp_operator_priv_password", 1634, 0x332F, 5},
    };
    const auto &table = Settings_Field_Table::secret_fields();
    // There is one secret field per flag, and the flags are numbered in record order as listed
    // above.
    QCOMPARE(table.size(), int(Settings_Write_Flags::Count));
    int total = 0;
    for (int flag = 0; flag < Settings_Write_Flags::Count; ++flag) {
        const Settings_Field &f = Settings_Write_Flags::field(flag);
        QCOMPARE(QString(f.name), QString(secrets[flag].name));
        QCOMPARE(f.offset, secrets[flag].offset);
        QCOMPARE(f.write_register(), secrets[flag].first);
        QCOMPARE(f.register_count(), secrets[flag].count);
        total += f.register_count();
    }
    // 2 + 3 + 8 x 5 registers
    QCOMPARE(total, 45);

    // A default-built flag set has no flag raised, so it skips every register of every secret
    // field.
    Settings_Write_Flags flags;
    QVERIFY(!flags.any());
    int skipped = 0;
    // Counts the write registers from 0x3000 to 0x3370 that are left out; with no flag raised
    // these must be exactly the 45 secret registers.
    for (int reg = 0x3000; reg <= 0x3370; ++reg)
        skipped += flags.writes_register(reg) ? 0 : 1;
    QCOMPARE(skipped, 45);
    // flag_of_register maps any register inside a secret field to that field's flag: 0x3003 is the
    // second of menu_password's two, 0x329D the third of monitoring_password's three, while their
    // neighbours 0x3001 and 0x329E belong to plain fields.
    QCOMPARE(Settings_Write_Flags::flag_of_register(0x3001), -1);
    QCOMPARE(Settings_Write_Flags::flag_of_register(0x3003), int(Settings_Write_Flags::Menu_Password));
    QCOMPARE(Settings_Write_Flags::flag_of_register(0x329D), int(Settings_Write_Flags::Monitoring_Password));
    QCOMPARE(Settings_Write_Flags::flag_of_register(0x329E), -1);
    // the user names between the passwords are always written
    QCOMPARE(Settings_Write_Flags::flag_of_register(0x3316), -1);
    // 0x332F + 4 = 0x3333 is the last register of snmp_operator_priv_password; 0x3334 is
    // snmp_auth_algorithm.
    QCOMPARE(Settings_Write_Flags::flag_of_register(0x3333), int(Settings_Write_Flags::Operator_Priv_Password));
    QCOMPARE(Settings_Write_Flags::flag_of_register(0x3334), -1);

    // Raising one flag turns on only the registers of its own field.
    flags.set(Settings_Write_Flags::Monitoring_Password);
    QVERIFY(flags.any());
    QVERIFY(flags.writes_register(0x329B));
    QVERIFY(!flags.writes_register(0x3002));
    flags.clear_all();
    QVERIFY(!flags.writes_register(0x329B));
}

void Test_Settings_Field_Table::lookup_by_name_and_offset()
{
    // at_offset needs the exact first byte of a field, while containing accepts any byte inside
    // one.
    QCOMPARE(QString(Settings_Field_Table::at_offset(942)->name), QString("float_voltage"));
    QCOMPARE(QString(Settings_Field_Table::containing(943)->name), QString("float_voltage"));
    // 943 is the second byte of float_voltage, so at_offset gives null.
    QVERIFY(!Settings_Field_Table::at_offset(943));
    QCOMPARE(QString(Settings_Field_Table::containing(1497)->name), QString("trap_server_ip_1_3"));
    // 1766 is one past the last byte of the record.
    QVERIFY(!Settings_Field_Table::containing(1766));
    QVERIFY(!Settings_Field_Table::find("no_such_field"));
    // find takes either a C string or a QString, and gives null for an unknown name.
    QCOMPARE(Settings_Field_Table::find(QStringLiteral("dry_contact_normal_states"))->offset, 1176);
}

void Test_Settings_Field_Table::alarm_mask_columns()
{
    // Eight columns of 56 bytes each: six packed from 28 (28 + 56k) inside event_masks_0_5 (6 × 56
    // = 336), and two from 1654 inside event_masks_6_7 (2 × 56 = 112).
    const int offsets[] = {28, 84, 140, 196, 252, 308, 1654, 1710};
    for (int column = 0; column < 8; ++column) {
        QCOMPARE(Settings_Layout::alarm_mask_offset(column), offsets[column]);
        // offset + 55 is the last byte of the column, so the check shows the whole column lies in
        // an alarm field.
        const Settings_Field *f = Settings_Field_Table::containing(offsets[column] + 55);
        QCOMPARE(f->type, Settings_Field_Type::Alarm_Bit_Set);
    }
    // A column splits into these word sizes, and 4 + 8 + 4 + 4 + 8 + 8 + 8 + 4 + 4 + 4 = 56.
    QCOMPARE(Settings_Field_Types::word_sizes(Settings_Field_Type::Alarm_Bit_Set, 1),
             (QVector<int>{4, 8, 4, 4, 8, 8, 8, 4, 4, 4}));

    Device_Settings settings;
    // Column 7 takes bytes 1710..1765, the last 56 bytes of the record.
    const QByteArray column7(56, '\x5A');
    settings.set_alarm_mask(7, column7);
    QCOMPARE(settings.bytes_at(1710, 56), column7);
    // Byte 1709, the last byte of column 6, stays zero, so the write does not reach the column
    // before.
    QCOMPARE(settings.uint8_at(1709), quint8(0));
    QCOMPARE(settings.alarm_mask(7), column7);
}

void Test_Settings_Field_Table::typed_and_scaled_access()
{
    Device_Settings settings;
    const Settings_Field &t_min = Settings_Field_Table::field("temperature_min");
    QCOMPARE(t_min.scale, 10);
    QVERIFY(t_min.is_signed());
    settings.set_scaled_value(t_min, -12.25); // -122.5: halves away from zero
    QCOMPARE(settings.value(t_min), qint64(-123));
    // −123 is stored as its 16-bit two's complement: 65536 − 123 = 65413 = 0xFF85.
    QCOMPARE(settings.uint16_at(1168), quint16(0xFF85));
    // Reading back divides by the scale: −123 / 10 = −12.3, not the −12.25 that was set.
    QCOMPARE(settings.scaled_value(t_min), -12.3);

    const Settings_Field &min_current = Settings_Field_Table::field("standard_test_min_current");
    settings.set_scaled_value(min_current, 0.125);
    // 13 is 0.125 × 100 = 12.5 rounded away from zero.
    QCOMPARE(settings.value(min_current), qint64(13));

    QCOMPARE(Settings_Field_Table::field("float_voltage").scale, 100);
    QCOMPARE(Settings_Field_Table::field("thermocompensation_coefficient").scale, 10);
    QCOMPARE(Settings_Field_Table::field("serial_number").scale, 1);

    // The last argument picks a 2-byte element: element 3 of the field at 980 sits at 980 + 3 × 2
    // = 986.
    settings.set_value("contactor_disconnect_voltage", 4300, 3);
    QCOMPARE(settings.uint16_at(986), quint16(4300));
    // serial_number reads back as 0xFFFFFFFF rather than −1, so this 4-byte field is taken as
    // unsigned.
    settings.set_value("serial_number", 0xFFFFFFFFll);
    QCOMPARE(settings.value("serial_number"), qint64(0xFFFFFFFFll));
    QCOMPARE(settings.bytes_at(4, 4), QByteArray("\xFF\xFF\xFF\xFF", 4));

    // Shorter input is padded with zero bytes to the field's 10 bytes, and longer input is cut to
    // 10.
    settings.set_field_bytes("description", "ab");
    QCOMPARE(settings.field_bytes("description"), QByteArray("ab\0\0\0\0\0\0\0\0", 10));
    settings.set_field_bytes("description", QByteArray(12, 'x'));
    QCOMPARE(settings.field_bytes("description"), QByteArray(10, 'x'));
    // signal_relay_count at 26 directly follows description and stays zero, so the 12 bytes did
    // not run past the field.
    QCOMPARE(settings.uint16_at(26), quint16(0));
}

QTEST_GUILESS_MAIN(Test_Settings_Field_Table)
#include "test_settings_field_table.moc"
