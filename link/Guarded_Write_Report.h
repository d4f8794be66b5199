#pragma once

#include "link/Guarded_Write_Outcome.h"

struct Usb_Verdict;
class QWidget;

// The boxes that end a guarded write: none when accepted, the password hint when the controller
// refused it, "no connection" otherwise.
class Guarded_Write_Report
{
public:
    static Guarded_Write_Outcome outcome_of(const Usb_Verdict &verdict);
    static void show(QWidget *parent, Guarded_Write_Outcome outcome);
};
