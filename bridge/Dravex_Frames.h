#pragma once

#include "bridge/Dravex_Command.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The commands of one dravex command line, in the order they run.
struct Dravex_Plan {
    std::vector<Dravex_Command> commands;
    std::string refusal;  // when set, the line is refused and nothing runs
};

namespace Dravex_Frames {

using Password = std::array<std::uint8_t, 6>;
// Fills the six password bytes of a "-" argument; false when fewer than six came.
using Password_Reader = std::function<bool(Password &password)>;

// Signed decimal with leading blanks and one sign, up to the first non-digit; no digits
// read as 0, values beyond 32 bits as the nearest limit.
std::int32_t decimal_argument(const std::string &text);
std::uint16_t word_argument(const std::string &text);
std::uint8_t byte_argument(const std::string &text);

// Scans a whole command line (args[0] is the program name) into the commands it carries.
// In close_write, set_date_time, ab_work and contactors_hand_change a single "-" stands for
// the six password bytes, which the reader then supplies; each "-" takes the next six.
Dravex_Plan plan_command_line(const std::vector<std::string> &args,
                              const Password_Reader &read_password = {});

}
