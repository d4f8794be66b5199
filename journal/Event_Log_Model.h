#pragma once

#include "journal/Event_Record.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

// The rows of the event log page: the shown events, newest first, with the columns "№",
// "Время события", "Тип", "Событие". Row r is number r + 1. The texts are made when asked for,
// so a new log costs only the walk over the ring.
class Event_Log_Model : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Number, Time, Kind, Event, Column_Count };

    explicit Event_Log_Model(QObject *parent = nullptr);

    // the 12288 ring records (entry k for ring index k), the newest index and the controller's
    // time zone (quarter hours): the rows become the shown events of the walk, newest first.
    // An index outside the ring shows no row.
    void show_ring(const QVector<Event_Record> &records, int newest_index, qint16 time_zone);
    // rows given directly, newest first (the transports that read the journal in another form)
    void show_records(const QVector<Event_Record> &newest_first, qint16 time_zone);
    void clear();

    const QVector<Event_Record> &records() const { return rows; }
    qint16 time_zone() const { return zone; }
    // the text of one cell, as the table shows it
    QString cell_text(int row, int column) const;
    // the text of a cell of the row that shows record r (row counted from 0); no model needed,
    // so any thread may make the texts of a copy of the records
    static QString text_of(const Event_Record &r, int row, int column, qint16 zone);
    // the four texts of a row
    QStringList row_texts(int row) const;

    static QStringList header_labels();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QVector<Event_Record> rows;
    qint16 zone = 0;
};
