/*
 * Validates the text and address editors of a settings apply and derives the write flags from
 * them. Each check walks a table of rules in order and returns the refusal text of the first rule
 * broken, or an empty string. The two gate checks split their rules around the password gate.
 * by_object_refusal applies the same rules together with the monitoring-password rule, skipping
 * disabled editors and disabled addresses. flags reads the same inputs: a secret goes out when its
 * text is not empty, or, for the menu and monitoring passwords, when it has exactly the required
 * length.
 */
#include "link/Settings_Write_Check.h"

#include "link/Settings_Address_Text.h"

namespace {

// The two _length constants are minimums in the checks but exact lengths in flags and
// changes_monitoring_password.
constexpr int monitoring_password_length = 6;
constexpr int user_name_minimum = 8;
constexpr int snmp_password_minimum = 8;
constexpr int menu_password_length = 4;
constexpr int community_minimum = 6;

// set but shorter than the minimum; an empty field is not written and passes
bool too_short(const QString &text, int minimum)
{
    // With a minimum of 8: empty passes, 5 characters are refused, 8 or more pass.
    return !text.isEmpty() && text.size() < minimum;
}

}

QString Settings_Write_Check::before_password_gate(const Settings_Write_Inputs &in)
{
    // This check refuses a monitoring password of 1 to 5 characters; then every address is parsed,
    // whatever its enabled flag.
    if (too_short(in.new_monitoring_password, monitoring_password_length))
        return QStringLiteral("Новый пароль мониторинга должен содержать 6 символов");
    return address_refusal(in.addresses);
}

QString Settings_Write_Check::address_refusal(const QVector<Settings_Address_Input> &addresses)
{
    // Stops at the first address that does not parse; the parsed bytes are thrown away and only
    // success counts, so an empty list passes.
    for (const Settings_Address_Input &a : addresses) {
        QByteArray bytes;
        const bool ok = a.mac ? Settings_Address_Text::parse_mac(a.text, &bytes)
                              : Settings_Address_Text::parse_ipv4(a.text, &bytes);
        if (!ok)
            return QStringLiteral("Неверно указан адрес\nПроверьте поле \"%1\"").arg(a.label);
    }
    return QString();
}

QString Settings_Write_Check::after_password_gate(const Settings_Write_Inputs &in)
{
    // A rule holds a reference to an input string, so the table is only valid while the inputs
    // live; it is used within this call only.
    struct Rule
    {
        const QString &text;
        bool always; // tested also when empty
        int minimum;
        const char *refusal;
    };
    // Table order decides which refusal is shown when several fields break rules: user names
    // first, then the six SNMPv3 passwords, the menu password and the communities.
    const Rule rules[] = {
        {in.admin_name, true, user_name_minimum,
         "Имя администратора должно содержать не менее 8 символов"},
        {in.engineer_name, true, user_name_minimum,
         "Имя инженера должо содержать не менее 8 символов"},
        {in.operator_name, true, user_name_minimum,
         "Имя оператора должно содержать не менее 8 символов"},
        {in.admin_auth_password, false, snmp_password_minimum,
         "Новый пароль аутентификации администратора должен содержать не менее 8 символов"},
        {in.engineer_auth_password, false, snmp_password_minimum,
         "Новый пароль аутентификации инженера должен содержать не менее 8 символов"},
        {in.operator_auth_password, false, snmp_password_minimum,
         "Новый пароль аутентификации оператора должен содержать не менее 8 символов"},
        {in.admin_priv_password, false, snmp_password_minimum,
         "Новый пароль приватности администратора должен содержать не менее 8 символов"},
        {in.engineer_priv_password, false, snmp_password_minimum,
         "Новый пароль приватности инженера должен содержать не менее 8 символов"},
        {in.operator_priv_password, false, snmp_password_minimum,
         "Новый пароль приватности оператора должен содержать не менее 8 символов"},
        {in.menu_password, false, menu_password_length,
         "Новый пароль меню должен содержать 4 символа"},
        {in.read_community, false, community_minimum,
         "Сообщество для чтения должно содержать не менее 6 символов"},
        {in.write_community, false, community_minimum,
         "Сообщество для записи должно содержать не менее 6 символов"},
    };
    for (const Rule &r : rules) {
        // User-name rules are skipped entirely while the name editors are hidden.
        if (r.always && !in.user_names_shown)
            continue;
        // User names are tested even when empty, so an empty name is refused since 0 < 8; every
        // other field passes when empty.
        const bool refused = r.always ? r.text.size() < r.minimum : too_short(r.text, r.minimum);
        if (refused)
            return QString::fromUtf8(r.refusal);
    }
    return QString();
}

