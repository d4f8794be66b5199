#pragma once

#include <QString>

// The battery-test and equalizing-charge command: the code written to the fourth register of the
// battery command group 0x4200, after the monitoring password.
enum class AB_Work_Command : quint16 {
    Stop_Standard_Test = 0,
    Start_Standard_Test = 1,
    Stop_Equalizing_Charge = 2,
    Start_Equalizing_Charge = 3,
    Stop_Short_Test = 4,
    Start_Short_Test = 5
};

class AB_Work_Texts
{
public:
    // the information box after the controller accepted the command
    static QString accepted_text(AB_Work_Command command);
    // the equalizing-charge button: stop while the charge runs, start otherwise
    static AB_Work_Command equalizing_command(bool charge_running)
    {
        return charge_running ? AB_Work_Command::Stop_Equalizing_Charge
                              : AB_Work_Command::Start_Equalizing_Charge;
    }
};
