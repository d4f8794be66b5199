#pragma once

#include "journal/Control_Point_Block.h"
#include "journal/Test_Info_Record.h"
#include "link/Link_Kind.h"

#include <QVector>

// The control points of one stored standard test as read from its file: the point records of
// the 22 groups in order and, eight a point, the blocks of battery groups 1 to 8 (the block of
// group g + 1 at point i is entry 8i + g).
struct Control_Points
{
    static constexpr int groups_per_point = 8;

    QVector<Test_Info_Record> points;
    QVector<Control_Point_Block> blocks;
    Link_Kind source = Link_Kind::None;  // the link they were read over

    // the points the table shows: from the first up to the first not in use
    int shown_count() const;
    // the block of group (0..7) at point i; nullptr when it was not read
    const Control_Point_Block *block(int point, int group) const;
};
