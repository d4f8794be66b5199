#pragma once

#include "parameters/Register_Block.h"

#include <QByteArray>

// The progress of a block read in chunks: the next chunk's start and count, whether its reply
// completes the block, and the register data gathered so far.
struct Chunk_Window
{
    explicit Chunk_Window(const Register_Block &block) : block(block) { reset(); }

    Register_Block block;
    int start = 0;
    int count = 0;
    bool last_chunk = false;
    QByteArray data;
    bool missed = false;  // a chunk failed its check: the block is not decoded

    // back to the block's first chunk, no data
    void reset();
    // on to the chunk after the one just received
    void advance();
};
