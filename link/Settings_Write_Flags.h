#pragma once

#include "link/Settings_Field.h"

#include <array>

// Which secret fields a settings write carries. A secret field's registers are written only
// when its flag is set; otherwise the controller keeps its value. All clear at start.
class Settings_Write_Flags
{
public:
    enum Flag {
        Menu_Password = 0,
        Monitoring_Password,
        Read_Community,
        Write_Community,
        Admin_Auth_Password,
        Admin_Priv_Password,
        Engineer_Auth_Password,
        Engineer_Priv_Password,
        Operator_Auth_Password,
        Operator_Priv_Password,
        Count
    };

    bool test(int flag) const { return flags.at(size_t(flag)); }
    void set(int flag, bool on = true) { flags.at(size_t(flag)) = on; }
    bool &operator[](int flag) { return flags.at(size_t(flag)); }
    bool operator[](int flag) const { return flags.at(size_t(flag)); }
    void clear_all() { flags.fill(false); }
    bool any() const;

    // the secret field of a flag
    static const Settings_Field &field(int flag);
    // the flag of the secret field that holds this write register, -1 for other registers
    static int flag_of_register(int reg);
    // false for a register of a secret field whose flag is clear
    bool writes_register(int reg) const;

private:
    std::array<bool, Count> flags{};
};
