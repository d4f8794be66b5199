#include "parameters/Alarm_Block_Record.h"

#include "parameters/Register_Reader.h"

// Keeps only the first 68 bytes, reads the six signed header words, and takes the alarm set from
// byte 12, right after the header.
Alarm_Block_Record Alarm_Block_Record::decode(const QByteArray &data)
{
    const QByteArray block = data.left(2 * register_count);
    const Register_Reader in(block);
    Alarm_Block_Record r;
    for (int i = 0; i < 6; ++i)
        r.header_words[size_t(i)] = in.i16(i);
    r.live = Alarm_Bit_Set::from_wire(block, 12);
    return r;
}
