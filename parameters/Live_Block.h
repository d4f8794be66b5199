#pragma once

#include <QMetaType>

// The controller's live blocks by name: the key every transport fills a block under and every
// page follows, whatever registers or MIB objects carry it.
enum class Live_Block : int {
    General_Information,
    Alarms,
    Load,
    Battery,
    Cell_Group_1,
    Cell_Group_2,
    Cell_Group_3,
    Cell_Group_4,
    Cell_Group_5,
    Cell_Group_6,
    Cell_Group_7,
    Cell_Group_8,
    Contactors,
    Rectifiers,
    Rectifier_Details,
    Mains,
    Temperatures,
    Dry_Contacts,
    External_Devices,
    External_Ammeters,
    Bms
};

// the block of cell group 1..8
constexpr Live_Block cell_group_block(int group)
{
    return Live_Block(int(Live_Block::Cell_Group_1) + group - 1);
}

Q_DECLARE_METATYPE(Live_Block)
