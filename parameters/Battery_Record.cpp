#include "parameters/Battery_Record.h"

#include "parameters/Register_Reader.h"

// Layout: the current in registers 0 and 1, the state in 2, then four registers per group from
// register 3 on (voltage, current over two registers, state); group 7 ends at register 34.
Battery_Record Battery_Record::decode(const QByteArray &data)
{
    const QByteArray block = data.left(2 * register_count);
    const Register_Reader in(block);
    Battery_Record r;
    r.current = in.i32(0);
    r.state = in.u16(2);
    for (int g = 0; g < group_count; ++g) {
        Group &group = r.groups[size_t(g)];
        group.voltage = in.u16(3 + 4 * g);
        group.current = in.i32(4 + 4 * g);
        group.state = in.u16(6 + 4 * g);
    }
    return r;
}
