/*
 * Decodes one poll answer, the values of many walked objects, into general information, alarm
 * texts, relay counts and register blocks. decode looks each line's object up in a fixed table.
 * take then writes the value either into a Pass, whose images are made anew for each answer, or
 * into the caller's Snmp_Live_State, whose images keep what earlier answers wrote. Every object
 * that lands sets its block's read flag. Only blocks flagged in this pass are appended to the
 * result, the live ones with their whole kept image.
 */
#include "snmp/Snmp_Poll_Decoder.h"

#include "link/Event_Mask_Table.h"
#include "parameters/General_Information_Record.h"
#include "parameters/Input_Register_Map.h"
#include "parameters/Poll_Block_Table.h"
#include "snmp/Snmp_Output.h"

#include <QHash>

#include <algorithm>

namespace {

using Map = Input_Register_Map;

// The order is used: the five temperature objects and the three block objects take their register
// offset from their distance to Temperature1 and Block_Voltage.
enum class Object {
    Serial, Software_Version, Protocol_Version, Alarm1_Event, Alarm2_Event, Relay_Events,
    Load_Voltage, Load_Current, Load_Status, Load_Fuse,
    Ammeter_Current, Ammeter_Status,
    Battery_Current, Battery_Status, Group_Voltage, Group_Current, Group_Status, Group_Fuse,
    Contactor_Coil, Contactor_Status,
    Line_Voltage, Line_Status, Light_Protection,
    Temperature1, Mean_Temperature1, Temperature1_Status, Temperature2, Temperature2_Status,
    Switch, Block_Voltage, Block_Temperature, Block_Status
};

const QHash<QString, Object> &objects()
{
    // Matched against a line's base exactly, so the instance plays no part in the lookup and other
    // objects of these subtrees are ignored.
    static const QHash<QString, Object> table = {
        {"psSerial", Object::Serial},
        {"psFWRevision", Object::Software_Version},
        {"psProtocolVer", Object::Protocol_Version},
        {"psAlarm1Event", Object::Alarm1_Event},
        {"psAlarm2Event", Object::Alarm2_Event},
        {"psRelayEventAmount", Object::Relay_Events},
        {"psLoadVoltage", Object::Load_Voltage},
        {"psLoadCurrent", Object::Load_Current},
        {"psLoadStatus", Object::Load_Status},
        {"psLoadFuseStatus", Object::Load_Fuse},
        {"psAmperemeterCurrent", Object::Ammeter_Current},
        {"psAmperemeterStatus", Object::Ammeter_Status},
        {"psBatterySummCurrent", Object::Battery_Current},
        {"psBatteryStatus", Object::Battery_Status},
        {"psGroupVoltage", Object::Group_Voltage},
        {"psGroupCurrent", Object::Group_Current},
        {"psGroupStatus", Object::Group_Status},
        {"psGroupFuseStatus", Object::Group_Fuse},
        {"psContactorCoil", Object::Contactor_Coil},
        {"psContactorStatus", Object::Contactor_Status},
        {"psLineVoltage", Object::Line_Voltage},
        {"psLineStatus", Object::Line_Status},
        {"psLightProtStatus", Object::Light_Protection},
        {"psTemperature1", Object::Temperature1},
        {"psMeanTemperature1", Object::Mean_Temperature1},
        {"psTemperature1Status", Object::Temperature1_Status},
        {"psTemperature2", Object::Temperature2},
        {"psTemperature2Status", Object::Temperature2_Status},
        {"psSwitchStatus", Object::Switch},
        {"psBlockVoltage", Object::Block_Voltage},
        {"psBlockTemperature", Object::Block_Temperature},
        {"psBlockStatus", Object::Block_Status},
    };
    return table;
}

bool in(int value, int first, int last)
{
    return value >= first && value <= last;
}

// a state code 0..last printed alone; -1 for any other text
int code_of(const Snmp_Line &line, int last)
{
    qint64 n = -1;
    // Requiring the first word to be all of the value rejects "1 (ok)": with last 2, "2" gives 2,
    // while "2 x" and "5" give -1.
    if (!line.number(&n) || line.first_word() != line.value || n < 0 || n > last)
        return -1;
    return int(n);
}

void set_bits(Snmp_Register_Image &image, int r, quint16 mask, quint16 bits)
{
    // Only the bits under mask change; the rest of the register stays as the image held it.
    image.set16(r, quint16((image.at(r) & ~mask) | (bits & mask)));
}

// the two bits of a state word that a state code stands for: bit lo for 1, bit lo + 1 for 2,
// both for 3
quint16 two_bit_code(int code, int lo)
{
    // Code 3 with lo 2 gives 0xC and code 2 with lo 0 gives 0x2; code 0 gives no bits, so the
    // caller's mask alone clears them.
    return quint16(((code & 1) ? 1u << lo : 0u) | ((code & 2) ? 1u << (lo + 1) : 0u));
}

struct Pass
{
    // The load, battery head, temperature and dry-contact blocks are rebuilt from each answer
    // alone; the battery head covers registers 0 to 2, ahead of the group registers the live state
    // keeps.
    Snmp_Register_Image load{Map::load.count};
    Snmp_Register_Image battery_head{Snmp_Live_State::battery_group_first};
    Snmp_Register_Image temperatures{Map::temperatures.count};
    Snmp_Register_Image dry_contacts{Map::dry_contacts.count};
    bool load_read = false, battery_read = false, temperatures_read = false,
         dry_contacts_read = false, ammeters_read = false, contactors_read = false,
         mains_read = false;
    std::array<bool, Snmp_Live_State::cell_groups> cells_read{};
};

void take(const Snmp_Line &line, Object object, Pass &pass, Snmp_Live_State &state,
          Snmp_Poll_Result &result)
{
    // The first instance number: 0 for a scalar's ".0", -1 with no instance; each tabled object
    // checks its own range before using it.
    const int k = line.index(0);
    switch (object) {
    case Object::Serial:
        // Read whole, and the has flag takes the range check's verdict, so "12 x" or a number past
        // 32 bits leaves has_serial_number false.
        result.serial_number = line.whole32(&result.has_serial_number);
        break;
    case Object::Software_Version:
        result.software_version = line.whole16(&result.has_software_version);
        break;
    case Object::Protocol_Version:
        result.protocol_version = line.whole16(&result.has_protocol_version);
        break;
    case Object::Alarm1_Event:
    case Object::Alarm2_Event: {
        const QByteArray code = line.value.trimmed();
        const QString text = Snmp_Poll_Decoder::event_text(code);
        // contactors in hand mode are a first-degree alarm whichever table lists them
        if (object == Object::Alarm1_Event || code == "136")
            result.alarm1_texts << text;
        else
            result.alarm2_texts << text;
        break;
    }
    case Object::Relay_Events:
        if (in(k, 1, Snmp_Poll_Result::relay_count)) {
            // The count is read whole and kept signed: 4294967295 passes the 32-bit check and is
            // stored as -1.
            result.relay_event_amounts[size_t(k - 1)] = qint32(line.whole32());
            result.has_relay_event_amounts = true;
        }
        break;
    case Object::Load_Voltage:
        pass.load.set16(0, line.word16());
        pass.load_read = true;
        break;
    case Object::Load_Current:
        pass.load.set32(1, line.word32());
        pass.load_read = true;
        break;
    case Object::Load_Status:
        pass.load.set16(3, line.whole16());
        pass.load_read = true;
        break;
    case Object::Load_Fuse:
        if (in(k, 1, 52)) {
            // Fuse k is register 3 + k: fuses 1 to 52 fill registers 4 to 55, after voltage 0,
            // current 1 and 2 and state 3.
            pass.load.set16(3 + k, line.whole16());
            pass.load_read = true;
        }
        break;
    case Object::Ammeter_Current:
        if (in(k, 1, 4)) {
            // Ammeter k takes register 2k - 2 for its current and 2k - 1 for its link state, so
            // ammeter 4 fills 6 and 7. The image is the live one, so ammeters missing from this
            // answer keep their last values.
            state.ammeters.set16(2 * k - 2, line.whole16());
            pass.ammeters_read = true;
        }
        break;
    case Object::Ammeter_Status: {
        // a link state other than 0 or 1 leaves the register as it was
        const int code = code_of(line, 1);
        if (in(k, 1, 4)) {
            if (code >= 0)
                state.ammeters.set16(2 * k - 1, quint16(code));
            pass.ammeters_read = true;
        }
        break;
    }
    case Object::Battery_Current:
        pass.battery_head.set32(0, line.word32());
        pass.battery_read = true;
        break;
    case Object::Battery_Status:
        result.battery_state = line.whole16(&result.has_battery_state);
        // The state goes both to the result and to register 2 of the battery head, after the
        // 32-bit summed current in registers 0 and 1.
        pass.battery_head.set16(2, result.battery_state);
        pass.battery_read = true;
        break;
    case Object::Group_Voltage:
    case Object::Group_Current:
    case Object::Group_Status:
    case Object::Group_Fuse: {
        if (!in(k, 1, 8))
            break;
        // group g: voltage at 4g - 1, current at 4g, state word at 4g + 2 of the block
        const int at = 4 * k - 1 - Snmp_Live_State::battery_group_first;
        if (object == Object::Group_Voltage) {
            state.battery_groups.set16(at, line.word16());
        } else if (object == Object::Group_Current) {
            state.battery_groups.set32(at + 1, line.word32());
        } else {
            // the group state takes 0..2 into bits 0 and 1, the fuse state 0..3 into bits 2 and
            // 3; any other code changes nothing. The word goes to the register with the fuse
            // state, which the agent sends after the group state.
            quint16 &word = state.group_state_words[size_t(k - 1)];
            const bool fuse = object == Object::Group_Fuse;
            const int code = code_of(line, fuse ? 3 : 2);
            const int lo = fuse ? 2 : 0;
            if (code >= 0) {
                word = quint16((word & ~(3u << lo)) | two_bit_code(code, lo));
                if (fuse)
                    state.battery_groups.set16(at + 3, word);
            }
        }
        // Set even when a state code was refused, so the battery block goes out with what the live
        // image already held.
        pass.battery_read = true;
        break;
    }
    case Object::Contactor_Coil:
        if (in(k, 1, 4)) {
            // The coil is bit 0 of contactor k - 1, and any non-zero value sets it; the state code
            // sits in bits 1 and 2, so code 2 sets bit 2 alone.
            set_bits(state.contactors, k - 1, 1, line.whole16() != 0 ? 1 : 0);
            pass.contactors_read = true;
        }
        break;
    case Object::Contactor_Status: {
        // 0..2; any other code leaves the word as it was
        const int code = code_of(line, 2);
        if (in(k, 1, 4)) {
            if (code >= 0)
                set_bits(state.contactors, k - 1, 0x6, two_bit_code(code, 1));
            pass.contactors_read = true;
        }
        break;
    }
    case Object::Line_Voltage:
    case Object::Line_Status:
        if (in(k, 1, 3)) {
            // a voltage by its first word, a state whole
            state.mains.set16(2 * k - (object == Object::Line_Voltage ? 2 : 1),
                              object == Object::Line_Voltage ? line.word16() : line.whole16());
            pass.mains_read = true;
        }
        break;
    case Object::Light_Protection:
        state.mains.set16(6, line.whole16());
        pass.mains_read = true;
        break;
    case Object::Temperature1:
    case Object::Mean_Temperature1:
    case Object::Temperature1_Status:
    case Object::Temperature2:
    case Object::Temperature2_Status:
        // the temperatures by their first word, the states whole
        pass.temperatures.set16(int(object) - int(Object::Temperature1),
                                object == Object::Temperature1_Status
                                        || object == Object::Temperature2_Status
                                    ? line.whole16()
                                    : line.word16());
        pass.temperatures_read = true;
        break;
    case Object::Switch:
        if (in(k, 1, 16)) {
            pass.dry_contacts.set16(k - 1, line.whole16());
            pass.dry_contacts_read = true;
        }
        break;
    case Object::Block_Voltage:
    case Object::Block_Temperature:
    case Object::Block_Status: {
        const int g = k;
        // The group comes from the first instance and the cell from the second; cell c owns
        // registers 3c - 3 to 3c - 1, so psBlockTemperature.2.5 lands on register 13 of group 2.
        const int c = line.index(1);
        if (!in(g, 1, Snmp_Live_State::cell_groups) || !in(c, 1, 30))
            break;
        // a negative temperature keeps its sign, as the register carries it
        state.cells[size_t(g - 1)].set16(3 * c - 3 + int(object) - int(Object::Block_Voltage),
                                         object == Object::Block_Status ? line.whole16()
                                                                        : line.word16());
        pass.cells_read[size_t(g - 1)] = true;
        break;
    }
    }
}


} // namespace

