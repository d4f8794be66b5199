/*
 * Keeps the switches in one list in setting order. set and clear find entries by same_target. take
 * returns the first matching rule and counts its use, removing a limited rule when its count
 * reaches zero.
 */
#include "sim/Fault_Switches.h"

void Fault_Switches::set(const Fault_Rule &rule)
{
    for (auto &r : list) {
        if (r.same_target(rule)) {
            r = rule;
            return;
        }
    }
    list.append(rule);
}

bool Fault_Switches::clear(const Fault_Rule &target)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].same_target(target)) {
            list.removeAt(i);
            return true;
        }
    }
    return false;
}

void Fault_Switches::clear_all()
{
    list.clear();
}

std::optional<Fault_Rule> Fault_Switches::take(Sim_Link link, int function, int address)
{
    for (int i = 0; i < list.size(); ++i) {
        if (!list[i].matches(link, function, address))
            continue;
        // The copy is taken before the count drops, so the caller sees the count as it was before
        // this hit.
        const Fault_Rule hit = list[i];
        // Unlimited rules (-1) are never counted down or removed.
        if (list[i].remaining > 0 && --list[i].remaining == 0)
            list.removeAt(i);
        return hit;
    }
    return std::nullopt;
}
