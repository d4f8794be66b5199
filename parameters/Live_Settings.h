#pragma once

#include "parameters/Alarm_Bit_Set.h"

#include <array>

class Settings_File_Image;

// What the live pages read of the settings as last read (Settings_File_Image offsets): the
// counts, masks and limits that decide what is shown. Counts read unsigned; a page clamps a count
// to what it can show before using it as an index.
class Live_Settings
{
public:
    static qint16 time_zone(const Settings_File_Image &image);            // 18, quarter hours
    static int relay_count(const Settings_File_Image &image);             // 32
    static std::array<Alarm_Bit_Set, 8> alarm_masks(const Settings_File_Image &image);
    static int breaker_count(const Settings_File_Image &image);           // 414
    static int battery_group_count(const Settings_File_Image &image);     // 938
    static quint16 elements_per_group(const Settings_File_Image &image);  // 940
    static qint16 elements_per_block_code(const Settings_File_Image &image);  // 960
    static quint16 deviation_up(const Settings_File_Image &image);        // 978, 0.01 V
    static quint16 deviation_down(const Settings_File_Image &image);      // 980, 0.01 V
    static bool cell_monitor_on(const Settings_File_Image &image);        // 982 bit 4
    static int contactor_count(const Settings_File_Image &image);         // 984
    static int rectifier_count(const Settings_File_Image &image);         // 1156
    static quint16 rectifier_type(const Settings_File_Image &image);      // 1160
    static bool rectifier_type_has_extended_columns(quint16 type);
    static int mains_phase_count(const Settings_File_Image &image);       // 1164
    static int dry_contact_count(const Settings_File_Image &image);       // 1180
    static quint16 dry_contact_normal_mask(const Settings_File_Image &image);  // 1182
};
