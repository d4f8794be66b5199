#pragma once

#include "link/Settings_Write_Check.h"

class Monitoring_Pass_Input_Widget;
class QWidget;
class Write_Settings_Block;

// The checks of a settings apply with their "Ошибка" boxes and, between the first and the rest,
// the monitoring-password gate of the settings dock. The write block's flags and password are
// cleared first and set only when every check has passed, so a refused apply never leaves a
// secret to be written by a later one.
class Settings_Apply_Checks
{
public:
    // true: the write block holds this write's flags and password and the write may start;
    // a new monitoring password makes the next guarded operation ask again
    static bool run(QWidget *box_parent, Monitoring_Pass_Input_Widget *panel, Write_Settings_Block *block,
                    const Settings_Write_Inputs &inputs);
};
