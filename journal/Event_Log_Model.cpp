/*
 * Feeds the event log table either all at once or one batch per event-loop turn. The counter
 * showing numbers each new show, so a batch chain left over from an earlier show stops. rowCount
 * reports only the rows applied so far.
 */
#include "journal/Event_Log_Model.h"

#include "journal/Event_Ring.h"

#include <QDebug>
#include <QTimer>

Event_Log_Model::Event_Log_Model(QObject *parent) : QAbstractTableModel(parent) {}

void Event_Log_Model::show_rows(const Event_Log_Rows &rows)
{
    // Bumping the serial stops any batch chain still pending from an earlier show.
    ++showing;
    beginResetModel();
    shown = rows;
    applied = shown.size();
    endResetModel();
}

void Event_Log_Model::show_rows_in_batches(const Event_Log_Rows &rows)
{
    const quint64 serial = ++showing;
    beginResetModel();
    shown = rows;
    applied = 0;
    endResetModel();
    // The reset shows zero rows; the rows then appear in batches, starting with the next
    // event-loop turn.
    QTimer::singleShot(0, this, [this, serial]() { apply_next(serial); });
}

void Event_Log_Model::apply_next(quint64 serial)
{
    if (serial != showing)
        return;
    // At least one row is added each turn, even when batch_rows is 0 or negative. Example: 250
    // rows with batch_rows 100 arrive as 100, 100 and 50 over three turns. With no rows, count is
    // 0 and rows_applied is emitted at once.
    const int count = qMin(qMax(1, batch_rows), shown.size() - applied);
    if (count > 0) {
        beginInsertRows(QModelIndex(), applied, applied + count - 1);
        applied += count;
        endInsertRows();
    }
    if (applied < shown.size())
        QTimer::singleShot(0, this, [this, serial]() { apply_next(serial); });
    else
        emit rows_applied();
}

void Event_Log_Model::show_ring(const QVector<Event_Record> &records, int newest_index,
                                qint16 time_zone)
{
    qDebug().noquote() << "Индекс последнего события:" << newest_index;
    show_records(Event_Ring::shown_records(records, newest_index), time_zone);
}

void Event_Log_Model::show_records(const QVector<Event_Record> &newest_first, qint16 time_zone)
{
    show_rows(Event_Log_Rows::of_records(newest_first, time_zone));
}

void Event_Log_Model::clear()
{
    // Clearing keeps the current time zone.
    show_rows(Event_Log_Rows::of_records({}, shown.time_zone()));
}

QStringList Event_Log_Model::header_labels()
{
    return {QStringLiteral("№"), QStringLiteral("Время события"), QStringLiteral("Тип"),
            QStringLiteral("Событие")};
}

int Event_Log_Model::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : applied;
}

int Event_Log_Model::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Column_Count;
}

QVariant Event_Log_Model::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole || index.row() >= applied)
        return QVariant();
    return cell_text(index.row(), index.column());
}

QVariant Event_Log_Model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // value gives an empty string for a section past the labels.
    return header_labels().value(section);
}
