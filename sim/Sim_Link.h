#pragma once

#include <QString>

// The two ways a client reaches the simulated controller.
enum class Sim_Link { usb, tcp };

inline QString sim_link_name(Sim_Link link)
{
    return link == Sim_Link::usb ? QStringLiteral("usb") : QStringLiteral("tcp");
}
