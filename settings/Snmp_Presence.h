#pragma once

#include <initializer_list>

class QWidget;
struct Snmp_Settings_Result;

// How a settings form follows an SNMP settings read: the editors of an object the agent does not
// have are disabled (the form's enable_all_controls() enables them again).
struct Snmp_Presence
{
    // disables widgets unless the read found object; true when it did
    static bool require(const Snmp_Settings_Result &found, const char *object,
                        std::initializer_list<QWidget *> widgets);
};
