/*
 * Decodes the load block using at most its first 56 registers: voltage at register 0, current over
 * registers 1 and 2, state at 3, and the 52 breaker states at 4 to 55.
 */
#include "parameters/Load_Record.h"

#include "parameters/Register_Reader.h"

Load_Record Load_Record::decode(const QByteArray &data)
{
    const QByteArray block = data.left(2 * register_count);
    const Register_Reader in(block);
    Load_Record r;
    r.voltage = in.u16(0);
    r.current = in.u32(1);
    r.state = in.u16(3);
    for (int i = 0; i < breaker_count; ++i)
        r.breaker_states[size_t(i)] = in.u16(4 + i);
    return r;
}
