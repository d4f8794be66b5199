#pragma once

#include <QByteArray>

// One live block rebuilt from SNMP objects: its index in Poll_Block_Table and its register
// bytes, for Live_Values_Model::take_block like a checked USB or Modbus TCP reply.
struct Snmp_Block
{
    int index = -1;
    QByteArray data;
};
