/*
 * Answers flag questions through the secret fields of Settings_Field_Table. A flag number indexes
 * secret_fields, and a register maps to the write_flag of the secret field whose write registers
 * hold it.
 */
#include "link/Settings_Write_Flags.h"

#include "link/Settings_Field_Table.h"

bool Settings_Write_Flags::any() const
{
    for (bool on : flags) {
        if (on)
            return true;
    }
    return false;
}

const Settings_Field &Settings_Write_Flags::field(int flag)
{
    return Settings_Field_Table::secret_fields().at(flag);
}

int Settings_Write_Flags::flag_of_register(int reg)
{
    for (const Settings_Field &f : Settings_Field_Table::secret_fields()) {
        // Half-open range: a field starting at register 100 with 2 registers covers 100 and 101
        // only.
        if (reg >= f.write_register() && reg < f.write_register() + f.register_count())
            return f.write_flag;
    }
    return -1;
}

bool Settings_Write_Flags::writes_register(int reg) const
{
    const int flag = flag_of_register(reg);
    // Registers outside every secret field are always written.
    return flag < 0 || test(flag);
}
