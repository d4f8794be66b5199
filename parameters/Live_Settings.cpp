/*
 * Gives the live pages single values from a settings file image. Each accessor looks up the named
 * field in Settings_File_Image's field table to find its offset, then reads a 16-bit value there,
 * signed or unsigned as the method chooses. Nothing is cached, so a newly read image takes effect
 * on the next call.
 */
#include "parameters/Live_Settings.h"

#include "link/Settings_Field_Table.h"
#include "link/Settings_File_Image.h"

namespace {

// where a settings field lies in the image
int offset_of(const char *name)
{
    // The offset comes from the field table by name, so the names below must be spelled exactly as
    // the table's entries.
    return Settings_Field_Table::field(name).image_offset();
}

}

qint16 Live_Settings::time_zone(const Settings_File_Image &image)
{
    return image.int16_at(offset_of("time_zone_code"));
}

int Live_Settings::relay_count(const Settings_File_Image &image)
{
    return image.uint16_at(offset_of("signal_relay_count"));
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
    return image.uint16_at(offset_of("load_device_count"));
}

int Live_Settings::battery_group_count(const Settings_File_Image &image)
{
    return image.uint16_at(offset_of("battery_group_count"));
}

quint16 Live_Settings::elements_per_group(const Settings_File_Image &image)
{
    return image.uint16_at(offset_of("elements_per_group"));
}

qint16 Live_Settings::elements_per_block_code(const Settings_File_Image &image)
{
    return image.int16_at(offset_of("elements_per_block"));
}

quint16 Live_Settings::deviation_up(const Settings_File_Image &image)
{
    return image.uint16_at(offset_of("max_block_voltage_above_avg"));
}

quint16 Live_Settings::deviation_down(const Settings_File_Image &image)
{
    return image.uint16_at(offset_of("max_block_voltage_below_avg"));
}

bool Live_Settings::cell_monitor_on(const Settings_File_Image &image)
{
    // Only bit 4 counts. For example, flags 0x0013 give true and 0x0003 give false.
    return image.uint16_at(offset_of("battery_flags")) & 0x10;
}

int Live_Settings::contactor_count(const Settings_File_Image &image)
{
    return image.uint16_at(offset_of("contactor_count"));
}

int Live_Settings::rectifier_count(const Settings_File_Image &image)
{
    return image.uint16_at(offset_of("rectifier_count"));
}

quint16 Live_Settings::rectifier_type(const Settings_File_Image &image)
{
    return image.uint16_at(offset_of("rectifier_type_code"));
}

bool Live_Settings::rectifier_type_has_extended_columns(quint16 type)
{
    // Only these five type codes report extended columns; every other code, 0 included, reports
    // none.
    return type == 0x8007 || type == 0x8008 || type == 0x800D || type == 0x800E || type == 0x800F;
}

int Live_Settings::mains_phase_count(const Settings_File_Image &image)
{
    // The phase code is returned as read, with no mapping to a count; any clamping is up to the
    // page.
    return image.uint16_at(offset_of("mains_phase_code"));
}

int Live_Settings::dry_contact_count(const Settings_File_Image &image)
{
    return image.uint16_at(offset_of("dry_contact_count"));
}

quint16 Live_Settings::dry_contact_normal_mask(const Settings_File_Image &image)
{
    return image.uint16_at(offset_of("dry_contact_normal_states"));
}