void Snmp_Poll_Result::apply_general_information(General_Information_Record &record) const
{
    // Only the fields this answer carried overwrite the record; the rest keep what they held.
    if (has_serial_number)
        record.serial_number = serial_number;
    if (has_software_version)
        record.software_version = software_version;
    if (has_protocol_version)
        record.protocol_version = protocol_version;
}

Alarm_Table_Content Snmp_Poll_Result::alarm_table(int relays) const
{
    Alarm_Table_Content c;
    c.texts[0] = alarm1_texts;
    c.texts[1] = alarm2_texts;
    // Every relay gets a count text whether or not any count came in this answer; texts 0 and 1
    // are the two alarm tables.
    for (int r = 0; r < relay_count; ++r)
        c.texts[size_t(2 + r)] = QStringList{QStringLiteral("Количество событий ")
                                             + QString::number(relay_event_amounts[size_t(r)])};
    // The alarm rows number as many as the longer table. There is one relay row only when relays
    // is 1 to relay_count, and a relays value outside 0 to relay_count is shown as -1.
    c.alarm_rows = std::max(alarm1_texts.size(), alarm2_texts.size());
    c.relay_rows = relays >= 1 && relays <= relay_count ? 1 : 0;
    c.relays_shown = relays >= 0 && relays <= relay_count ? relays : -1;
    return c;
}

