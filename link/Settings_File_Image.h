#pragma once

#include "link/Settings_Bytes.h"
#include "link/Settings_Read_Only_Value.h"

class Device_Settings;

// first four bytes of a settings file: 7F 9A 54 03
constexpr quint32 Settings_File_Magic = 0x03549A7F;

// The settings as last read: 1778 bytes, multi-byte values little-endian, exactly the content of
// a settings file. Offsets 0..3 hold the file magic (or the record's header), 4..9 and
// 1654..1659 read-only controller values, the rest the fields of Device_Settings.
class Settings_File_Image : public Settings_Bytes
{
public:
    Settings_File_Image() : Settings_Bytes(Settings_Layout::file_image_size) {}

    int position_of(int settings_offset) const override
    {
        return Settings_Layout::image_offset(settings_offset);
    }

    quint32 magic() const { return uint32_at(0); }
    bool has_file_magic() const { return magic() == Settings_File_Magic; }

    // a read-only value of the controller, read with its signedness
    qint64 read_only_value(const Settings_Read_Only_Value &value, int element = 0) const;

    // zeroes the ten secret fields (menu and monitoring passwords, communities, SNMPv3 passwords)
    void clear_secrets();
    // zeroes the 12 bytes of read-only controller values
    void clear_read_only_values();

    // the settings file record of a record: magic, every field but the secrets, which stay zero,
    // and zero in place of the read-only values
    static Settings_File_Image file_record(const Device_Settings &settings);

    // takes the first 1778 bytes of a settings file; false, image untouched, when the file is
    // shorter or lacks the magic. Secret bytes and read-only values of a file are never taken.
    bool load_file_bytes(const QByteArray &file);
};
