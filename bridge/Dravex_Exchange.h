#pragma once

#include "bridge/Dravex_Command.h"

class Dravex_Console;

// Carries one command to the controller through the krd7 library and prints the reply.
class Dravex_Exchange
{
public:
    explicit Dravex_Exchange(Dravex_Console &console);

    // False when no device could be opened; the program then ends.
    bool run(const Dravex_Command &command);

private:
    Dravex_Console &console_;
};
