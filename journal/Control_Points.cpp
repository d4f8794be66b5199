/*
 * Answers which points the table shows and where a point's group block lies in the flat block
 * list.
 */
#include "journal/Control_Points.h"

int Control_Points::shown_count() const
{
    int n = 0;
    while (n < points.size() && points.at(n).in_use())
        ++n;
    return n;
}

const Control_Point_Block *Control_Points::block(int point, int group) const
{
    // Example: point 2, group 3 is entry 19.
    const int at = groups_per_point * point + group;
    if (point < 0 || group < 0 || group >= groups_per_point || at >= blocks.size())
        return nullptr;
    return &blocks.at(at);
}
