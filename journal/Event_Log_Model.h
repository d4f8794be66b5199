#pragma once

#include "journal/Event_Log_Rows.h"
#include "journal/Event_Record.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

// The rows of the event log page, with the columns "№", "Время события", "Тип", "Событие", as
// the last read handed them (Event_Log_Rows): over a register link the shown events newest
// first, row r number r + 1; an agent's rows as it gave them, some of them hidden.
class Event_Log_Model : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Number, Time, Kind, Event, Column_Count };

    explicit Event_Log_Model(QObject *parent = nullptr);

    void show_rows(const Event_Log_Rows &shown);
    // the same, handed to the views batch_rows at a time, each batch on its own turn of the
    // event loop, so that a long log never holds the window; rows_applied() when all are in.
    // A new show or clear drops the batches still to come.
    void show_rows_in_batches(const Event_Log_Rows &shown);
    bool applying() const { return applied < shown.size(); }
    int batch_rows = 1000;
    // the 12288 ring records (entry k for ring index k), the newest index and the controller's
    // time zone (quarter hours): the rows become the shown events of the walk, newest first.
    // An index outside the ring shows no row.
    void show_ring(const QVector<Event_Record> &records, int newest_index, qint16 time_zone);
    // ring records given directly, newest first
    void show_records(const QVector<Event_Record> &newest_first, qint16 time_zone);
    void clear();

    const Event_Log_Rows &rows() const { return shown; }
    qint16 time_zone() const { return shown.time_zone(); }
    // the text of one cell, as the table shows it
    QString cell_text(int row, int column) const { return shown.text(row, column); }
    // the text of a cell of the row that shows ring record r (row counted from 0); no model
    // needed, so any thread may make the texts of a copy of the records
    static QString text_of(const Event_Record &r, int row, int column, qint16 zone)
    {
        return Event_Log_Rows::record_text(r, row, column, zone);
    }
    // the four texts of a row
    QStringList row_texts(int row) const { return shown.texts(row); }
    bool row_hidden(int row) const { return shown.hidden(row); }

    static QStringList header_labels();

signals:
    // the rows of show_rows_in_batches() are all in the model
    void rows_applied();

public:

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void apply_next(quint64 serial);

    Event_Log_Rows shown;
    int applied = 0;      // the rows the views have been told of
    quint64 showing = 0;  // moves on with every show: older batches are dropped
};
