/*
 * Builds the monitoring form for the controller's network and access settings and moves its values
 * between three places: fill loads a Settings_File_Image, write_to_settings writes the controls
 * into a Device_Settings, and append_snmp_write_requests turns the controls that differ from the
 * image into SNMP set requests. disable_absent and enable_all_controls switch single controls by
 * whether their SNMP objects were found, while set_direct_connection_rules and
 * set_snmp_connection_rules decide whether the whole group box is usable, under SNMP only once
 * "Принять" is ticked. The permission boxes share the monitoring flags word with other bits, of
 * which only bits 11 to 13 are changed here.
 */
#include "settings/General_Monitoring.h"

#include "link/Device_Settings.h"
#include "link/Monitoring_Password.h"
#include "link/Settings_Address_Text.h"
#include "link/Settings_Field_Table.h"
#include "link/Settings_File_Image.h"
#include "settings/Form_Widgets.h"
#include "settings/SNMP_Set_Request_List.h"
#include "widgets/CustomSpinBox.h"
#include "widgets/Accessible_Names.h"
#include "settings/Snmp_Presence.h"

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

// The password field's maximum length and the length at which frame_by_length turns its border
// green; write_to_settings copies at most this many bytes.
constexpr int password_length = 6;

// All offsets and sizes used below come from the shared field table by name.
const Settings_Field &field(const char *name)
{
    return Settings_Field_Table::field(name);
}

const char ipv4_expression[] =
    "^((25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.){3}(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)$";

// The input mask gives the dotted shape while the validator limits each number to 0 to 255; the
// edit owns its validator.
QLineEdit *address_edit()
{
    QLineEdit *edit = new QLineEdit;
    edit->setFont(Form_Widgets::font());
    edit->setInputMask(QStringLiteral("000.000.000.000"));
    edit->setText(QStringLiteral("000.000.000.000"));
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QLatin1String(ipv4_expression)), edit));
    edit->setFixedWidth(150);
    return edit;
}

