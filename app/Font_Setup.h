#pragma once

// Font substitution the program sets up before its first window.
class Font_Setup
{
public:
    // the forms name "MS Shell Dlg 2", which Linux lacks: it maps to a font with Cyrillic
    static void install();
};
