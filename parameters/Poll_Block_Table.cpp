#include "parameters/Poll_Block_Table.h"

#include "parameters/Input_Register_Map.h"
#include "parameters/Live_Values.h"

namespace {

using Map = Input_Register_Map;

void general_information(const QByteArray &data, Live_Values &values)
{
    values.general_information = General_Information_Record::decode(data);
}

template <int Group> void cell_group(const QByteArray &data, Live_Values &values)
{
    values.cell_groups[Group - 1] = Cell_Group_Record::decode(data);
}

// a record with its own decode() into its member of the live values
template <class Record, Record Live_Values::*member>
void record(const QByteArray &data, Live_Values &values)
{
    values.*member = Record::decode(data);
}

void external_devices(const QByteArray &data, Live_Values &values)
{
    for (int i = 0; i < 2; ++i) {
        const int at = 2 * i;
        values.external_devices[i] =
            at + 1 < data.size() ? qint16(quint16(quint8(data[at]) << 8 | quint8(data[at + 1]))) : 0;
    }
}

}

const Poll_Block &Poll_Block_Table::block(Live_Block key)
{
    return blocks().at(int(key));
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
         &general_information, true},
        {K::Alarms, "alarms", Map::alarms, &record<Alarm_Block_Record, &Live_Values::alarms>, true},
        {K::Load, "load", Map::load, &record<Load_Record, &Live_Values::load>, true},
        {K::Battery, "battery", Map::battery, &record<Battery_Record, &Live_Values::battery>, true},
        {K::Cell_Group_1, "cell group 1", Map::cell_group(1), &cell_group<1>, true},
        {K::Cell_Group_2, "cell group 2", Map::cell_group(2), &cell_group<2>, true},
        {K::Cell_Group_3, "cell group 3", Map::cell_group(3), &cell_group<3>, true},
        {K::Cell_Group_4, "cell group 4", Map::cell_group(4), &cell_group<4>, true},
        {K::Cell_Group_5, "cell group 5", Map::cell_group(5), &cell_group<5>, false},
        {K::Cell_Group_6, "cell group 6", Map::cell_group(6), &cell_group<6>, false},
        {K::Cell_Group_7, "cell group 7", Map::cell_group(7), &cell_group<7>, false},
        {K::Cell_Group_8, "cell group 8", Map::cell_group(8), &cell_group<8>, false},
        {K::Contactors, "contactors", Map::contactors,
         &record<Contactor_Record, &Live_Values::contactors>, true},
        {K::Rectifiers, "rectifiers", Map::rectifiers,
         &record<Rectifier_Record, &Live_Values::rectifiers>, true},
        {K::Rectifier_Details, "rectifiers x1700", Map::rectifiers_x1700,
         &record<Rectifier_Detail_Record, &Live_Values::rectifier_details>, true},
        {K::Mains, "mains", Map::mains, &record<Mains_Record, &Live_Values::mains>, true},
        {K::Temperatures, "temperatures", Map::temperatures,
         &record<Temperature_Record, &Live_Values::temperatures>, true},
        {K::Dry_Contacts, "dry contacts", Map::dry_contacts,
         &record<Dry_Contact_Record, &Live_Values::dry_contacts>, true},
        {K::External_Devices, "external devices", Map::external_devices, &external_devices, false},
        {K::External_Ammeters, "external ammeters", Map::external_ammeters,
         &record<Ammeter_Record, &Live_Values::ammeters>, true},
        {K::Bms, "bms", Map::bms, &record<Bms_Record, &Live_Values::bms>, true},
    };
    return table;
}
