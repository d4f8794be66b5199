#pragma once

#include <QString>

class Device_Settings;
class Settings_File_Image;

// What a settings file save or load ends with: the box to show, or nothing.
struct Settings_File_Result
{
    bool ok = false;
    bool critical = false; // "Ошибка" box with the critical icon; else an information box
    QString title;
    QString text;          // empty: no box
};

// Settings files "*.krd7set": exactly the 1778 bytes of Settings_File_Image with the magic at
// offset 0 and the secret fields and read-only controller values zero.
class Settings_File
{
public:
    static QString filter() { return QStringLiteral("*.krd7set"); }

    // "КРД7-<serial>-настройки_<clock>", the clock text with blanks as "_", ':' and '.' as '-'
    static QString default_name(quint32 serial_number, const QString &controller_clock_text);

    // writes the file record of the settings in one piece; an older file at the path survives a
    // failed write
    static Settings_File_Result save(const QString &path, const Device_Settings &settings);

    // reads a settings file into image. A file that is not a regular file (a named pipe, a
    // device, a folder) is refused unopened; one that cannot be read, is not exactly 1778 bytes or
    // lacks the magic is refused too, and image stays as it was. The file's secret bytes and read-only
    // values are never taken.
    static Settings_File_Result load(const QString &path, Settings_File_Image &image);

    // the image as last read, kept as the reference while a loaded file fills the forms:
    // secret fields and read-only values zero
    static Settings_File_Image reference_copy(const Settings_File_Image &image);
};
