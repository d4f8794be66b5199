/*
 * Steps a window through a block in chunks of at most Input_Register_Map::max_request registers,
 * flagging the chunk that reaches the block's end.
 */
#include "parameters/Chunk_Window.h"

#include "parameters/Input_Register_Map.h"

#include <algorithm>

void Chunk_Window::reset()
{
    start = block.start;
    count = std::min(Input_Register_Map::max_request, block.count);
    last_chunk = start + count >= block.end();
    data.clear();
    missed = false;
}

void Chunk_Window::advance()
{
    start += Input_Register_Map::max_request;
    // Each chunk before the last holds the full maximum, so the start moves by it, and the final
    // chunk takes only what remains before block.end().
    count = std::min(Input_Register_Map::max_request, block.end() - start);
    last_chunk = start + count >= block.end();
}
