#pragma once

#include <algorithm>
#include <vector>

// the median of the timings of a benchmark's runs; 0 without runs
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
