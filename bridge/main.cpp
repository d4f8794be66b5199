// dravex: carries one request to the KRD-7 controller over USB and prints the reply bytes.
#include "bridge/Dravex_Console.h"
#include "bridge/Dravex_Exchange.h"
#include "bridge/Dravex_Frames.h"

#include <csignal>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    // a closed standard output must not end the program
    std::signal(SIGPIPE, SIG_IGN);

    const std::vector<std::string> args(argv, argv + argc);
    const Dravex_Plan plan = Dravex_Frames::plan_command_line(args);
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
