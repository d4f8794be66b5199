#pragma once

#include "link/Link_Kind.h"
#include "parameters/Input_Register_Map.h"
#include "parameters/Poll_Block_Table.h"
#include "support/Sim_Process.h"

#include <QStringList>

// The Modbus TCP requests of the simulator's log as "function:where/count" (where: the start
// register in hex, or the file of a Read File Record in decimal), and the lists the program is
// to ask for.
namespace Modbus_Requests {

inline QString text(int function, int address, int count)
{
    if (function == 20)
        return QStringLiteral("20:%1/%2").arg(address).arg(count);
    return QStringLiteral("%1:0x%2/%3").arg(function).arg(address, 4, 16, QLatin1Char('0')).arg(count);
}

// every request that reached the simulator over Modbus TCP, from entry `from` on
inline QStringList logged(const Sim_Process &sim, int from = 0)
{
    QStringList out;
    const QList<Sim_Process::Log_Entry> log = sim.log();
    for (int i = from; i < log.size(); ++i)
        if (log.at(i).link == QLatin1String("tcp"))
            out << text(log.at(i).function, log.at(i).address, log.at(i).count);
    return out;
}

// the version check and the nine settings chunks
inline QStringList settings_read(bool version_check = true)
{
    QStringList out;
    if (version_check)
        out << text(4, 1, 1);
    for (int k = 0; k < 8; ++k)
        out << text(3, 0x5000 + 100 * k, 100);
    out << text(3, 0x5320, 87);
    return out;
}

// one poll pass over Modbus TCP: 38 reads, the long blocks in chunks of 100 registers
inline QStringList pass()
{
    QStringList out;
    for (Live_Block key : Poll_Block_Table::pass(Link_Kind::Modbus_Tcp)) {
        const Register_Block b = Poll_Block_Table::block(key).block;
        for (int start = b.start; start < b.end(); start += Input_Register_Map::max_request)
            out << text(4, start, std::min(Input_Register_Map::max_request, b.end() - start));
    }
    return out;
}

}
