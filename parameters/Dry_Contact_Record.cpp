/*
 * Decodes sixteen consecutive registers, cut to the block's 32 bytes, into one state per
 * dry-contact input.
 */
#include "parameters/Dry_Contact_Record.h"

#include "parameters/Register_Reader.h"

Dry_Contact_Record Dry_Contact_Record::decode(const QByteArray &data)
{
    const QByteArray block = data.left(2 * register_count);
    const Register_Reader in(block);
    Dry_Contact_Record r;
    for (int i = 0; i < register_count; ++i)
        r.states[size_t(i)] = in.u16(i);
    return r;
}
