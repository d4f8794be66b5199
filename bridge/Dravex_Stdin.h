#pragma once

#include <cstddef>
#include <cstdint>

// Standard input as raw bytes: how the monitoring password reaches dravex without showing in
// the process list. Reads only the bytes asked for, so a caller that keeps its end open
// never makes the program wait for more.
class Dravex_Stdin
{
public:
    // Fills all `size` bytes; false at the end of the input, on a read error, or when they
    // have not all come within timeout_ms.
    static bool read_exactly(std::uint8_t *data, std::size_t size, int timeout_ms);
};
