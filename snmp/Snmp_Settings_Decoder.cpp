/*
 * Decodes the lines of SNMP walks of the controller's settings into a settings file image.
 * snmp_settings_objects() lists the groups and single objects to walk and the output form of each.
 * decode() checks the protocol version, then for every line present finds a rule by the line's
 * base name, stores the value into the image field that rule names in the way its kind prescribes,
 * and records which names were read. Alarm masks are decoded afterwards by their own decoder, and
 * summer time is cleared on every decode that passes the version check. read_image() starts from a
 * default image, decode_outputs() merges into the one given.
 */
#include "snmp/Snmp_Settings_Decoder.h"

#include "link/Settings_Field_Table.h"
#include "link/Settings_File_Image.h"
#include "snmp/Snmp_Alarm_Mask_Decoder.h"
#include "snmp/Snmp_Output.h"

#include <QDateTime>
#include <QHash>

namespace {

// Kind picks how apply() reads a line and where it writes it; each rule names one image field by
// its table name, except Secret, which writes nothing.
enum class Kind {
    Number,         // a 16- or 32-bit number into its field (element)
    Description,    // octets 0..9 of the plant description
    Buzzer,         // 1 when not 0
    Flag,           // one bit of a flag word
    Delay,          // bits 2..11 of the rectifier flags: the delayed-start time
    Rectifier_Type, // list position 0..15 of the rectifier type, stored as its device code
    Address,        // a text of decimal parts into the field's bytes
    Name,           // a user name: at most 10 bytes of text, the rest 0
    Start_Time,     // 14 digits DDMMYYYYhhmmss of a UTC moment, stored as seconds since 1970
    Secret          // never stored: only whether it is there
};

// One decoding rule; only the members its kind reads matter, the rest keep their defaults.
struct Rule
{
    Kind kind;
    const char *field = nullptr;
    int element = 0; // element of a number field; byte offset of an address in its field
    int bit = 0;     // bit of a flag
    // Separator and part count are read only by Address: a dotted quad by default, six
    // colon-separated parts for the MAC address.
    char separator = '.';
    int parts = 4;
};

// Helper constructors keep the rule table short; each fills only what its kind reads and leaves
// the other members at their defaults.
Rule number(const char *field, int element = 0)
{
    return {Kind::Number, field, element};
}
Rule flag(const char *field, int bit)
{
    return {Kind::Flag, field, 0, bit};
}
// at is stored in element and is the byte offset inside the field where the parsed address lands;
// trap servers 1 to 3 share one field at offsets 0, 4 and 8.
Rule address(const char *field, int at = 0, char separator = '.', int parts = 4)
{
    return {Kind::Address, field, at, 0, separator, parts};
}
Rule of(Kind kind, const char *field = nullptr)
{
    return {kind, field};
}

const QHash<QString, Rule> &rules()
{
    // Keyed by the bare object name that decode() compares with each line's base; a line whose
    // name has no entry here changes nothing in the image.
    static const QHash<QString, Rule> table = {
        {"psSerial", number("serial_number")},
        {"psDescription", of(Kind::Description, "description")},
        {"psTimeZone", number("time_zone_code")},
        {"psMenuPassword", of(Kind::Secret)},
        {"psBuzzerEnable", of(Kind::Buzzer, "buzzer_enable")},
        {"stSignalRelayAmount", number("signal_relay_count")},
        {"stLoadFusesNumber", number("load_device_count")},
        {"stBatteryGroupsNumber", number("battery_group_count")},
        {"st2VElementsPerGroup", number("elements_per_group")},
        {"stBatteryShuntVal", number("battery_shunt")},
        {"stGroupCapacity", number("group_capacity")},
        {"stChargeCurrentLimit", number("charge_current_limit")},
        {"stFloatVoltage", number("float_voltage")},
        {"stBoostVoltage", number("boost_voltage")},
        {"stEqualizeVoltage", number("equalize_voltage")},
        {"stEndTestVoltage", number("end_test_voltage")},
        {"stCriticalLowVoltage", number("critical_low_voltage")},
        {"stTermocompensationCoefficient", number("thermocompensation_coefficient")},
        {"st2VElementsPerBlock", number("elements_per_block")},
        {"stGroup1SKEBPointer", number("cell_monitor_group_words", 0)},
        {"stGroup2SKEBPointer", number("cell_monitor_group_words", 1)},
        {"stGroup3SKEBPointer", number("cell_monitor_group_words", 2)},
        {"stGroup4SKEBPointer", number("cell_monitor_group_words", 3)},
        {"stMaxBlockVoltageAboveAvg", number("max_block_voltage_above_avg")},
        {"stMaxBlockVoltageBelowAvg", number("max_block_voltage_below_avg")},
        {"stIndBatShuntEnable", flag("battery_flags", 0)},
        {"stBoostEnable", flag("battery_flags", 1)},
        {"stTermocompensationEnable", flag("battery_flags", 2)},
        {"stBatteryFuseBySW", flag("battery_flags", 3)},
        {"stBlockElementControl", flag("battery_flags", 4)},
        {"stLVDsNumber", number("contactor_count")},
        {"stBLVDDisconnectedVoltage", number("contactor_disconnect_voltage", 0)},
        {"stLLVD1DisconnectedVoltage", number("contactor_disconnect_voltage", 1)},
        {"stLLVD2DisconnectedVoltage", number("contactor_disconnect_voltage", 2)},
        {"stLLVD3DisconnectedVoltage", number("contactor_disconnect_voltage", 3)},
        {"stDZUNumber", number("rectifier_count")},
        {"stDZUType", of(Kind::Rectifier_Type, "rectifier_type_code")},
        {"stDZUEnergyEfEnable", flag("rectifier_flags", 0)},
        {"stDZUDelayedStartEnable", flag("rectifier_flags", 1)},
        {"stDZUDelayValue", of(Kind::Delay, "rectifier_flags")},
        {"stLineAmount", number("mains_phase_code")},
        {"stLowMainsVoltageTherehold", number("mains_voltage_min")},
        {"stHightMainsVoltageTherehold", number("mains_voltage_max")},
        {"stLineControlEnable", flag("mains_flags", 0)},
        {"stLightProtectionMode", flag("mains_flags", 1)},
        {"stLightProtectionEnable", flag("mains_flags", 2)},
        {"stNumberTemperatureSensors", number("temperature_sensor_count")},
        {"stLowTemperatureTherehold", number("temperature_min")},
        {"stHightTemperatureTherehold", number("temperature_max")},
        {"stTemperatureGisteresis", number("temperature_hysteresis")},
        {"stDryContactsNumber", number("dry_contact_count")},
        {"stDryContactsMode", number("dry_contact_normal_states")},
        {"stRS485Address", number("rs485_address")},
        {"stMACAddress", address("mac_address", 0, ':', 6)},
        {"stIPaddress", address("ip_address")},
        {"stNetworkMask", address("network_mask")},
        {"stNetworkGateway", address("gateway")},
        {"stSNMPTrap1ServerIP", address("trap_server_ip_1_3", 0)},
        {"stSNMPTrap2ServerIP", address("trap_server_ip_1_3", 4)},
        {"stSNMPTrap3ServerIP", address("trap_server_ip_1_3", 8)},
        {"stSNMPTrap4ServerIP", address("trap_server_ip_4", 0)},
        {"stSNMPTrap1Enable", flag("monitoring_flags", 7)},
        {"stSNMPTrap2Enable", flag("monitoring_flags", 8)},
        {"stSNMPTrap3Enable", flag("monitoring_flags", 9)},
        {"stSNMPTrap4Enable", flag("monitoring_flags", 10)},
        {"stEnableWEB", flag("monitoring_flags", 11)},
        {"stEnableModbus", flag("monitoring_flags", 12)},
        {"stEnableRemouteUpdateFirmware", flag("monitoring_flags", 13)},
        {"stBMSType", number("bms_type")},
        {"stBMSAmount", number("bms_count")},
        {"stEqualizeTime", number("equalize_time")},
        {"stFastChTime", number("boost_charge_time")},
        {"stPeriodTestEnable", number("standard_test_periodic")},
        {"stTestPeriod", number("standard_test_period")},
        {"stTestStartTime", of(Kind::Start_Time, "standard_test_first_start")},
        {"stFixedLoadCurEnable", number("standard_test_fixed_current")},
        {"stFixedLoadCur", number("standard_test_discharge_current")},
        {"stDischCur", number("standard_test_min_current")},
        {"stShortTestVoltage", number("short_test_end_voltage")},
        {"stShortTestTimer", number("short_test_duration")},
        {"stShortTestPeriod", number("short_test_period")},
        {"stShortTestEnable", number("short_test_periodic")},
        {"stShortTestStartTime", of(Kind::Start_Time, "short_test_first_start")},
        {"stBLVDDisconnectedTime", number("contactor_disconnect_time", 0)},
        {"stLLVD1DisconnectedTime", number("contactor_disconnect_time", 1)},
        {"stLLVD2DisconnectedTime", number("contactor_disconnect_time", 2)},
        {"stLLVD3DisconnectedTime", number("contactor_disconnect_time", 3)},
        {"stBLVDDisconnectedCapacity", number("contactor_disconnect_capacity", 0)},
        {"stLLVD1DisconnectedCapacity", number("contactor_disconnect_capacity", 1)},
        {"stLLVD2DisconnectedCapacity", number("contactor_disconnect_capacity", 2)},
        {"stLLVD3DisconnectedCapacity", number("contactor_disconnect_capacity", 3)},
        {"stContactorControl", number("contactor_control_mode")},
        {"stSNMPVersion", number("snmp_version")},
        {"stSNMPAdministratorName", of(Kind::Name, "snmp_admin_name")},
        {"stSNMPEngineerName", of(Kind::Name, "snmp_engineer_name")},
        {"stSNMPOperatorName", of(Kind::Name, "snmp_operator_name")},
        {"stSNMPSAuthAlgo", number("snmp_auth_algorithm")},
        {"stSNMPSPrivAlgo", number("snmp_priv_algorithm")},
        {"stTermocompT2", number("thermocompensation_use_t2")},
        {"stMonitoringPassword", of(Kind::Secret)},
        {"stSNMPAdministratorAuthPassword", of(Kind::Secret)},
        {"stSNMPAdministratorPrivPassword", of(Kind::Secret)},
        {"stSNMPEngineerAuthPassword", of(Kind::Secret)},
        {"stSNMPEngineerPrivPassword", of(Kind::Secret)},
        {"stSNMPOperatorAuthPassword", of(Kind::Secret)},
        {"stSNMPOperatorPrivPassword", of(Kind::Secret)},
        {"stSNMPReadComunity", of(Kind::Secret)},
        {"stSNMPWriteComunity", of(Kind::Secret)},
    };
    return table;
}

// Rectifier type list positions 0 to 15 map to device codes 0x8000 to 0x800F; position 3, for
// example, is stored as 0x8003.
constexpr int rectifier_type_count = 16;
constexpr quint16 first_rectifier_type_code = 0x8000;
// The delay occupies ten bits starting at bit 2 of the rectifier flags: mask 0x3FF shifted left by
// 2 is 0x0FFC.
constexpr int delay_shift = 2;
constexpr quint16 delay_bits = 0x3FF;

// Replaces only the masked bits of a 16-bit field word and keeps the rest: word 0x0007, mask
// 0x0002, bits 0 gives 0x0005.
void set_bits(Settings_File_Image &image, const char *field, quint16 mask, quint16 bits)
{
    const quint16 word = quint16(image.value(field));
    image.set_value(field, (word & ~mask) | (bits & mask));
}

// "a.b.c.d" (or "a:b:c:d:e:f") of decimal parts 0..255; empty when the text is not one
QByteArray address_bytes(const QString &text, char separator, int parts)
{
    const QStringList pieces = text.split(QLatin1Char(separator));
    if (pieces.size() != parts)
        return QByteArray();
    QByteArray bytes;
    for (const QString &piece : pieces) {
        bool ok = false;
        // Base 10 only, so a hex MAC part such as "1a" fails; a MAC address is read only from
        // decimal parts.
        const int value = piece.toInt(&ok, 10);
        if (!ok || value < 0 || value > 255)
            return QByteArray();
        bytes.append(char(value));
    }
    return bytes;
}

// false: the value is not one the object can hold, and counts as not read
bool apply(const Rule &rule, const Snmp_Line &line, Settings_File_Image &image)
{
    // The image field is named by the rule; a case that cannot read its value either writes a
    // fallback or leaves the field as it was, and only an unreadable IP address reports false.
    switch (rule.kind) {
    case Kind::Number: {
        const Settings_Field &field = Settings_Field_Table::field(rule.field);
        bool ok = false;
        // The field's element size picks the width: 4-byte fields read a 32-bit word, others a
        // 16-bit one; an unreadable value is stored as 0, yet the object still counts as read.
        const qint64 value =
            field.element_size() == 4 ? qint64(line.word32(&ok)) : qint64(line.word16(&ok));
        image.set_value(field, ok ? value : 0, rule.element);
        break;
    }
    case Kind::Description:
        // Only the first ten octets are stored.
        image.set_field_bytes(rule.field, line.octets().left(10));
        break;
    case Kind::Buzzer:
        // Any non-zero value is stored as 1.
        image.set_value(rule.field, line.word16() != 0 ? 1 : 0);
        break;
    case Kind::Flag:
        // Sets or clears the single bit rule.bit: stBoostEnable with a value of 5 sets bit 1 of
        // battery_flags and leaves its other bits.
        set_bits(image, rule.field, quint16(1u << rule.bit),
                 line.word16() != 0 ? quint16(1u << rule.bit) : 0);
        break;
    case Kind::Delay:
        // The value is cut to its low ten bits before shifting: 5 becomes 0x0014 within mask
        // 0x0FFC, with the other flag bits kept.
        set_bits(image, rule.field, quint16(delay_bits << delay_shift),
                 quint16((line.word16() & delay_bits) << delay_shift));
        break;
    case Kind::Rectifier_Type: {
        bool ok = false;
        const quint16 index = line.word16(&ok);
        // An index of 16 or more, or an unreadable one, leaves the stored code unchanged while the
        // object still counts as read.
        if (ok && index < rectifier_type_count)
            image.set_value(rule.field, first_rectifier_type_code + index);
        break;
    }
    case Kind::Address: {
        const QByteArray octets = line.octets();
        // The text ends at the first NUL byte, if any, before it is parsed.
        const int end = octets.indexOf('\0');
        const QByteArray bytes = address_bytes(
            QString::fromLatin1(end < 0 ? octets : octets.left(end)), rule.separator, rule.parts);
        // an IP address that is no dotted quad is not read: never shown as 0.0.0.0 that a
        // later write would send back; a MAC address of other parts keeps its editor
        if (bytes.isEmpty())
            return rule.separator != '.';
        // The parsed bytes overwrite the field at the rule's offset; trap server 2 replaces bytes
        // 4 to 7 of the shared field and leaves the others.
        QByteArray field = image.field_bytes(rule.field);
        field.replace(rule.element, bytes.size(), bytes);
        image.set_field_bytes(rule.field, field);
        break;
    }
    case Kind::Name: {
        const QByteArray octets = line.octets();
        const int end = octets.indexOf('\0');
        // A user name ends at its first NUL and is cut to ten bytes.
        image.set_field_bytes(rule.field, (end < 0 ? octets : octets.left(end)).left(10));
        break;
    }
    case Kind::Start_Time: {
        QDateTime moment;
        // When the controller text does not give a moment, the field keeps its value, yet the
        // object is still counted as read.
        if (Snmp_Output::controller_moment(line.octets(), &moment))
            image.set_value(rule.field, moment.toSecsSinceEpoch());
        break;
    }
    // Nothing is written, but returning true still records the secret's name in present.
    case Kind::Secret:
        break;
    }
    return true;
}

} // namespace

