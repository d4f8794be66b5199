#pragma once

#include <QByteArray>
#include <QPair>
#include <QVector>

class Settings_File_Image;

// The settings image as read from the controller: holding registers 0x5000..0x5376, 1774 bytes
// carrying Settings_File_Image offsets 4..1777, every value big-endian with its own width.
class Settings_Read_Image
{
public:
    // (image offset, width) of every big-endian value from image offset 4 to 1777, in order
    static const QVector<QPair<int, int>> &values();

    // Decodes the bytes read into image offsets 4..1777 (0..3 are not touched). Data that ends
    // early leaves the value it covers only in part and every later value 0; surplus bytes are
    // ignored. Returns whether the data covered the whole image.
    static bool decode(const QByteArray &read, Settings_File_Image &image);

    // The 1774 bytes the controller sends for this image.
    static QByteArray encode(const Settings_File_Image &image);
};
