#include "journal/Event_Log_Model.h"

#include "journal/Event_Ring.h"
#include "journal/Event_Texts.h"

#include <QDebug>

Event_Log_Model::Event_Log_Model(QObject *parent) : QAbstractTableModel(parent) {}

void Event_Log_Model::show_ring(const QVector<Event_Record> &records, int newest_index,
                                qint16 time_zone)
{
    qDebug().noquote() << "Индекс последнего события:" << newest_index;
    show_records(Event_Ring::shown_records(records, newest_index), time_zone);
}

void Event_Log_Model::show_records(const QVector<Event_Record> &newest_first, qint16 time_zone)
{
    beginResetModel();
    rows = newest_first;
    zone = time_zone;
    endResetModel();
}

void Event_Log_Model::clear()
{
    show_records({}, zone);
}

QString Event_Log_Model::cell_text(int row, int column) const
{
    if (row < 0 || row >= rows.size())
        return QString();
    return text_of(rows.at(row), row, column, zone);
}

QString Event_Log_Model::text_of(const Event_Record &r, int row, int column, qint16 zone)
{
    switch (column) {
    case Number:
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

QStringList Event_Log_Model::row_texts(int row) const
{
    QStringList texts;
    for (int column = 0; column < Column_Count; ++column)
        texts << cell_text(row, column);
    return texts;
}

QStringList Event_Log_Model::header_labels()
{
    return {QStringLiteral("№"), QStringLiteral("Время события"), QStringLiteral("Тип"),
            QStringLiteral("Событие")};
}

int Event_Log_Model::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows.size();
}

int Event_Log_Model::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Column_Count;
}

QVariant Event_Log_Model::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return QVariant();
    return cell_text(index.row(), index.column());
}

QVariant Event_Log_Model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return header_labels().value(section);
}
