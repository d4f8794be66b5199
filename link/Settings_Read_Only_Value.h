#pragma once

#include "link/Settings_Field_Type.h"
#include "link/Settings_Layout.h"

// A value of the controller that lies only in Settings_File_Image: read, never shown,
// never written back, never stored in a settings file.
struct Settings_Read_Only_Value
{
    const char *name;
    int image_offset;
    Settings_Field_Type type;
    int count;

    int size() const { return Settings_Field_Types::element_size(type) * count; }
    int read_register() const { return Settings_Layout::read_register(image_offset); }
};
