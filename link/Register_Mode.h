#pragma once

#include "link/Mode_Policy.h"

#include <QObject>

class Connection_Mode;
class Link_Status_Model;
class Live_Values_Model;
class Read_Parameters_Block;
class Register_Link;
class Register_Operations;
class Register_Transport;
class Settings_Model;
class Settings_Read;

// A connection mode over a register link (USB, Modbus TCP) and its parts: the register
// transport (the settings read and the poll over the link) and the register operations. The
// mode owns every part; the link stays its owner's.
struct Register_Mode
{
    Settings_Read *settings_read = nullptr;
    Read_Parameters_Block *poll = nullptr;
    Register_Transport *transport = nullptr;
    Register_Operations *operations = nullptr;
    Connection_Mode *mode = nullptr;

    // the status model (may be nullptr) counts the link's exchanges and follows the poll
    static Register_Mode build(Register_Link *link, Settings_Model *settings,
                               Live_Values_Model *values, Link_Status_Model *status,
                               const Mode_Policy &policy, QObject *parent = nullptr);
};
