// A stand-in for a tool that prints its output through stdio and never flushes it, as the
// net-snmp tools do: "krd7-stdio-lines <count> <ms>" prints count walk lines, one every ms
// milliseconds, then ends with exit code 0. Written to a pipe, stdio holds the lines back in
// blocks; written to a terminal, each line goes out as it is printed.

#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int argc, char *argv[])
{
    if (argc != 3)
        return 2;
    const int count = std::atoi(argv[1]);
    const long ms = std::atol(argv[2]);
    const timespec pause{ms / 1000, (ms % 1000) * 1000000L};
    for (int i = 1; i <= count; ++i) {
        std::printf("ZELMOR-KRD7::psCommon.%d = INTEGER: %d\n", i, i);
        nanosleep(&pause, nullptr);
    }
    return 0;
}
