#pragma once

#include "link/Mode_Operations.h"

#include <QString>

class Connection_Mode;

// The operations of a connection mode asked for by name, as the mode tests' tables give them:
// "apply" (the settings as read, the group capacity 321), "clock" (1700000000 s), "command"
// (start the short test), "contactor" (LLVD1 opened), "refresh", "event log", "standard",
// "short", "no points" (the control points of a place without a test). "apply wrong" and
// "clock wrong" carry a wrong monitoring password.
namespace Mode_Asks
{
// the scenario's monitoring password
inline const QString password = QStringLiteral("T3st01");

// the clock of the date-and-time page's editors at seconds (UTC)
Mode_Operations::Clock_Setting clock_at(quint32 seconds);

// true: queued
bool ask(Connection_Mode &mode, const QString &name);
}
