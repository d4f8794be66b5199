/*
 * Holds the rows in one of two forms, chosen by from_records: ring records whose cell texts
 * record_text() makes on each call, or rows handed with ready texts. text(), texts() and row()
 * read either form alike, and only handed rows can be hidden.
 */
#include "journal/Event_Log_Rows.h"

#include "journal/Event_Texts.h"

Event_Log_Rows Event_Log_Rows::of_records(const QVector<Event_Record> &newest_first,
                                          qint16 time_zone)
{
    Event_Log_Rows rows;
    rows.records = newest_first;
    rows.zone = time_zone;
    return rows;
}

Event_Log_Rows Event_Log_Rows::of_rows(const QVector<Event_Log_Row> &given_rows,
                                       qint16 time_zone)
{
    Event_Log_Rows rows;
    // from_records starts true, so only this factory switches to the handed form. Hidden rows are
    // counted here once, so any_hidden() needs no scan.
    rows.from_records = false;
    rows.given = given_rows;
    rows.zone = time_zone;
    for (const Event_Log_Row &r : given_rows)
        if (r.hidden)
            ++rows.hidden_count;
    return rows;
}

QString Event_Log_Rows::text(int row, int column) const
{
    // Row -1 or row size() gives an empty text rather than reaching at().
    if (row < 0 || row >= size())
        return QString();
    if (from_records)
        return record_text(records.at(row), row, column, zone);
    const Event_Log_Row &r = given.at(row);
    switch (column) {
    case Number:
        return r.number;
    case Time:
        return r.time;
    case Kind:
        return r.kind;
    case Event:
        return r.event;
    default:
        return QString();
    }
}

QStringList Event_Log_Rows::texts(int row) const
{
    QStringList cells;
    for (int column = 0; column < Column_Count; ++column)
        cells << text(row, column);
    return cells;
}

Event_Log_Row Event_Log_Rows::row(int row) const
{
    if (!from_records)
        return row >= 0 && row < given.size() ? given.at(row) : Event_Log_Row();
    // A row made from records is never hidden: its texts are built one cell at a time and hidden
    // keeps its default.
    Event_Log_Row r;
    r.number = text(row, Number);
    r.time = text(row, Time);
    r.kind = text(row, Kind);
    r.event = text(row, Event);
    return r;
}

bool Event_Log_Rows::hidden(int row) const
{
    return !from_records && row >= 0 && row < given.size() && given.at(row).hidden;
}

QString Event_Log_Rows::record_text(const Event_Record &r, int row, int column, qint16 zone)
{
    switch (column) {
    case Number:
        // The number comes from the row position, not the record: row 0 shows "1".
        return QString::number(row + 1);
    case Time:
        return Event_Texts::time_text(r.time, zone);
    case Kind:
        return Event_Texts::kind_text(r);
    case Event:
        return Event_Texts::event_text(r);
    default:
        return QString();
    }
}
