#include "parameters/Live_Values_Model.h"

#include "parameters/Poll_Block_Table.h"

Live_Values_Model::Live_Values_Model(QObject *parent) : QObject(parent) {}

void Live_Values_Model::take_block(int index, const QByteArray &data)
{
    const QVector<Poll_Block> &table = Poll_Block_Table::blocks();
    if (index < 0 || index >= table.size() || !table[index].decode)
        return;
    table[index].decode(data, live);
    emit block_changed(index);
    if (index == Poll_Block_Table::heartbeat)
        emit general_information_changed(live.general_information);
}
