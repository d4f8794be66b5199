#pragma once

#include <QString>

// Programs that ship with KRD-7_Control lie in its own folder, whatever the working directory.
class Program_Path
{
public:
    // the full path of a program in the folder of the running program
    static QString beside_application(const QString &name);
    // the USB bridge program
    static QString dravex();
};
