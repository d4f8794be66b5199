#pragma once

#include "link/Guarded_Write_Outcome.h"

class QWidget;

// The boxes that end a guarded write: none when accepted, the password hint when the controller
// refused it, "no connection" otherwise.
class Guarded_Write_Report
{
public:
    static void show(QWidget *parent, Guarded_Write_Outcome outcome);
};
