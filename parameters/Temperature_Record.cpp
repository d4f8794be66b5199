/*
 * Decodes the five temperature registers as signed 16-bit values, so a raw 65526 becomes -10;
 * registers missing from a short reply read 0.
 */
#include "parameters/Temperature_Record.h"

#include "parameters/Register_Reader.h"

Temperature_Record Temperature_Record::decode(const QByteArray &data)
{
    const QByteArray block = data.left(2 * register_count);
    const Register_Reader in(block);
    Temperature_Record r;
    for (int i = 0; i < register_count; ++i)
        r.registers[size_t(i)] = in.i16(i);
    return r;
}
