#pragma once

#include "parameters/Register_Block.h"

#include <QByteArray>
#include <QVector>

struct Live_Values;

// One live block of a poll pass and its decoder: the register bytes of the whole block, checked
// already, into the live values.
struct Poll_Block
{
    using Decoder = void (*)(const QByteArray &data, Live_Values &values);

    const char *name;
    Register_Block block;
    Decoder decode;  // nullptr: read as the heartbeat of the link only
};

// The poll pass as data: every live block in the order a pass reads it. USB and Modbus TCP read
// the same list; a block of more than Input_Register_Map::max_request registers goes in chunks.
class Poll_Block_Table
{
public:
    static const QVector<Poll_Block> &blocks();
    // the index of a block in the pass, -1 for none
    static int index_of(const Register_Block &block);
    // the index of the general-information block, whose answer tells whether the link is alive
    static constexpr int heartbeat = 0;
};
