/*
 * Holds one decoded record per live block, each default-constructed until its block is first
 * taken. Poll_Block_Table's decoders write into these members, and its forget() copies a member
 * back from a freshly built Live_Values.
 */
#pragma once

#include "parameters/Alarm_Block_Record.h"
#include "parameters/Ammeter_Record.h"
#include "parameters/Battery_Record.h"
#include "parameters/Bms_Record.h"
#include "parameters/Cell_Group_Record.h"
#include "parameters/Contactor_Record.h"
#include "parameters/Dry_Contact_Record.h"
#include "parameters/General_Information_Record.h"
#include "parameters/Input_Register_Map.h"
#include "parameters/Load_Record.h"
#include "parameters/Mains_Record.h"
#include "parameters/Rectifier_Detail_Record.h"
#include "parameters/Rectifier_Record.h"
#include "parameters/Temperature_Record.h"

#include <QVector>

#include <array>

// The controller's live values as the last checked blocks told them.
struct Live_Values
{
    General_Information_Record general_information;
    Alarm_Block_Record alarms;
    Load_Record load;
    Battery_Record battery;
    // Sized to cell_group_count up front, so cell_group<Group> can write index Group - 1 for each
    // of the eight groups without growing the vector.
    QVector<Cell_Group_Record> cell_groups =
        QVector<Cell_Group_Record>(Input_Register_Map::cell_group_count); // groups 1..8 at 0..7
    Contactor_Record contactors;
    Rectifier_Record rectifiers;
    Rectifier_Detail_Record rectifier_details;
    Mains_Record mains;
    Temperature_Record temperatures;
    Dry_Contact_Record dry_contacts;
    // The two external device values, zero until their block is read.
    std::array<qint16, 2> external_devices{};
    Ammeter_Record ammeters;
    Bms_Record bms;
};
