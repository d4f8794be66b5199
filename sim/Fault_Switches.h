#pragma once

#include "sim/Fault_Rule.h"

#include <QList>
#include <optional>

// The active fault switches, in the order they were set; the first that matches a request
// takes it.
class Fault_Switches
{
public:
    // a rule for the same link, function and address replaces the older one
    void set(const Fault_Rule &rule);
    // removes the rule of that link, function and address; false when there was none
    bool clear(const Fault_Rule &target);
    void clear_all();
    QList<Fault_Rule> rules() const { return list; }

    // the rule that hits this request, its count taken down by one
    std::optional<Fault_Rule> take(Sim_Link link, int function, int address);

private:
    QList<Fault_Rule> list;
};
