#pragma once

#include "link/Settings_Bytes.h"

class Settings_File_Image;

// The one editable copy of the controller settings: 1766 bytes, fields at their offsets,
// multi-byte values little-endian. Starts zero-filled.
class Device_Settings : public Settings_Bytes
{
public:
    Device_Settings() : Settings_Bytes(Settings_Layout::settings_size) {}

    int position_of(int settings_offset) const override { return settings_offset; }

    // takes every field from the image as decoded: 0..3 from image 0..3, 4..1647 from 10..1653,
    // 1648..1765 from 1660..1777; the read-only controller values are not part of the record
    void take_from_image(const Settings_File_Image &image);

    // the record from raw bytes (too short: the missing bytes are zero, surplus ignored)
    static Device_Settings from_bytes(const QByteArray &bytes);
};