QString Settings_Write_Check::by_object_refusal(const Settings_Write_Inputs &in)
{
    const Settings_Write_Inputs::Enabled &on = in.enabled;
    struct Rule
    {
        bool enabled;
        const QString &text;
        bool always; // tested also when empty
        int minimum;
        const char *refusal;
    };
    // Each rule carries its editor's enabled flag; a disabled editor passes whatever its text, for
    // example a three-character menu password.
    const Rule rules[] = {
        {on.new_monitoring_password, in.new_monitoring_password, false, monitoring_password_length,
         "Новый пароль мониторинга должен содержать 6 символов"},
        {on.menu_password, in.menu_password, false, menu_password_length,
         "Новый пароль меню должен содержать 4 символа"},
        {on.names[0], in.admin_name, true, user_name_minimum,
         "Имя администратора должно содержать не менее 8 символов"},
        {on.names[1], in.engineer_name, true, user_name_minimum,
         "Имя инженера должо содержать не менее 8 символов"},
        {on.names[2], in.operator_name, true, user_name_minimum,
         "Имя оператора должно содержать не менее 8 символов"},
        {on.auth_passwords[0], in.admin_auth_password, false, snmp_password_minimum,
         "Новый пароль аутентификации администратора должен содержать не менее 8 символов"},
        {on.auth_passwords[1], in.engineer_auth_password, false, snmp_password_minimum,
         "Новый пароль аутентификации инженера должен содержать не менее 8 символов"},
        {on.auth_passwords[2], in.operator_auth_password, false, snmp_password_minimum,
         "Новый пароль аутентификации оператора должен содержать не менее 8 символов"},
        {on.priv_passwords[0], in.admin_priv_password, false, snmp_password_minimum,
         "Новый пароль приватности администратора должен содержать не менее 8 символов"},
        {on.priv_passwords[1], in.engineer_priv_password, false, snmp_password_minimum,
         "Новый пароль приватности инженера должен содержать не менее 8 символов"},
        {on.priv_passwords[2], in.operator_priv_password, false, snmp_password_minimum,
         "Новый пароль приватности оператора должен содержать не менее 8 символов"},
        {on.read_community, in.read_community, false, community_minimum,
         "Сообщество для чтения должно содержать не менее 6 символов"},
        {on.write_community, in.write_community, false, community_minimum,
         "Сообщество для записи должно содержать не менее 6 символов"},
    };
    for (const Rule &r : rules) {
        // A rule is skipped when its editor is disabled, or when it is a user-name rule while the
        // names are hidden.
        if (!r.enabled || (r.always && !in.user_names_shown))
            continue;
        const bool refused = r.always ? r.text.size() < r.minimum : too_short(r.text, r.minimum);
        if (refused)
            return QString::fromUtf8(r.refusal);
    }
    // Only enabled address editors are parsed, so a malformed address in a disabled editor never
    // refuses the write.
    QVector<Settings_Address_Input> sent;
    for (const Settings_Address_Input &a : in.addresses)
        if (a.enabled)
            sent.append(a);
    return address_refusal(sent);
}

Settings_Write_Flags Settings_Write_Check::flags(const Settings_Write_Inputs &in)
{
    using F = Settings_Write_Flags;
    Settings_Write_Flags f;
    // Needs exactly 4 characters: 4 sets the flag, while 0 or 5 leave it clear.
    f.set(F::Menu_Password, in.menu_password.size() == menu_password_length);
    f.set(F::Monitoring_Password, changes_monitoring_password(in));
    // Communities and SNMPv3 passwords are flagged just by being non-empty; their lengths are left
    // to the checks, which have to pass before flags is taken.
    f.set(F::Read_Community, !in.read_community.isEmpty());
    f.set(F::Write_Community, !in.write_community.isEmpty());
    f.set(F::Admin_Auth_Password, !in.admin_auth_password.isEmpty());
    f.set(F::Admin_Priv_Password, !in.admin_priv_password.isEmpty());
    f.set(F::Engineer_Auth_Password, !in.engineer_auth_password.isEmpty());
    f.set(F::Engineer_Priv_Password, !in.engineer_priv_password.isEmpty());
    f.set(F::Operator_Auth_Password, !in.operator_auth_password.isEmpty());
    f.set(F::Operator_Priv_Password, !in.operator_priv_password.isEmpty());
    return f;
}

bool Settings_Write_Check::changes_monitoring_password(const Settings_Write_Inputs &in)
{
    // Exactly 6 characters; an empty field means the password stays as it is.
    return in.new_monitoring_password.size() == monitoring_password_length;
}
