#pragma once

#include "sim/Controller_Clock.h"
#include "sim/File_Store.h"
#include "sim/Input_Registers.h"
#include "sim/Settings_Store.h"
#include "sim/Snmp_Access.h"

// Everything one simulated controller holds.
class Controller_Data
{
public:
    explicit Controller_Data(Controller_Clock::Time_Source time_source = {})
        : clock(std::move(time_source))
    {
    }

    Input_Registers input;
    Settings_Store settings;
    File_Store files;
    Controller_Clock clock;
    Snmp_Access snmp_access;   // communities and v3 users of the SNMP agent

    // last accepted guarded commands (-1: none yet)
    int battery_command = -1;   // group 0x4200
    int contactor_mask = -1;    // group 0x4700
    int clock_sets = 0;         // accepted writes of group 0x4100
};
