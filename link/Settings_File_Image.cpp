/*
 * Builds and checks file images. file_record() places each Device_Settings field at its file
 * position. load_file_bytes() accepts raw file bytes only when the magic matches. Both leave the
 * secret fields and the 12 read-only bytes zero.
 */
#include "link/Settings_File_Image.h"

#include "link/Device_Settings.h"
#include "link/Settings_Field_Table.h"

qint64 Settings_File_Image::read_only_value(const Settings_Read_Only_Value &value, int element) const
{
    // Element e lies e element sizes past the value's start. For example, element 2 of
    // read_only_bytes_1654 is the Int8 at 1656.
    return number_at(value.image_offset + element * Settings_Field_Types::element_size(value.type),
                     value.type);
}

void Settings_File_Image::clear_secrets()
{
    // An empty value zeroes the whole field.
    for (const Settings_Field &f : Settings_Field_Table::secret_fields())
        set_field_bytes(f, QByteArray());
}

void Settings_File_Image::clear_read_only_values()
{
    for (const Settings_Read_Only_Value &v : Settings_Field_Table::read_only_values())
        set_bytes_at(v.image_offset, v.size(), QByteArray());
}

Settings_File_Image Settings_File_Image::file_record(const Device_Settings &settings)
{
    Settings_File_Image image;
    for (const Settings_Field &f : Settings_Field_Table::fields()) {
        // The header and the secrets are skipped and stay zero from the freshly zeroed image.
        // Offset 0 receives the magic below.
        if (f.in_register_images() && !f.is_secret())
            image.set_field_bytes(f, settings.field_bytes(f));
    }
    // Stored little-endian, this becomes the file's first four bytes.
    image.set_uint32_at(0, Settings_File_Magic);
    return image;
}

bool Settings_File_Image::load_file_bytes(const QByteArray &file)
{
    Settings_File_Image loaded;
    if (file.size() < loaded.size())
        return false;
    // Longer input is cut to 1778 bytes here. Settings_File::load() rejects any other length
    // before calling.
    loaded.data = file.left(loaded.size());
    if (!loaded.has_file_magic())
        return false;
    loaded.clear_secrets();
    loaded.clear_read_only_values();
    // This image changes only after both checks have passed.
    data = loaded.data;
    return true;
}
