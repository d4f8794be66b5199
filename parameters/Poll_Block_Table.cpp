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

int Poll_Block_Table::index_of(const Register_Block &block)
{
    const QVector<Poll_Block> &table = blocks();
    for (int i = 0; i < table.size(); ++i)
        if (table[i].block == block)
            return i;
    return -1;
}

const QVector<Poll_Block> &Poll_Block_Table::blocks()
{
    static const QVector<Poll_Block> table{
        {"general information", Map::general_information, &general_information},
        {"alarms", Map::alarms, &record<Alarm_Block_Record, &Live_Values::alarms>},
        {"load", Map::load, &record<Load_Record, &Live_Values::load>},
        {"battery", Map::battery, &record<Battery_Record, &Live_Values::battery>},
        {"cell group 1", Map::cell_group(1), &cell_group<1>},
        {"cell group 2", Map::cell_group(2), &cell_group<2>},
        {"cell group 3", Map::cell_group(3), &cell_group<3>},
        {"cell group 4", Map::cell_group(4), &cell_group<4>},
        {"cell group 5", Map::cell_group(5), &cell_group<5>},
        {"cell group 6", Map::cell_group(6), &cell_group<6>},
        {"cell group 7", Map::cell_group(7), &cell_group<7>},
        {"cell group 8", Map::cell_group(8), &cell_group<8>},
        {"contactors", Map::contactors, &record<Contactor_Record, &Live_Values::contactors>},
        {"rectifiers", Map::rectifiers, &record<Rectifier_Record, &Live_Values::rectifiers>},
        {"rectifiers x1700", Map::rectifiers_x1700,
         &record<Rectifier_Detail_Record, &Live_Values::rectifier_details>},
        {"mains", Map::mains, &record<Mains_Record, &Live_Values::mains>},
        {"temperatures", Map::temperatures, &record<Temperature_Record, &Live_Values::temperatures>},
        {"dry contacts", Map::dry_contacts, &record<Dry_Contact_Record, &Live_Values::dry_contacts>},
        {"external devices", Map::external_devices, &external_devices},
        {"external ammeters", Map::external_ammeters, &record<Ammeter_Record, &Live_Values::ammeters>},
        {"bms", Map::bms, &record<Bms_Record, &Live_Values::bms>},
    };
    return table;
}