const QVector<Snmp_Walk> &Snmp_Settings_Decoder::snmp_settings_objects()
{
    // Built once: groups are walked as whole subtrees by their name, single objects by their full
    // name with ".0".
    static const QVector<Snmp_Walk> walks = [] {
        const QStringList objects{"psCommon",
                                  "psCommonSetting",
                                  "psAlarmsMasks",
                                  "psBatterySettings",
                                  "psBatteryShortTestSettings",
                                  "psContactorSettings",
                                  "psMainsSettings",
                                  "psTemperatureSettings",
                                  "psConfiguration",
                                  "stIPaddress.0",
                                  "stNetworkMask.0",
                                  "stNetworkGateway.0",
                                  "stMACAddress.0",
                                  "stMonitoringPassword.0",
                                  "stEnableWEB.0",
                                  "stEnableRemouteUpdateFirmware.0",
                                  "stEnableModbus.0",
                                  "stRS485Address.0",
                                  "stSNMPVersion.0",
                                  "stSNMPAdministratorName.0",
                                  "stSNMPAdministratorAuthPassword.0",
                                  "stSNMPAdministratorPrivPassword.0",
                                  "stSNMPEngineerName.0",
                                  "stSNMPEngineerAuthPassword.0",
                                  "stSNMPEngineerPrivPassword.0",
                                  "stSNMPOperatorName.0",
                                  "stSNMPOperatorAuthPassword.0",
                                  "stSNMPOperatorPrivPassword.0",
                                  "stSNMPSAuthAlgo.0",
                                  "stSNMPSPrivAlgo.0",
                                  "stSNMPReadComunity.0",
                                  "stSNMPWriteComunity.0",
                                  "stSNMPTrap1ServerIP.0",
                                  "stSNMPTrap2ServerIP.0",
                                  "stSNMPTrap3ServerIP.0",
                                  "stSNMPTrap4ServerIP.0",
                                  "stSNMPTrap1Enable.0",
                                  "stSNMPTrap2Enable.0",
                                  "stSNMPTrap3Enable.0",
                                  "stSNMPTrap4Enable.0",
                                  "psDZUSettings",
                                  "psDryContactsSettings"};
        // the network addresses print as their own text, without "-O x"
        const QStringList plain{"stIPaddress.0", "stNetworkMask.0", "stNetworkGateway.0",
                                "stMACAddress.0"};
        QVector<Snmp_Walk> w;
        // Only the four network addresses use the plain form; every other object uses the hex
        // form.
        for (const QString &object : objects)
            w.append({object, plain.contains(object) ? Snmp_Command_Line::Walk_Form::Plain
                                                     : Snmp_Command_Line::Walk_Form::Hex});
        return w;
    }();
    return walks;
}

