#pragma once

// One live-parameter block: input registers (function 4) from start, count of them.
struct Register_Block
{
    int start = 0;
    int count = 0;

    int end() const { return start + count; }
    int byte_count() const { return 2 * count; }
    bool operator==(const Register_Block &other) const
    {
        return start == other.start && count == other.count;
    }
};
