#pragma once

#include <cstddef>
#include <string>

// Standard output as raw bytes; a failed write leaves one line on standard error.
class Dravex_Console
{
public:
    void put(const void *data, std::size_t size);
    void put(const std::string &text);
    static void error_line(const std::string &text);
};