QLabel *row_label(const QString &text)
{
    QLabel *l = Form_Widgets::plain_label(text);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// The text form of a permission flag in an SNMP set request.
QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

General_Monitoring::General_Monitoring(QWidget *parent) : QWidget(parent)
{
    password_symbols = Monitoring_Password::allowed_characters();
    group_box = new QGroupBox;
    group_box->setFont(Form_Widgets::font());
    ip_edit = address_edit();
    mask_edit = address_edit();
    gateway_edit = address_edit();
    mac_edit = new QLineEdit;
    mac_edit->setFont(Form_Widgets::font());
    mac_edit->setInputMask(QStringLiteral("HH:HH:HH:HH:HH:HH"));
    mac_edit->setText(QStringLiteral("00:00:00:00:00:00"));
    mac_edit->setFixedWidth(150);
    password_edit = new QLineEdit;
    password_edit->setFont(Form_Widgets::font());
    password_edit->setMaxLength(password_length);
    password_edit->setEchoMode(QLineEdit::Password);
    password_edit->setFixedWidth(150);
    password_eye_button = Form_Widgets::eye_button();
    // Addresses run from 1 to 247, and the tool tip marks 247 as a special address.
    rs485_spin = Form_Widgets::spin(1, 247, QStringLiteral("от 1-246,247 - регистратор Р7"), 150);
    modbus_check = new QCheckBox;
    web_check = new QCheckBox;
    firmware_check = new QCheckBox;
    revert_button = Form_Widgets::revert_button();

    // The edit spans columns 0 to 3 and the eye shares column 3, so the button sits over the right
    // end of the field.
    QGridLayout *password_row = new QGridLayout;
    password_row->addWidget(password_edit, 0, 0, 1, 4);
    password_row->addWidget(password_eye_button, 0, 3);

    // left and top by a stretching last column and row: an aligned grid squeezes its label
    // column below the labels' width
    QGridLayout *grid = new QGridLayout(group_box);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(13, 1);
    grid->addWidget(row_label(QStringLiteral("IP-адрес")), 0, 0);
    grid->addWidget(ip_edit, 0, 1);
    grid->addWidget(row_label(QStringLiteral("Маска")), 1, 0);
    grid->addWidget(mask_edit, 1, 1);
    grid->addWidget(row_label(QStringLiteral("Шлюз")), 2, 0);
    grid->addWidget(gateway_edit, 2, 1);
    grid->addWidget(row_label(QStringLiteral("MAC-адрес")), 3, 0);
    grid->addWidget(mac_edit, 3, 1);
    grid->addWidget(new QLabel, 4, 0);
    grid->addWidget(row_label(QStringLiteral("Новый пароль мониторинга")), 5, 0);
    grid->addLayout(password_row, 5, 1);
    grid->addWidget(row_label(QStringLiteral("Адрес RS485")), 6, 0);
    grid->addWidget(rs485_spin, 6, 1);
    grid->addWidget(new QLabel, 7, 0);
    grid->addWidget(row_label(QStringLiteral("Разрешить Modbus TCP")), 8, 0);
    grid->addWidget(modbus_check, 8, 1);
    grid->addWidget(row_label(QStringLiteral("Разрешить WEB-интерфейс")), 9, 0);
    grid->addWidget(web_check, 9, 1);
    grid->addWidget(row_label(QStringLiteral("Разрешить обновление ПО")), 10, 0);
    grid->addWidget(firmware_check, 10, 1);
    grid->addWidget(Form_Widgets::line(), 11, 0, 1, 2);
    grid->addWidget(revert_button, 12, 0);

    warning_panel = new QWidget;
    QGridLayout *warning_grid = new QGridLayout(warning_panel);
    warning_grid->setAlignment(Qt::AlignTop);
    warning_label = Form_Widgets::plain_label(
        QStringLiteral("При изменении настроек SNMP v3\nсоединение будет прервано\nпосле записи параметра\n"
                       "влияющего на подключение\nЕсли изменено несколько\nпараметров, последующие могут\n"
                       "не сохраниться\nЧтобы избежать данной ситуации\nнеобходимо записать один\n"
                       "параметр и переподключиться\n"));
    accept_check = new QCheckBox(QStringLiteral("Принять"));
    warning_grid->addWidget(warning_label, 0, 0);
    warning_grid->addWidget(accept_check, 1, 0);
    // Stays disabled until set_snmp_connection_rules, so the warning looks inactive on direct
    // connections.
    warning_panel->setEnabled(false);

    QGridLayout *outer = new QGridLayout(this);
    outer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    outer->addWidget(group_box, 0, 0, 12, 1);
    outer->addWidget(warning_panel, 0, 2, 12, 1);

    // textEdited comes only from typing, so text set by fill or clear is not filtered.
    connect(password_edit, &QLineEdit::textEdited, this, &General_Monitoring::symbols_check_slot);
    connect(password_eye_button, &QPushButton::clicked, this, &General_Monitoring::show_hide_pass_slot);
    connect(accept_check, &QCheckBox::stateChanged, this, &General_Monitoring::info_check_slot);
    // textChanged also fires for text set in code, so values loaded by fill can enable "Отменить"
    // as well.
    for (QLineEdit *edit : {ip_edit, mask_edit, gateway_edit, mac_edit, password_edit})
        connect(edit, &QLineEdit::textChanged, this, &General_Monitoring::activate_reset_btn_slot);
    connect(rs485_spin, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &General_Monitoring::activate_reset_btn_slot);
    for (QCheckBox *box : {modbus_check, web_check, firmware_check})
        connect(box, &QCheckBox::stateChanged, this, &General_Monitoring::activate_reset_btn_slot);
    Form_Widgets::name_eye(password_eye_button, QStringLiteral("Новый пароль мониторинга"));
    Accessible_Names::name_by_labels(this);
}

General_Monitoring::~General_Monitoring() = default;

void General_Monitoring::activate_reset_btn_slot()
{
    revert_button->setEnabled(true);
}

void General_Monitoring::show_hide_pass_slot()
{
    // toggle_echo returns the new state, which must be kept here for the next click.
    password_shown = Form_Widgets::toggle_echo(password_edit, password_eye_button, password_shown);
}

void General_Monitoring::symbols_check_slot(const QString &text)
{
    // sender() is null when the slot is called directly; the password field is then assumed.
    QLineEdit *edit = qobject_cast<QLineEdit *>(sender());
    if (!edit)
        edit = password_edit;
    Form_Widgets::keep_allowed(edit, text, password_symbols);
    Form_Widgets::frame_by_length(edit, password_length);
}

void General_Monitoring::info_check_slot(int state)
{
    // Only Checked and Unchecked act; a partly checked state leaves the group box as it is.
    if (state == Qt::Checked)
        group_box->setEnabled(true);
    else if (state == Qt::Unchecked)
        group_box->setEnabled(false);
}

void General_Monitoring::set_direct_connection_rules()
{
    warning_panel->setEnabled(false);
    // Clearing "Принять" here means a later switch to SNMP starts unaccepted.
    accept_check->setChecked(false);
    group_box->setEnabled(true);
}

void General_Monitoring::set_snmp_connection_rules()
{
    warning_panel->setEnabled(true);
    accept_check->setChecked(false);
    // setChecked(false) emits stateChanged only if the box was ticked, so this explicit call locks
    // the group box even when "Принять" was already clear.
    info_check_slot(Qt::Unchecked);
}

bool General_Monitoring::ip_editor_locked() const
{
    // WA_ForceDisabled is set only when the editor itself was disabled, not when it is greyed
    // through the disabled group box, so locking by "Принять" does not count.
    return ip_edit->testAttribute(Qt::WA_ForceDisabled);
}

void General_Monitoring::fill(const Settings_File_Image &image)
{
    // Address bytes become dotted or colon text for display; the password field is cleared rather
    // than filled from the record.
    ip_edit->setText(Settings_Address_Text::ipv4(image.field_bytes(field("ip_address"))));
    mask_edit->setText(Settings_Address_Text::ipv4(image.field_bytes(field("network_mask"))));
    gateway_edit->setText(Settings_Address_Text::ipv4(image.field_bytes(field("gateway"))));
    mac_edit->setText(Settings_Address_Text::mac(image.field_bytes(field("mac_address"))));
    const qint64 rs485 = image.value(field("rs485_address"));
    rs485_spin->setValue(int(rs485));
    // Stores the value the spin shows beside the value the record holds; both write_to_settings
    // and the SNMP requests pass the current spin value through rs485_read.
    rs485_read.remember(rs485_spin->value(), rs485);
    // The whole word is kept; the check boxes take only bits 12, 11 and 13 of it.
    flags_word = quint16(image.value(field("monitoring_flags")));
    modbus_check->setChecked(flags_word & (1 << 12));
    web_check->setChecked(flags_word & (1 << 11));
    firmware_check->setChecked(flags_word & (1 << 13));
    password_edit->clear();
    password_edit->setStyleSheet(QString());
}

quint16 General_Monitoring::flags_value(quint16 base) const
{
    // Clears bits 11 to 13 of base and sets each from its check box, keeping every other bit. With
    // base 0x1801 and only the firmware box ticked, 0x1801 becomes 0x0001 and then 0x2001.
    quint16 word = base & quint16(~((1 << 11) | (1 << 12) | (1 << 13)));
    if (web_check->isChecked())
        word |= 1 << 11;
    if (modbus_check->isChecked())
        word |= 1 << 12;
    if (firmware_check->isChecked())
        word |= 1 << 13;
    return word;
}

void General_Monitoring::write_to_settings(Device_Settings &settings) const
{
    const struct
    {
        QLineEdit *edit;
        const char *name;
    } addresses[] = {{ip_edit, "ip_address"}, {mask_edit, "network_mask"}, {gateway_edit, "gateway"}};
    // An address that fails parse_ipv4 is skipped, so that field keeps what settings already held.
    for (const auto &a : addresses) {
        QByteArray bytes;
        if (Settings_Address_Text::parse_ipv4(a.edit->text(), &bytes))
            settings.set_field_bytes(field(a.name), bytes);
    }
    QByteArray mac;
    if (Settings_Address_Text::parse_mac(mac_edit->text(), &mac))
        settings.set_field_bytes(field("mac_address"), mac);
    settings.set_value(field("rs485_address"), rs485_read.value(rs485_spin->value(), rs485_spin->value()));
    // The base word is read back from settings, so bits outside 11 to 13 keep what settings holds,
    // not flags_word.
    settings.set_value(field("monitoring_flags"), flags_value(quint16(settings.value(field("monitoring_flags")))));
    // toLatin1 gives one byte per character; an empty field writes no byte and leaves the stored
    // password, and a shorter one overwrites only its own length from the field's offset.
    const QByteArray password = password_edit->text().toLatin1();
    const int at = field("monitoring_password").offset;
    for (int i = 0; i < password.size() && i < password_length; ++i)
        settings.set_uint8_at(at + i, quint8(password.at(i)));
}

void General_Monitoring::append_snmp_write_requests(const Settings_File_Image &image,
                                                    SNMP_Set_Request_List &list) const
{
    const struct
    {
        QLineEdit *edit;
        const char *name;
        const char *object;
    } addresses[] = {{ip_edit, "ip_address", "stIPaddress.0"},
                     {mask_edit, "network_mask", "stNetworkMask.0"},
                     {gateway_edit, "gateway", "stNetworkGateway.0"}};
    // A request is added only for an enabled field whose text parses and whose bytes differ from
    // the image, so disabled or unchanged addresses send nothing.
    for (const auto &a : addresses) {
        QByteArray bytes;
        if (a.edit->isEnabled() && Settings_Address_Text::parse_ipv4(a.edit->text(), &bytes)
            && bytes != image.field_bytes(field(a.name)))
            list.add_string_request(QString::fromLatin1(a.object), Settings_Address_Text::ipv4(bytes));
    }
    QByteArray mac;
    if (mac_edit->isEnabled() && Settings_Address_Text::parse_mac(mac_edit->text(), &mac)) {
        const QByteArray stored = image.field_bytes(field("mac_address"));
        if (mac != stored) {
            // Logs each differing byte as its position, the stored value and the new value before
            // the request is added.
            for (int i = 0; i < mac.size(); ++i) {
                if (mac.at(i) != stored.at(i))
                    qDebug() << "MAC byte" << i << quint8(stored.at(i)) << quint8(mac.at(i));
            }
            list.add_string_request(QStringLiteral("stMACAddress.0"), Settings_Address_Text::mac_snmp(mac));
        }
    }
    // Read through rs485_read as in write_to_settings, then sent only when the spin is enabled and
    // the value differs from the record.
    const qint64 rs485 = rs485_read.value(rs485_spin->value(), rs485_spin->value());
    if (rs485_spin->isEnabled() && rs485 != image.value(field("rs485_address")))
        list.add_snmp_set_request(QStringLiteral("stRS485Address.0"), QString::number(rs485));
    const qint64 flags = image.value(field("monitoring_flags"));
    const struct
    {
        QCheckBox *box;
        int bit;
        const char *object;
    } boxes[] = {{modbus_check, 12, "stEnableModbus.0"},
                 {web_check, 11, "stEnableWEB.0"},
                 {firmware_check, 13, "stEnableRemouteUpdateFirmware.0"}};
    for (const auto &b : boxes) {
        // Each box is compared with its own bit of the image's word, so only changed permissions
        // are sent, each as "1" or "0".
        if (b.box->isEnabled() && b.box->isChecked() != bool((flags >> b.bit) & 1))
            list.add_snmp_set_request(QString::fromLatin1(b.object), flag(b.box->isChecked()));
    }
    // An empty field means no new password, so nothing is requested.
    if (password_edit->isEnabled() && !password_edit->text().isEmpty())
        list.add_string_request(QStringLiteral("stMonitoringPassword.0"), password_edit->text());
}

void General_Monitoring::disable_absent(const Snmp_Settings_Result &found)
{
    // Each control is paired with its SNMP object name, the same names the set requests use with
    // ".0" appended.
    Snmp_Presence::require(found, "stIPaddress", {ip_edit});
    Snmp_Presence::require(found, "stNetworkMask", {mask_edit});
    Snmp_Presence::require(found, "stNetworkGateway", {gateway_edit});
    Snmp_Presence::require(found, "stMACAddress", {mac_edit});
    Snmp_Presence::require(found, "stRS485Address", {rs485_spin});
    Snmp_Presence::require(found, "stEnableWEB", {web_check});
    Snmp_Presence::require(found, "stEnableRemouteUpdateFirmware", {firmware_check});
    Snmp_Presence::require(found, "stEnableModbus", {modbus_check});
    Snmp_Presence::require(found, "stMonitoringPassword", {password_edit});
}

void General_Monitoring::enable_all_controls()
{
    // Undoes any disabling by disable_absent; the group box and the warning panel keep their
    // state.
    for (QWidget *w : {static_cast<QWidget *>(ip_edit), static_cast<QWidget *>(mask_edit),
                       static_cast<QWidget *>(gateway_edit), static_cast<QWidget *>(mac_edit),
                       static_cast<QWidget *>(rs485_spin), static_cast<QWidget *>(password_edit),
                       static_cast<QWidget *>(modbus_check), static_cast<QWidget *>(web_check),
                       static_cast<QWidget *>(firmware_check)})
        w->setEnabled(true);
}
