#pragma once

#include "journal/Event_Log_Rows.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>

// The event-log workbook: one worksheet "Журнал событий" with the plant's title and serial
// number, the column heads and one row per shown event, in the order the event log page shows
// them (columns №, kind, date and time, text). Built from a copy of the page's rows, so it
// may run on any thread.
class Event_Log_Workbook
{
public:
    struct Input
    {
        Event_Log_Rows rows;  // the page's rows
        quint32 serial_number = 0;
        QString description;
    };

    // the rows a workbook would hold; false when none (the page shows no event with a time)
    static bool has_rows(const Input &input);
    // one "Row" per exported event; done counts the rows made so far, for a progress bar
    static QStringList event_rows(const Input &input, std::atomic<int> *done = nullptr);
    // the table's "ss:ExpandedRowCount"
    static int expanded_row_count(const Input &input);
    // the whole document around the event rows
    static QString document(const Input &input, const QStringList &rows);
};
