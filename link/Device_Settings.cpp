/*
 * Builds the settings record from the decoded file image by skipping two gaps in it, or from raw
 * bytes.
 */
#include "link/Device_Settings.h"

#include "link/Settings_File_Image.h"

#include <cstring>

void Device_Settings::take_from_image(const Settings_File_Image &image)
{
    const char *from = image.constData();
    char *to = data.data();
    std::memcpy(to, from, 4);
    // Image bytes 4..9 are skipped, and the six image bytes after this part are skipped by the
    // next copy's offset.
    std::memcpy(to + 4, from + 10, Settings_Layout::split_offset - 4);
    std::memcpy(to + Settings_Layout::split_offset, from + Settings_Layout::split_offset + 12,
                size_t(Settings_Layout::settings_size - Settings_Layout::split_offset));
}

Device_Settings Device_Settings::from_bytes(const QByteArray &bytes)
{
    Device_Settings settings;
    // left() drops any bytes beyond the record's size.
    settings.set_bytes_at(0, settings.size(), bytes.left(settings.size()));
    return settings;
}
