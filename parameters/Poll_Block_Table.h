#pragma once

#include "link/Link_Kind.h"
#include "parameters/Live_Block.h"
#include "parameters/Register_Block.h"

#include <QByteArray>
#include <QVector>

struct Live_Values;

// One live block and its decoder: the register bytes of the whole block, checked already, into
// the live values.
struct Poll_Block
{
    using Decoder = void (*)(const QByteArray &data, Live_Values &values);

    Live_Block key;
    const char *name;
    Register_Block block;
    Decoder decode;
    bool over_modbus;  // a Modbus TCP pass reads it too
    bool over_snmp;    // an SNMP pass fills it (the alarms: its pass shows them itself)
};

// The poll pass as data: every live block in the order a pass reads it, each with its decoder
// and the links that read it. A block of more than Input_Register_Map::max_request registers
// goes in chunks. USB reads every block; Modbus TCP leaves out cell groups 5 to 8 and the
// external devices.
class Poll_Block_Table
{
public:
    static const QVector<Poll_Block> &blocks();
    static const Poll_Block &block(Live_Block key);
    // the blocks one pass over the link reads, in order; the first is the heartbeat
    static QVector<Live_Block> pass(Link_Kind link);
    static constexpr Live_Block heartbeat = Live_Block::General_Information;
    // the link fills the block (USB every block)
    static bool read_over(Live_Block key, Link_Kind link);
    // the block's values as before any read
    static void forget(Live_Block key, Live_Values &values);
};
