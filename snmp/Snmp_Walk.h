#pragma once

#include "snmp/Snmp_Command_Line.h"

#include <QString>

// One snmpbulkwalk of a read: a MIB group or table walked whole, or one scalar instance.
struct Snmp_Walk
{
    QString object;
    Snmp_Command_Line::Walk_Form form = Snmp_Command_Line::Walk_Form::Hex;
};
