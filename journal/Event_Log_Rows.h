#pragma once

#include "journal/Event_Record.h"

#include <QString>
#include <QStringList>
#include <QVector>

// One row of the event log page with the texts of its four cells: "№", "Время события", "Тип",
// "Событие". A hidden row keeps its place (and the numbers after it) but is neither shown nor
// exported.
struct Event_Log_Row
{
    QString number;
    QString time;
    QString kind;
    QString event;
    bool hidden = false;
};

// The rows of one event-log read, in the order the page shows them, and the time zone of their
// times (quarter hours; 0 when the source gives its times as the controller shows them). Over a
// register link the rows are the shown ring records, newest first, whose texts are made when
// asked for, so a log costs only the walk over the ring; an agent hands its rows with their
// texts. Copies are cheap, and any thread may make the texts of a copy.
class Event_Log_Rows
{
public:
    enum Column { Number, Time, Kind, Event, Column_Count };

    Event_Log_Rows() = default;
    // shown ring records, newest first: row r is number r + 1
    static Event_Log_Rows of_records(const QVector<Event_Record> &newest_first, qint16 time_zone);
    // rows with their texts
    static Event_Log_Rows of_rows(const QVector<Event_Log_Row> &rows, qint16 time_zone = 0);

    int size() const { return from_records ? records.size() : given.size(); }
    bool isEmpty() const { return size() == 0; }
    qint16 time_zone() const { return zone; }
    // the text of one cell; empty outside the rows
    QString text(int row, int column) const;
    QStringList texts(int row) const;
    Event_Log_Row row(int row) const;
    bool hidden(int row) const;
    bool any_hidden() const { return hidden_count > 0; }
    // the ring records the rows were made from (none for rows handed with their texts)
    const QVector<Event_Record> &ring_records() const { return records; }

    // the text of a cell of the row that shows record r (row counted from 0)
    static QString record_text(const Event_Record &r, int row, int column, qint16 zone);

private:
    bool from_records = true;
    QVector<Event_Record> records;
    QVector<Event_Log_Row> given;
    qint16 zone = 0;
    int hidden_count = 0;
};
