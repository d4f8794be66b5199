#pragma once

#include "bridge/Dravex_Command.h"

#include <cstdint>
#include <string>
#include <vector>

// The commands of one dravex command line, in the order they run.
struct Dravex_Plan {
    std::vector<Dravex_Command> commands;
    std::string refusal;  // when set, the line is refused and nothing runs
};

namespace Dravex_Frames {

// Signed decimal with leading blanks and one sign, up to the first non-digit; no digits
// read as 0, values beyond 32 bits as the nearest limit.
std::int32_t decimal_argument(const std::string &text);
std::uint16_t word_argument(const std::string &text);
std::uint8_t byte_argument(const std::string &text);

// Scans a whole command line (args[0] is the program name) into the commands it carries.
Dravex_Plan plan_command_line(const std::vector<std::string> &args);

}