const QStringList &Snmp_Poll_Decoder::snmp_parameter_groups()
{
    // Built once on first use and kept for the program's life.
    static const QStringList groups{
        "psCommon", "psAlarm1Table", "psAlarm2Table", "psSignalRelayTable", "psLoad",
        "psBatterySummCurrent", "psBatteryStatus", "psGroupTable", "psContactorTable",
        "psLineTable", "psLightProtStatus", "psTemperature", "psSwitches", "psBlockTable"};
    return groups;
}

const QStringList &Snmp_Poll_Decoder::snmp_known_event_codes()
{
    static const QStringList codes = [] {
        // The ranges expand in order, and a code's position in the list is its Event_Mask_Table
        // row: 0 is row 0, 32 to 88 are rows 1 to 57, and 96 is row 58.
        const QVector<QPair<int, int>> ranges{{0, 0},     {32, 88},   {96, 106},  {111, 114},
                                              {119, 135}, {160, 342}, {352, 356}, {384, 386},
                                              {416, 431}, {480, 481}};
        QStringList c;
        for (const auto &range : ranges)
            for (int code = range.first; code <= range.second; ++code)
                c << QString::number(code);
        return c;
    }();
    return codes;
}

QString Snmp_Poll_Decoder::event_text(const QByteArray &code)
{
    static const QHash<QString, int> positions = [] {
        QHash<QString, int> p;
        const QStringList &codes = snmp_known_event_codes();
        for (int i = 0; i < codes.size(); ++i)
            p.insert(codes[i], i);
        return p;
    }();
    const auto found = positions.constFind(QString::fromLatin1(code));
    // A listed code whose position is past the table's rows falls to the unknown text. 136 is in
    // no range, so it always reaches its own text below.
    if (found != positions.constEnd() && *found < Event_Mask_Table::row_count)
        return Event_Mask_Table::rows().at(*found).text;
    if (code == "136")
        return QStringLiteral("Контакторы в ручном режиме");
    return QStringLiteral("Неизвестное событие");
}

