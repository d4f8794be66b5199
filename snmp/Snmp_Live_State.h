#pragma once

#include "parameters/Input_Register_Map.h"
#include "snmp/Snmp_Register_Image.h"

#include <array>

// What the SNMP poll keeps from one answer to the next of a session: the registers of the
// blocks whose objects the agent sends one by one and which a pass or table walk changes only
// where an object arrived. A reader owns one and hands a copy to each parse job, which gives it
// back changed.
struct Snmp_Live_State
{
    static constexpr int cell_groups = 4;          // monitored battery groups with MIB objects
    static constexpr int battery_group_first = 3;  // battery block registers from 3 on

    Snmp_Register_Image ammeters{Input_Register_Map::external_ammeters.count};
    // registers 3..34 of the battery block: voltage, current and state word of groups 1..8
    Snmp_Register_Image battery_groups{Input_Register_Map::battery.count - battery_group_first};
    // the state word of groups 1..8: its state bits change with psGroupStatus, and the word
    // reaches the group's register only with an accepted psGroupFuseStatus
    std::array<quint16, 8> group_state_words{};
    Snmp_Register_Image contactors{Input_Register_Map::contactors.count};
    Snmp_Register_Image mains{Input_Register_Map::mains.count};
    std::array<Snmp_Register_Image, cell_groups> cells{
        {Snmp_Register_Image(Input_Register_Map::cell_group(1).count),
         Snmp_Register_Image(Input_Register_Map::cell_group(2).count),
         Snmp_Register_Image(Input_Register_Map::cell_group(3).count),
         Snmp_Register_Image(Input_Register_Map::cell_group(4).count)}};
    Snmp_Register_Image rectifiers{Input_Register_Map::rectifiers.count};
    Snmp_Register_Image rectifier_details{Input_Register_Map::rectifiers_x1700.count};
    // the BMS block without its unit count (register 0): units 1..16 from register 1 on
    Snmp_Register_Image bms_units{Input_Register_Map::bms.count - 1};
};
