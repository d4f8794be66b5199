#pragma once

#include "journal/AB_Work_Command.h"

class AB_Work_Usb_Command;
class Control_Points_Usb_Read;
class Event_Log_Usb_Read;
class Test_Summary_Usb_Read;

// The main window's USB operations of the event log and the battery tests: their readers on the
// window's one USB link, and the one operation of them that is queued or running.
struct Usb_Journal_Links
{
    enum class Operation {
        None,
        Event_Log,
        Standard_Tests,
        Control_Points,
        Short_Tests,
        Battery_Command
    };

    Event_Log_Usb_Read *eventlog_read = nullptr;
    Test_Summary_Usb_Read *tests_read = nullptr;
    Control_Points_Usb_Read *points_read = nullptr;
    AB_Work_Usb_Command *command = nullptr;

    Operation operation = Operation::None;
    // moves on with every operation and every teardown: a reader's end that comes for an older
    // one reaches nobody
    quint64 serial = 0;
    bool started = false;             // the queued operation has begun
    bool eventlog_cancelled = false;  // "Отмена" or the disconnect ended the event log read
    int points_place = -1;            // the place whose control points are read
    AB_Work_Command command_code = AB_Work_Command::Stop_Standard_Test;

    bool busy() const { return operation != Operation::None; }
};
