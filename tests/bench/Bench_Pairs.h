#pragma once

#include "tests/bench/Bench_Median.h"

#include <QString>
#include <QTextStream>

#include <vector>

// A benchmark's reads, each beside the floor taken right after it under the same load: the
// program's time, its floor and their ratio per read, and the median ratio.
class Bench_Pairs
{
public:
    void add(double program_ms, double floor_ms)
    {
        program.push_back(program_ms);
        floor.push_back(floor_ms);
        ratio.push_back(floor_ms > 0 ? program_ms / floor_ms : 0);
    }
    int size() const { return int(ratio.size()); }
    double median_ratio() const { return median(ratio); }
    double median_program() const { return median(program); }
    double median_floor() const { return median(floor); }

    // one line a read, then the medians; within: the target of the median ratio
    void print(QTextStream &out, const QString &what, double within) const
    {
        for (size_t i = 0; i < ratio.size(); ++i)
            out << "  " << what << " " << i + 1 << ": " << QString::number(program[i], 'f', 1)
                << " ms, floor " << QString::number(floor[i], 'f', 1) << " ms, "
                << QString::number(ratio[i], 'f', 3) << "x\n";
        out << "  median: " << QString::number(median_program(), 'f', 1) << " ms, floor "
            << QString::number(median_floor(), 'f', 1) << " ms, median ratio "
            << QString::number(median_ratio(), 'f', 3) << "x "
            << (median_ratio() <= within ? "(within " : "(OVER ") << within << "x)\n";
    }

private:
    std::vector<double> program, floor, ratio;
};
