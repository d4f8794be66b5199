#pragma once

#include <QSet>
#include <QString>
#include <QVector>

// Whether a walked table came whole. The agent walks a table column by column; a walk that
// stopped early (the view ended inside the table, the output stopped inside a line) or a row
// that lacks a column leaves one column with rows another has not. Whole: every row that any
// column brought has every column, and no line was cut. A table with no row at all is whole.
// Pure: runs on any thread.
class Snmp_Table_Shape
{
public:
    explicit Snmp_Table_Shape(int columns);

    // a line of column c for the row of this instance
    void add(int column, const QString &instance);
    // the output stopped inside one of the table's lines
    void cut_short() { cut = true; }

    bool whole() const;

private:
    QVector<QSet<QString>> rows;
    bool cut = false;
};
