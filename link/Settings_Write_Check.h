#pragma once

#include "link/Settings_Write_Flags.h"

#include <QString>
#include <QVector>

// One address editor an apply reads: its label and its text.
struct Settings_Address_Input
{
    QString label;   // "IP-адрес", "Маска", "Шлюз", "MAC-адрес", "Trap №1" ...
    QString text;
    bool mac = false; // six hexadecimal groups instead of a dotted quad
    bool enabled = true;
};

// What a settings apply reads of the secret and user-name editors before it writes.
struct Settings_Write_Inputs
{
    QString new_monitoring_password; // monitoring tab "Общее", "Новый пароль мониторинга"
    QString admin_name;              // SNMP tab
    QString engineer_name;
    QString operator_name;
    QString admin_auth_password;
    QString engineer_auth_password;
    QString operator_auth_password;
    QString admin_priv_password;
    QString engineer_priv_password;
    QString operator_priv_password;
    QString menu_password;           // general tab
    QString read_community;          // SNMP tab
    QString write_community;
    // false while the SNMP tab has no user-name editors: there is then no name to test
    bool user_names_shown = true;
    // the controller's and the trap receivers' addresses
    QVector<Settings_Address_Input> addresses;
    // which of the editors above are enabled: a write of the changed settings checks only those
    struct Enabled
    {
        bool new_monitoring_password = true;
        bool menu_password = true;
        bool names[3] = {true, true, true};          // administrator, engineer, operator
        bool auth_passwords[3] = {true, true, true};
        bool priv_passwords[3] = {true, true, true};
        bool read_community = true;
        bool write_community = true;
    } enabled;
};

// The checks that precede a settings write over USB and Modbus TCP, in their order. The first
// that fails gives its refusal text; an empty text passes. The monitoring-password gate of the
// settings dock runs between the first check and the rest.
class Settings_Write_Check
{
public:
    // the new monitoring password: empty or 6 characters; then every address
    static QString before_password_gate(const Settings_Write_Inputs &inputs);
    // an address that is not four octets of 0 to 255 (a MAC: six bytes) is refused naming its
    // field: it never wraps or truncates
    static QString address_refusal(const QVector<Settings_Address_Input> &addresses);
    // user names, SNMPv3 passwords, menu password, communities
    static QString after_password_gate(const Settings_Write_Inputs &inputs);
    // the checks of a write that sends the changed settings one by one (SNMP), on the enabled
    // editors only, in their order: the new monitoring password, the menu password, the user
    // names, the six SNMPv3 passwords, the two communities, then the addresses
    static QString by_object_refusal(const Settings_Write_Inputs &inputs);
    // the secret fields the write carries; taken only once every check has passed
    static Settings_Write_Flags flags(const Settings_Write_Inputs &inputs);
    // a new monitoring password goes out: the next guarded write asks for it again
    static bool changes_monitoring_password(const Settings_Write_Inputs &inputs);
};
