/*
 * Phase p has its voltage at register 2p and its state at 2p + 1, so L3 sits at 4 and 5, followed
 * by register 6.
 */
#include "parameters/Mains_Record.h"

#include "parameters/Register_Reader.h"

Mains_Record Mains_Record::decode(const QByteArray &data)
{
    const QByteArray block = data.left(2 * register_count);
    const Register_Reader in(block);
    Mains_Record r;
    for (int p = 0; p < phase_count; ++p) {
        r.voltage[size_t(p)] = in.u16(2 * p);
        r.state[size_t(p)] = in.u16(2 * p + 1);
    }
    r.register_6 = in.u16(6);
    return r;
}
