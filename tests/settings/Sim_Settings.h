#pragma once

#include "support/Sim_Process.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QStringList>

// The simulated controller's settings as the program sees them over USB.
namespace Sim_Settings {

// holding registers 0x5000..0x5376 read with the real dravex, nine chunks; empty on any failure
QByteArray read_image();

// runs dravex once with these arguments and returns its standard output
QByteArray run_dravex(const QStringList &arguments);

// (start, count) of every write (function 16) in the log from entry `from` on
QList<QPair<int, int>> writes(const Sim_Control &sim, int from = 0);

// a number from the simulator's "status" line, -1 when missing
qint64 status_value(const Sim_Control &sim, const QString &key);

// the arguments of every dravex this process runs right now, each line joined by blanks
QStringList dravex_command_lines();

}
