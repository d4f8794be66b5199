#pragma once

struct Settings_File_Result;
class QWidget;

// The box a settings file save or load ends with: "Ошибка" with the critical icon, an
// information box, or none when the result has no text.
class Settings_File_Box
{
public:
    static void show(QWidget *parent, const Settings_File_Result &result);
};
