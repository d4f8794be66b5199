#pragma once

#include <QVector>

// The six device files of each kind of battery test, used as a ring, and the places of the four
// latest tests in it. The newest slot (0 to 5) comes from the general information; a slot
// outside 0 to 5 names no file, so nothing is read for it.
class Test_Files
{
public:
    enum class Kind { Standard, Short };

    static constexpr int ring_files = 6;
    static constexpr int shown_tests = 4;
    static constexpr int records_per_group = 16;
    static constexpr int groups = 22;
    static constexpr int last_group_record = records_per_group * (groups - 1); // 336

    // {16 .. 21} or {32 .. 37}
    static QVector<int> files(Kind kind);
    static bool valid_slot(int newest_slot) { return newest_slot >= 0 && newest_slot < ring_files; }

    // the file of the place-th latest test: place 0 the newest, 3 the fourth latest;
    // 0 for a slot outside 0..5 or a place outside 0..3
    static int file_of_place(Kind kind, int newest_slot, int place);
    // the place (0 newest .. 3 fourth latest) whose test lies in file; -1 for none
    static int place_of_file(Kind kind, int newest_slot, int file);
    // the file after file in the ring
    static int next_file(Kind kind, int file);
    // the four files a read visits, fourth latest first; empty for a slot outside 0..5
    static QVector<int> read_order(Kind kind, int newest_slot);
};
