#pragma once

#include "link/Settings_Field_Type.h"
#include "link/Settings_Layout.h"

// One field of Device_Settings and its place in every settings image.
struct Settings_Field
{
    const char *name;
    int offset;               // in Device_Settings
    Settings_Field_Type type;
    int count;                // elements (bytes of a byte array)
    int scale;                // 1, or 10 / 100 for values kept as value x scale
    int write_flag;           // index of its write flag for a secret field, else -1

    int element_size() const { return Settings_Field_Types::element_size(type); }
    int size() const { return element_size() * count; }
    bool is_signed() const { return Settings_Field_Types::is_signed(type); }
    bool is_secret() const { return write_flag >= 0; }
    // the header lies in neither register image
    bool in_register_images() const { return offset >= 4; }
    int image_offset() const { return Settings_Layout::image_offset(offset); }
    int write_register() const { return Settings_Layout::write_register(offset); }
    int read_register() const { return Settings_Layout::read_register(image_offset()); }
    int register_count() const { return in_register_images() ? size() / 2 : 0; }
};
