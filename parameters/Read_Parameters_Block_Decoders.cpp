// Entry points of the live-block decoders; each block's own code fills them in.

#include "parameters/Read_Parameters_Block.h"

void Read_Parameters_Block::parse_events(const QByteArray &) {}

void Read_Parameters_Block::parse_load_parameters(const QByteArray &) {}

void Read_Parameters_Block::parse_ab_parameters(const QByteArray &) {}

// Group 1's reply is decoded whole into slot 0 of cell_groups, replacing what the last read left
// there; the decoders of groups 2 to 4 fill slots 1 to 3 the same way, so each group's record
// changes only when its own block is decoded.
void Read_Parameters_Block::parse_ab_control_group_1(const QByteArray &data)
{
    cell_groups[0] = Cell_Group_Record::decode(data);
}

void Read_Parameters_Block::parse_ab_control_group_2(const QByteArray &data)
{
    cell_groups[1] = Cell_Group_Record::decode(data);
}

void Read_Parameters_Block::parse_ab_control_group_3(const QByteArray &data)
{
    cell_groups[2] = Cell_Group_Record::decode(data);
}

// Group 4 writes slot 3; the slot is fixed per decoder, so no group overwrites another's record.
void Read_Parameters_Block::parse_ab_control_group_4(const QByteArray &data)
{
    cell_groups[3] = Cell_Group_Record::decode(data);
}

void Read_Parameters_Block::parse_contactors_parameters(const QByteArray &) {}

void Read_Parameters_Block::parse_dzu_parameters(const QByteArray &) {}

void Read_Parameters_Block::parse_dzu_parameters_x1700(const QByteArray &) {}

void Read_Parameters_Block::parse_network_parameters(const QByteArray &) {}

void Read_Parameters_Block::parse_temperature_control_parameters(const QByteArray &) {}

void Read_Parameters_Block::parse_dry_contacts_parameters(const QByteArray &) {}

void Read_Parameters_Block::parse_external_ampermeters_parameters(const QByteArray &) {}

void Read_Parameters_Block::parse_bms_parameters(const QByteArray &) {}
