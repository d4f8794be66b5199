#pragma once

#include <QStringList>

class Connection_Mode;

// What a connection mode told of its operations, one line a result signal in the order they
// came: "written accepted", "clock lost", "command 2 refused", "contactor accepted",
// "event log done", "tests failed", "points 3 cancelled".
namespace Mode_Results
{
void record(Connection_Mode &mode, QStringList &told);
}
