#include "parameters/Ammeter_Record.h"

#include "parameters/Register_Reader.h"

// Registers are paired per cabinet: cabinet c has its current at register 2c and its link state at
// 2c + 1, so cabinet 3 uses registers 6 and 7.
Ammeter_Record Ammeter_Record::decode(const QByteArray &data)
{
    const QByteArray block = data.left(2 * register_count);
    const Register_Reader in(block);
    Ammeter_Record r;
    for (int c = 0; c < cabinet_count; ++c) {
        r.current[size_t(c)] = in.u16(2 * c);
        r.link[size_t(c)] = in.u16(2 * c + 1);
    }
    return r;
}
