/*
 * Describes the poll pass as a table with one entry per live block: key, name, register range,
 * decoder, and the links that read it. block() looks an entry up by the key's integer value, so
 * the table must stay in Live_Block's order. pass() filters the entries for a link, read_over()
 * answers per block, and forget() resets one block's part of Live_Values to a fresh default. Most
 * decoders are one template instance per record type, writing through a pointer to member.
 */
#include "parameters/Poll_Block_Table.h"

#include "parameters/Input_Register_Map.h"
#include "parameters/Live_Values.h"

namespace {

using Map = Input_Register_Map;

void general_information(const QByteArray &data, Live_Values &values)
{
    values.general_information = General_Information_Record::decode(data);
}

// Group is 1..8 and indexes cell_groups at Group - 1, which Live_Values sizes to eight.
template <int Group> void cell_group(const QByteArray &data, Live_Values &values)
{
    values.cell_groups[Group - 1] = Cell_Group_Record::decode(data);
}

// a record with its own decode() into its member of the live values
template <class Record, Record Live_Values::*member>
void record(const QByteArray &data, Live_Values &values)
{
    // For example, record<Load_Record, &Live_Values::load> calls Load_Record::decode and stores
    // its result in values.load.
    values.*member = Record::decode(data);
}

void external_devices(const QByteArray &data, Live_Values &values)
{
    // Each value is a big-endian signed 16-bit word. For example, bytes 0xFF 0xFE give -2. A value
    // whose two bytes are not both present stays 0: with 3 bytes of data the second value is 0,
    // because 3 is not less than 3.
    for (int i = 0; i < 2; ++i) {
        const int at = 2 * i;
        values.external_devices[i] =
            at + 1 < data.size() ? qint16(quint16(quint8(data[at]) << 8 | quint8(data[at + 1]))) : 0;
    }
}

}

const Poll_Block &Poll_Block_Table::block(Live_Block key)
{
    // The key's integer value is its index, which holds only while the table below follows
    // Live_Block's order.
    return blocks().at(int(key));
}

bool Poll_Block_Table::read_over(Live_Block key, Link_Kind link)
{
    const Poll_Block &b = block(key);
    switch (link) {
    // USB reads every block. Modbus TCP and SNMP follow the entry's flags, and any other link kind
    // reads none.
    case Link_Kind::Usb:
        return true;
    case Link_Kind::Modbus_Tcp:
        return b.over_modbus;
    case Link_Kind::Snmp:
        return b.over_snmp;
    default:
        return false;
    }
}

void Poll_Block_Table::forget(Live_Block key, Live_Values &values)
{
    // A default Live_Values is built on each call, all eight cell groups included, and only the
    // member for this key is copied back from it.
    const Live_Values fresh;
    using K = Live_Block;
    switch (key) {
    case K::General_Information:
        values.general_information = fresh.general_information;
        return;
    case K::Alarms:
        values.alarms = fresh.alarms;
        return;
    case K::Load:
        values.load = fresh.load;
        return;
    case K::Battery:
        values.battery = fresh.battery;
        return;
    case K::Contactors:
        values.contactors = fresh.contactors;
        return;
    case K::Rectifiers:
        values.rectifiers = fresh.rectifiers;
        return;
    case K::Rectifier_Details:
        values.rectifier_details = fresh.rectifier_details;
        return;
    case K::Mains:
        values.mains = fresh.mains;
        return;
    case K::Temperatures:
        values.temperatures = fresh.temperatures;
        return;
    case K::Dry_Contacts:
        values.dry_contacts = fresh.dry_contacts;
        return;
    case K::External_Devices:
        values.external_devices = fresh.external_devices;
        return;
    case K::External_Ammeters:
        values.ammeters = fresh.ammeters;
        return;
    case K::Bms:
        values.bms = fresh.bms;
        return;
    default: {
        // Every key not named above is taken as a cell group. For example, Cell_Group_3 gives
        // group 2. A key outside the vector's range changes nothing.
        const int group = int(key) - int(K::Cell_Group_1);
        if (group >= 0 && group < values.cell_groups.size())
            values.cell_groups[group] = fresh.cell_groups.at(group);
        return;
    }
    }
}

QVector<Live_Block> Poll_Block_Table::pass(Link_Kind link)
{
    QVector<Live_Block> keys;
    for (const Poll_Block &b : blocks())
        if (link == Link_Kind::Usb || (link == Link_Kind::Modbus_Tcp && b.over_modbus))
            keys.append(b.key);
    return keys;
}

const QVector<Poll_Block> &Poll_Block_Table::blocks()
{
    using K = Live_Block;
    // in the order of Live_Block: a block's key is its place in the table
    static const QVector<Poll_Block> table{
        {K::General_Information, "general information", Map::general_information,
         &general_information, true, true},
        {K::Alarms, "alarms", Map::alarms, &record<Alarm_Block_Record, &Live_Values::alarms>, true, true},
        {K::Load, "load", Map::load, &record<Load_Record, &Live_Values::load>, true, true},
        {K::Battery, "battery", Map::battery, &record<Battery_Record, &Live_Values::battery>, true, true},
        {K::Cell_Group_1, "cell group 1", Map::cell_group(1), &cell_group<1>, true, false},
        {K::Cell_Group_2, "cell group 2", Map::cell_group(2), &cell_group<2>, true, false},
        {K::Cell_Group_3, "cell group 3", Map::cell_group(3), &cell_group<3>, true, false},
        {K::Cell_Group_4, "cell group 4", Map::cell_group(4), &cell_group<4>, true, false},
        {K::Cell_Group_5, "cell group 5", Map::cell_group(5), &cell_group<5>, false, false},
        {K::Cell_Group_6, "cell group 6", Map::cell_group(6), &cell_group<6>, false, false},
        {K::Cell_Group_7, "cell group 7", Map::cell_group(7), &cell_group<7>, false, false},
        {K::Cell_Group_8, "cell group 8", Map::cell_group(8), &cell_group<8>, false, false},
        {K::Contactors, "contactors", Map::contactors,
         &record<Contactor_Record, &Live_Values::contactors>, true, true},
        {K::Rectifiers, "rectifiers", Map::rectifiers,
         &record<Rectifier_Record, &Live_Values::rectifiers>, true, true},
        {K::Rectifier_Details, "rectifiers x1700", Map::rectifiers_x1700,
         &record<Rectifier_Detail_Record, &Live_Values::rectifier_details>, true, true},
        {K::Mains, "mains", Map::mains, &record<Mains_Record, &Live_Values::mains>, true, true},
        {K::Temperatures, "temperatures", Map::temperatures,
         &record<Temperature_Record, &Live_Values::temperatures>, true, true},
        {K::Dry_Contacts, "dry contacts", Map::dry_contacts,
         &record<Dry_Contact_Record, &Live_Values::dry_contacts>, true, true},
        {K::External_Devices, "external devices", Map::external_devices, &external_devices, false, false},
        {K::External_Ammeters, "external ammeters", Map::external_ammeters,
         &record<Ammeter_Record, &Live_Values::ammeters>, true, true},
        {K::Bms, "bms", Map::bms, &record<Bms_Record, &Live_Values::bms>, true, true},
    };
    return table;
}
