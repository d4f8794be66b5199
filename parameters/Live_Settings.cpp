#include "parameters/Live_Settings.h"

#include "link/Settings_File_Image.h"

qint16 Live_Settings::time_zone(const Settings_File_Image &image)
{
    return image.int16_at(18);
}

int Live_Settings::relay_count(const Settings_File_Image &image)
{
    return image.uint16_at(32);
}

std::array<Alarm_Bit_Set, 8> Live_Settings::alarm_masks(const Settings_File_Image &image)
{
    std::array<Alarm_Bit_Set, 8> masks;
    for (int c = 0; c < 8; ++c)
        masks[size_t(c)] = Alarm_Bit_Set::from_image(image.alarm_mask(c));
    return masks;
}

int Live_Settings::breaker_count(const Settings_File_Image &image)
{
    return image.uint16_at(414);
}

int Live_Settings::battery_group_count(const Settings_File_Image &image)
{
    return image.uint16_at(938);
}

quint16 Live_Settings::elements_per_group(const Settings_File_Image &image)
{
    return image.uint16_at(940);
}

qint16 Live_Settings::elements_per_block_code(const Settings_File_Image &image)
{
    return image.int16_at(960);
}

quint16 Live_Settings::deviation_up(const Settings_File_Image &image)
{
    return image.uint16_at(978);
}

quint16 Live_Settings::deviation_down(const Settings_File_Image &image)
{
    return image.uint16_at(980);
}

bool Live_Settings::cell_monitor_on(const Settings_File_Image &image)
{
    return image.uint16_at(982) & 0x10;
}

int Live_Settings::contactor_count(const Settings_File_Image &image)
{
    return image.uint16_at(984);
}

int Live_Settings::rectifier_count(const Settings_File_Image &image)
{
    return image.uint16_at(1156);
}

quint16 Live_Settings::rectifier_type(const Settings_File_Image &image)
{
    return image.uint16_at(1160);
}

bool Live_Settings::rectifier_type_has_extended_columns(quint16 type)
{
    return type == 0x8007 || type == 0x8008 || type == 0x800D || type == 0x800E || type == 0x800F;
}

int Live_Settings::mains_phase_count(const Settings_File_Image &image)
{
    return image.uint16_at(1164);
}

int Live_Settings::dry_contact_count(const Settings_File_Image &image)
{
    return image.uint16_at(1180);
}

quint16 Live_Settings::dry_contact_normal_mask(const Settings_File_Image &image)
{
    return image.uint16_at(1182);
}
