/*
 * Builds the settings write image from the record by walking the field table in offset order,
 * skipping fields that are not in the register images and appending each word of a field with its
 * bytes reversed, so a 4-byte value stored 01 02 03 04 goes out as 04 03 02 01.
 */
#include "link/serialize_settings.h"

#include "link/Device_Settings.h"
#include "link/Settings_Field_Table.h"

void serialize_settings(QByteArray &out, const Device_Settings &settings)
{
    out.clear();
    out.reserve(Settings_Layout::write_image_size);
    const char *record = settings.constData();
    for (const Settings_Field &f : Settings_Field_Table::fields()) {
        if (!f.in_register_images())
            continue;
        int at = f.offset;
        for (int width : Settings_Field_Types::word_sizes(f.type, f.count)) {
            // little-endian in the record, most significant byte first on the wire
            for (int i = width - 1; i >= 0; --i)
                out.append(record[at + i]);
            at += width;
        }
    }
}
