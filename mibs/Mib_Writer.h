#pragma once

#include "mibs/Mib_Table.h"

#include <QString>

// Writes the MIB module of an object table: self-contained (the nodes up to enterprises are
// defined in it, no IMPORTS), every number an INTEGER, every octet string a plain OCTET STRING
// (no display hint), no units, objects in the table's order.
class Mib_Writer
{
public:
    static QString module_text(const Mib_Table &table);
};
