#pragma once

#include "parameters/Live_Block.h"

#include <QByteArray>

// One live block rebuilt from SNMP objects: its key and its register bytes, for
// Live_Values_Model::take_block like a checked USB or Modbus TCP reply.
struct Snmp_Block
{
    Live_Block key = Live_Block::General_Information;
    QByteArray data;
};
