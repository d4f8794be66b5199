#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How a command talks to the controller and what it prints. Every kind prints "ERROR" in
// place of a reply frame that holds fewer bytes than its length byte says.
enum class Dravex_Exchange_Kind {
    Read,           // read, eventlog, point_one, tests: "ERROR" when the frame did not go out
    Open_Write,     // one read, the first 7 reply bytes printed
    Write,          // one read, the first 6 reply bytes printed
    Write_And_Poll  // reads every 500 ms until a reply comes or the poll bound is reached
};

// One decoded command: the frame as handed to the device library and its reply handling.
struct Dravex_Command {
    std::string word;
    std::vector<std::uint8_t> frame;  // exactly the bytes sent
    Dravex_Exchange_Kind kind = Dravex_Exchange_Kind::Read;
    std::uint32_t read_size = 0;      // size handed to krd7_read: the whole reply buffer
    std::uint32_t print_length = 0;   // reply bytes written to standard output
};
