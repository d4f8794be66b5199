#pragma once

#include <QtGlobal>

// Sizes of the three settings images and the rules that place one field in each of them.
//
// Device_Settings  : 1766 bytes, the editable record.
// Settings_File_Image: 1778 bytes, magic + read-only controller values + the record's fields.
// read image       : holding registers 0x5000..0x5376 = file image bytes 4..1777.
// write image      : holding registers 0x3000..0x3370 = Device_Settings bytes 4..1765.
class Settings_Layout
{
public:
    static constexpr int settings_size = 1766;
    static constexpr int file_image_size = 1778;
    static constexpr int read_image_size = 1774;
    static constexpr int write_image_size = 1762;
    static constexpr int read_register_count = 887;
    static constexpr int write_register_count = 881;
    static constexpr int first_read_register = 0x5000;
    static constexpr int first_write_register = 0x3000;
    // record bytes before this offset lie 6 bytes further in the file image, from it on 12
    static constexpr int split_offset = 1648;
    static constexpr int alarm_set_size = 56;
    static constexpr int alarm_mask_columns = 8;

    // place in Settings_File_Image of Device_Settings offset d (0..3 map to 0..3)
    static constexpr int image_offset(int d)
    {
        return d < 4 ? d : (d < split_offset ? d + 6 : d + 12);
    }

    // holding register that carries Device_Settings bytes d, d+1 in the write; -1 for the header
    static constexpr int write_register(int d)
    {
        return d < 4 ? -1 : first_write_register + (d - 4) / 2;
    }

    // holding register that carries file image bytes i, i+1 in the read; -1 for the magic
    static constexpr int read_register(int image_offset)
    {
        return image_offset < 4 ? -1 : first_read_register + (image_offset - 4) / 2;
    }

    // Device_Settings offset of file image offset i; -1 for the read-only controller values
    static constexpr int settings_offset(int i)
    {
        return i < 4 ? i
             : i < 10 ? -1
             : i < split_offset + 6 ? i - 6
             : i < split_offset + 12 ? -1
             : i - 12;
    }

    // Device_Settings offset of the alarm mask block of column 0..7
    static constexpr int alarm_mask_offset(int column)
    {
        return column < 6 ? 28 + alarm_set_size * column : 1654 + alarm_set_size * (column - 6);
    }
};