Snmp_Settings_Result Snmp_Settings_Decoder::decode(const QVector<Snmp_Line> &lines,
                                                   Settings_File_Image &image)
{
    Snmp_Settings_Result result;
    bool version_read = false;
    for (const Snmp_Line &line : lines) {
        // Only the first psProtocolVer line sets the version; later ones are ignored.
        if (line.base == QLatin1String("psProtocolVer") && !version_read) {
            version_read = true;
            result.protocol_version = line.word16();
        }
    }
    // A version at or below last_refused_protocol stops here: outdated is set, the image is left
    // untouched and present stays empty.
    if (result.protocol_version <= last_refused_protocol) {
        result.outdated = true;
        return result;
    }

    const QHash<QString, Rule> &table = rules();
    for (const Snmp_Line &line : lines) {
        // Lines the walk reports as missing are neither stored nor counted.
        if (line.missing())
            continue;
        const auto rule = table.constFind(line.base);
        // A name with no rule still goes into present; only a rule that returns false keeps its
        // name out.
        if (rule != table.constEnd() && !apply(*rule, line, image))
            continue;
        result.present.insert(line.base);
    }
    // no summer time over SNMP
    image.set_value("summer_time", 0);
    // Masks are decoded after the rules from the same lines; a false return marks them absent
    // without undoing the settings already stored.
    result.masks_absent = !Snmp_Alarm_Mask_Decoder::decode(lines, image);
    return result;
}

Snmp_Settings_Result Snmp_Settings_Decoder::decode_outputs(const QVector<QByteArray> &outputs,
                                                           Settings_File_Image &image)
{
    // Decodes raw tool outputs into the given image, merging with whatever it already holds.
    return decode(Snmp_Output::parse_all(outputs), image);
}

Snmp_Settings_Result Snmp_Settings_Decoder::read_image(const QVector<QByteArray> &outputs,
                                                       Settings_File_Image &image)
{
    // Reset first, so fields no line sets keep a fresh image's values instead of those of an
    // earlier read.
    image = Settings_File_Image();
    return decode_outputs(outputs, image);
}
