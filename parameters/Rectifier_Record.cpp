/*
 * Decodes the rectifier block into a Rectifier_Record, three registers per module; bytes past 540
 * registers are ignored and registers missing from a short reply read 0.
 */
#include "parameters/Rectifier_Record.h"

#include "parameters/Register_Reader.h"

Rectifier_Record Rectifier_Record::decode(const QByteArray &data)
{
    const QByteArray block = data.left(2 * register_count);
    const Register_Reader in(block);
    Rectifier_Record r;
    for (int i = 0; i < module_count; ++i) {
        Module &m = r.modules[size_t(i)];
        m.voltage = in.u16(3 * i);
        m.current = in.u16(3 * i + 1);
        m.state = in.u16(3 * i + 2);
    }
    return r;
}
