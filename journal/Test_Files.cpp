/*
 * Maps the six-file ring of each test kind onto the four latest tests: place p lies p slots behind
 * the newest slot, wrapping round the ring.
 */
#include "journal/Test_Files.h"

QVector<int> Test_Files::files(Kind kind)
{
    const int first = kind == Kind::Standard ? 16 : 32;
    QVector<int> out;
    for (int i = 0; i < ring_files; ++i)
        out.append(first + i);
    return out;
}

int Test_Files::file_of_place(Kind kind, int newest_slot, int place)
{
    if (!valid_slot(newest_slot) || place < 0 || place >= shown_tests)
        return 0;
    // Example: newest slot 1, place 3 gives (1 + 6 - 3) % 6 = 4, so file 20 for standard tests or
    // 36 for short ones.
    return files(kind).at((newest_slot + ring_files - place) % ring_files);
}

int Test_Files::place_of_file(Kind kind, int newest_slot, int file)
{
    for (int place = 0; place < shown_tests; ++place) {
        const int f = file_of_place(kind, newest_slot, place);
        // f != 0 keeps an invalid slot from matching a file argument of 0.
        if (f != 0 && f == file)
            return place;
    }
    return -1;
}

int Test_Files::next_file(Kind kind, int file)
{
    const QVector<int> table = files(kind);
    const int at = table.indexOf(file);
    // A file outside the ring restarts at the ring's first file; 21 goes on to 16.
    return at < 0 ? table.first() : table.at((at + 1) % ring_files);
}

QVector<int> Test_Files::read_order(Kind kind, int newest_slot)
{
    QVector<int> order;
    // Places 3 down to 0, so the newest file is read last.
    for (int place = shown_tests - 1; place >= 0 && valid_slot(newest_slot); --place)
        order.append(file_of_place(kind, newest_slot, place));
    return order;
}
