#pragma once

#include "snmp/Snmp_Command_Line.h"

#include <QString>
#include <QStringList>
#include <QVector>

// One snmpbulkwalk of a read: a MIB group or table walked whole, or one scalar instance.
struct Snmp_Walk
{
    QString object;
    Snmp_Command_Line::Walk_Form form = Snmp_Command_Line::Walk_Form::Hex;

    // the objects walked in order, each with "-O x" ("psDzuTable", the poll's groups)
    static QVector<Snmp_Walk> hex_walks(const QStringList &objects)
    {
        QVector<Snmp_Walk> walks;
        for (const QString &object : objects)
            walks.append({object, Snmp_Command_Line::Walk_Form::Hex});
        return walks;
    }
};