Snmp_Poll_Result Snmp_Poll_Decoder::decode(const QVector<Snmp_Line> &lines,
                                           Snmp_Live_State &state)
{
    Snmp_Poll_Result result;
    Pass pass;
    const QHash<QString, Object> &table = objects();
    for (const Snmp_Line &line : lines) {
        // an alarm table answered, even empty ("No Such Instance"), lists every active event
        if (line.base.startsWith(QLatin1String("psAlarm1"))
            || line.base.startsWith(QLatin1String("psAlarm2")))
            result.has_alarms = true;
        // Other missing values, and objects not in the table, add nothing.
        if (line.missing())
            continue;
        const auto found = table.constFind(line.base);
        if (found != table.constEnd())
            take(line, *found, pass, state, result);
    }

    const auto add = [&result](bool read, Live_Block key, const QByteArray &data) {
        if (read)
            result.blocks.append({key, data});
    };
    // Blocks go out in a fixed order, load first and the cell groups last; the battery block joins
    // the fresh head to the kept group registers.
    add(pass.load_read, Live_Block::Load, pass.load.bytes());
    add(pass.ammeters_read, Live_Block::External_Ammeters, state.ammeters.bytes());
    add(pass.battery_read, Live_Block::Battery, pass.battery_head.bytes() + state.battery_groups.bytes());
    add(pass.contactors_read, Live_Block::Contactors, state.contactors.bytes());
    add(pass.mains_read, Live_Block::Mains, state.mains.bytes());
    add(pass.temperatures_read, Live_Block::Temperatures, pass.temperatures.bytes());
    add(pass.dry_contacts_read, Live_Block::Dry_Contacts, pass.dry_contacts.bytes());
    for (int g = 1; g <= Snmp_Live_State::cell_groups; ++g)
        add(pass.cells_read[size_t(g - 1)], cell_group_block(g), state.cells[size_t(g - 1)].bytes());
    return result;
}

Snmp_Poll_Result Snmp_Poll_Decoder::decode_outputs(const QVector<QByteArray> &outputs,
                                                   Snmp_Live_State &state)
{
    // The outputs are parsed into one list, so a single decode updates the state for all of them.
    return decode(Snmp_Output::parse_all(outputs), state);
}
