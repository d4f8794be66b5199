// dravex: carries one request to the KRD-7 controller over USB and prints the reply bytes.
// The guarded commands take "-" in place of the six password bytes and then read them raw
// from standard input, e.g. "dravex set_date_time - 101 67 161 0".
#include "bridge/Dravex_Console.h"
#include "bridge/Dravex_Exchange.h"
#include "bridge/Dravex_Frames.h"
#include "bridge/Dravex_Stdin.h"

#include <csignal>
#include <string>
#include <vector>

namespace {

// as long as the device library waits for a frame
constexpr int password_input_timeout_ms = 10000;

bool read_password(Dravex_Frames::Password &password)
{
    return Dravex_Stdin::read_exactly(password.data(), password.size(), password_input_timeout_ms);
}

}

int main(int argc, char **argv)
{
    // a closed standard output must not end the program
    std::signal(SIGPIPE, SIG_IGN);

    const std::vector<std::string> args(argv, argv + argc);
    const Dravex_Plan plan = Dravex_Frames::plan_command_line(args, read_password);
    if (!plan.refusal.empty()) {
        Dravex_Console::error_line(plan.refusal);
        return 0;
    }

    Dravex_Console console;
    Dravex_Exchange exchange(console);
    for (const Dravex_Command &command : plan.commands) {
        if (!exchange.run(command))
            break;
    }
    return 0;
}
