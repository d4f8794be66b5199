#pragma once

#include "parameters/Alarm_Bit_Set.h"

#include <QStringList>

#include <array>

// What the alarm page lists: the texts of the eight columns (alarm level 1, level 2, signal
// relays 1 to 6), each the live bits ANDed with that column's mask, and the row counts.
struct Alarm_Table_Content
{
    static constexpr int columns = 8;
    static constexpr int max_relays = 6;

    std::array<QStringList, columns> texts;
    int alarm_rows = 0;  // the longer of the two level columns
    int relay_rows = 0;  // the longest of the shown relay columns; 0 for a count outside 1..6
    // relay columns shown: 0..6; -1 for a relay count outside 0..6 (visibility left as it is)
    int relays_shown = -1;

    // masks: the eight mask blocks of the settings as last read, in column order
    static Alarm_Table_Content build(const Alarm_Bit_Set &live,
                                     const std::array<Alarm_Bit_Set, columns> &masks,
                                     int relay_count);
};
