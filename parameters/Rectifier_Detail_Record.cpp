/*
 * Decodes the rectifier detail block, five registers per module, into a Rectifier_Detail_Record.
 */
#include "parameters/Rectifier_Detail_Record.h"

#include "parameters/Register_Reader.h"

Rectifier_Detail_Record Rectifier_Detail_Record::decode(const QByteArray &data)
{
    const QByteArray block = data.left(2 * register_count);
    const Register_Reader in(block);
    Rectifier_Detail_Record r;
    for (int i = 0; i < module_count; ++i) {
        Module &m = r.modules[size_t(i)];
        // Module 2 starts at register 10: its id from registers 10 and 11, voltage from 12,
        // current from 13, temperature from 14.
        m.id = in.u32(5 * i);
        m.ac_voltage = in.u16(5 * i + 2);
        m.input_current = in.u16(5 * i + 3);
        m.temperature = in.u16(5 * i + 4);
    }
    return r;
}
