#pragma once

#include "snmp/Snmp_Line.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// One entry of the controller's journal as the event log shows it: its four cells and whether
// the row is shown. A cell whose line the walk did not bring is empty.
struct Snmp_Journal_Row
{
    QString number; // the row's index in the table, "1" first
    QString time;   // "DD.MM.YYYY hh:mm:ss", the controller's own time
    QString kind;
    QString event;
    bool shown = false;
};

// What one walk of psExtJournalTable gave. Not answered: the tool printed nothing, or only that
// the agent has no such table; the page then stays as it was. Answered with no rows: the
// controller's journal is empty.
struct Snmp_Journal
{
    bool answered = false;
    // every entry came with its four columns and no line was cut short; a journal that is not
    // whole is not shown
    bool whole = false;
    bool cut = false; // the table held more entries than the log has rows
    QVector<Snmp_Journal_Row> rows; // in the order the agent walks them
};

// The event-log walk as a codec. Each of the four columns (number, time, kind, event) is matched
// on its own: entry i (0 first) takes the i-th line of a column when that line carries index
// i + 1. The kinds and events have texts of their own over SNMP. Pure: runs on any thread.
class Snmp_Journal_Decoder
{
public:
    static constexpr int max_rows = 10000;
    static QString table() { return QStringLiteral("psExtJournalTable"); }

    // the kind cell of a psExtJournalMode value; mode_number: the number the settings-save
    // texts take their first byte from (0 for the plain kinds); shown: the row is shown
    static QString kind_text(const QByteArray &value, quint16 *mode_number, bool *shown);
    // the event cell of a psExtJournalEvent value with the row's mode number
    static QString event_text(const QByteArray &value, quint16 mode_number);

    static Snmp_Journal decode(const QVector<Snmp_Line> &lines);
    static Snmp_Journal decode_output(const QByteArray &output);
};
