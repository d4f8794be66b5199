#pragma once

#include "journal/Test_Summary.h"

#include <QStringList>

// The debug lines a complete USB read of the short tests ends with: the number of tests found,
// then each test's zero-point records (each list followed by its test's summary), ten fields a
// record, the temperature signed and the others unsigned.
class Zero_Point_Dump
{
public:
    static QStringList lines(const Test_Summary_List &list);
};
