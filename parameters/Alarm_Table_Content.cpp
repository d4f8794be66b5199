#include "parameters/Alarm_Table_Content.h"

#include "parameters/Alarm_Texts.h"

#include <algorithm>

// Masks the live bits once per column and turns each result into texts. Only relay columns 2 to 1
// + relay_count count towards relay_rows, so a count of 2 uses columns 2 and 3. A count of 0 gives
// relays_shown 0 and relay_rows 0.
Alarm_Table_Content Alarm_Table_Content::build(const Alarm_Bit_Set &live,
                                               const std::array<Alarm_Bit_Set, columns> &masks,
                                               int relay_count)
{
    Alarm_Table_Content c;
    for (size_t i = 0; i < masks.size(); ++i)
        c.texts[i] = Alarm_Texts::texts(live.masked(masks[i]));
    c.alarm_rows = std::max(c.texts[0].size(), c.texts[1].size());
    if (relay_count >= 1 && relay_count <= max_relays)
        for (int r = 0; r < relay_count; ++r)
            c.relay_rows = std::max(c.relay_rows, int(c.texts[size_t(2 + r)].size()));
    c.relays_shown = relay_count >= 0 && relay_count <= max_relays ? relay_count : -1;
    return c;
}
