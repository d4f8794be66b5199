#pragma once

#include "bridge/Dravex_Command.h"

#include <cstdint>
#include <vector>

class Dravex_Console;

// Carries one command to the controller through the krd7 library and prints the reply.
class Dravex_Exchange
{
public:
    explicit Dravex_Exchange(Dravex_Console &console);

    // False when no device could be opened; the program then ends.
    bool run(const Dravex_Command &command);

private:
    // The first `length` reply bytes; "ERROR" when the frame of `received` bytes is shorter
    // than its length byte says.
    void print(const std::vector<std::uint8_t> &reply, std::uint32_t received, std::uint32_t length);

    Dravex_Console &console_;
};
