/*
 * Collects, for each column, the row instances a walk brought. The table is whole when no line was
 * cut and every column holds the same set.
 */
#include "snmp/Snmp_Table_Shape.h"

Snmp_Table_Shape::Snmp_Table_Shape(int columns) : rows(columns) {}

void Snmp_Table_Shape::add(int column, const QString &instance)
{
    if (column >= 0 && column < rows.size())
        rows[column].insert(instance);
}

bool Snmp_Table_Shape::whole() const
{
    if (cut)
        return false;
    for (const QSet<QString> &column : rows)
        if (column != rows.first())
            return false;
    return true;
}
