#pragma once

#include "parameters/Alarm_Bit_Set.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The 300 alarm texts, each one bit of one field, in the order the alarm tables list them.
class Alarm_Texts
{
public:
    struct Entry
    {
        int field;
        int bit;
        QString text;
    };

    static const QVector<Entry> &entries();
    // the texts of the bits set in set, in display order; bits without a text are left out
    static QStringList texts(const Alarm_Bit_Set &set);
};
