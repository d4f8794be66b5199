#pragma once

#include "parameters/Cell_Group_Record.h"
#include "parameters/General_Information_Record.h"
#include "parameters/Input_Register_Map.h"

#include <QVector>

#include <array>

// The controller's live values as the last checked blocks told them.
struct Live_Values
{
    General_Information_Record general_information;
    QVector<Cell_Group_Record> cell_groups =
        QVector<Cell_Group_Record>(Input_Register_Map::cell_group_count); // groups 1..8 at 0..7
    std::array<qint16, 2> external_devices{};
};
