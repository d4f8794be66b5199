/*
 * Builds the SNMP connection form on one grid and keeps its enabled states consistent. The version
 * combo switches between the SNMPv3 user fields and the SNMPv2c community fields. Choosing no
 * authentication forces privacy to none and locks it. Each secret is a masked line edit with a
 * flat eye button laid over its right end, and toggle_echo flips it using a bool per field. The
 * constructor starts on v3 and runs the authentication slot once, so the privacy combo matches the
 * initial choice before any signal can fire.
 */
#include "app/SNMP_Connection_Widget.h"

#include "app/Modbus_Connection_Widget.h"
#include "widgets/Pictures.h"
#include "settings/Form_Widgets.h"
#include "widgets/Accessible_Names.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>

namespace {

// Right-aligned, vertically centred label for the left column of a row.
QLabel *right_label(const QString &text)
{
    QLabel *label = new QLabel(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Centred label used as a heading above its field.
QLabel *centred_label(const QString &text)
{
    QLabel *label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Combo with the given items, preselected at index and fixed at 160 px, the width of the text
// fields; combo({"v2C", "v3"}, 1) starts on v3.
QComboBox *combo(const QStringList &items, int index)
{
    QComboBox *box = new QComboBox;
    box->addItems(items);
    box->setCurrentIndex(index);
    box->setFixedWidth(160);
    return box;
}

} // namespace

// Each token list matches its combo's items by index: version index 1 gives "3", and
// authentication index 0 ("Нет") gives an empty token.
SNMP_Connection_Widget::SNMP_Connection_Widget(QWidget *parent)
    : QWidget(parent),
      version_tokens({QStringLiteral("2c"), QStringLiteral("3")}),
      auth_protocol_tokens({QString(), QStringLiteral("MD5"), QStringLiteral("SHA")}),
      privacy_protocol_tokens({QString(), QStringLiteral("DES"), QStringLiteral("AES")}),
      hidden_eye_icon(Pictures::path(QStringLiteral("icons/eye_1.png"))),
      shown_eye_icon(Pictures::path(QStringLiteral("icons/eye_2.png")))
{
    layout = new QGridLayout(this);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    version_label = right_label(QStringLiteral("Версия SNMP"));
    // The index is set before any connection exists, so no slot runs here; the community widgets
    // are disabled by hand further down to match v3.
    version_combo = combo({QStringLiteral("v2C"), QStringLiteral("v3")}, 1);

    ip_label = right_label(QStringLiteral("IP-адрес"));
    // The IP field starts with the same default address as the Modbus page.
    ip_edit = new QLineEdit(Modbus_Connection_Widget::default_address());
    ip_edit->setFixedWidth(160);
    port_label = right_label(QStringLiteral("Порт"));
    port_edit = new QLineEdit(QStringLiteral("161"));
    port_edit->setFixedWidth(50);
    port_hint_label = new QLabel(QStringLiteral("порт по умолчанию - 161"));
    port_hint_label->setStyleSheet(QStringLiteral("QLabel{color: #646464; font-style: italic}"));
    // Port label, field and hint share one row layout, which spans grid columns 2 and 3 beside the
    // IP field.
    QHBoxLayout *port_row = new QHBoxLayout;
    port_row->addWidget(port_label);
    port_row->addWidget(port_edit);
    port_row->addWidget(port_hint_label);

    auth_protocol_label = right_label(QStringLiteral("Протокол аутентификации"));
    // Index 1 preselects MD5, and privacy likewise starts on DES at index 1.
    auth_protocol_combo = combo({QStringLiteral("Нет"), QStringLiteral("MD5"), QStringLiteral("SHA")}, 1);
    privacy_protocol_label = right_label(QStringLiteral("Протокол приватности"));
    privacy_protocol_combo =
        combo({QStringLiteral("Нет"), QStringLiteral("DES"), QStringLiteral("AES")}, 1);

    user_name_label = centred_label(QStringLiteral("Имя"));
    auth_password_label = centred_label(QStringLiteral("Пароль аутентификации"));
    privacy_password_label = centred_label(QStringLiteral("Пароль приватности"));
    user_name_edit = new QLineEdit;
    user_name_edit->setFixedWidth(160);
    // Each holder receives the box that wraps a field together with its eye; the box, not the bare
    // field, is what goes into the grid.
    QWidget *auth_holder = nullptr;
    QWidget *privacy_holder = nullptr;
    auth_password_edit = make_secret_field(&auth_password_eye, &auth_holder);
    privacy_password_edit = make_secret_field(&privacy_password_eye, &privacy_holder);

    read_community_label = centred_label(QStringLiteral("Сообщество для чтения"));
    write_community_label = centred_label(QStringLiteral("Сообщество для записи"));
    QWidget *read_holder = nullptr;
    QWidget *write_holder = nullptr;
    read_community_edit = make_secret_field(&read_community_eye, &read_holder);
    write_community_edit = make_secret_field(&write_community_eye, &write_holder);
    // communities belong to SNMPv2c; the page starts on v3
    for (QWidget *w : {static_cast<QWidget *>(read_community_label),
                       static_cast<QWidget *>(write_community_label),
                       static_cast<QWidget *>(read_community_edit),
                       static_cast<QWidget *>(write_community_edit),
                       static_cast<QWidget *>(read_community_eye),
                       static_cast<QWidget *>(write_community_eye)})
        w->setEnabled(false);

    connect_button = new QPushButton(QStringLiteral("Подключиться"));
    disconnect_button = new QPushButton(QStringLiteral("Отключиться"));
    // Disconnect starts disabled, while only connect can be pressed.
    disconnect_button->setEnabled(false);

    layout->addWidget(version_label, 0, 0);
    layout->addWidget(version_combo, 0, 1);
    layout->addWidget(ip_label, 1, 0);
    layout->addWidget(ip_edit, 1, 1);
    layout->addLayout(port_row, 1, 2, 1, 2);
    // The expanding spacer in column 4 takes the spare width, so the fields stay packed to the
    // left.
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 4);
    layout->addWidget(auth_protocol_label, 2, 0);
    layout->addWidget(auth_protocol_combo, 2, 1);
    layout->addWidget(privacy_protocol_label, 3, 0);
    layout->addWidget(privacy_protocol_combo, 3, 1);
    layout->addWidget(user_name_label, 4, 0);
    layout->addWidget(auth_password_label, 4, 1);
    layout->addWidget(privacy_password_label, 4, 2);
    layout->addWidget(user_name_edit, 5, 0);
    layout->addWidget(auth_holder, 5, 1);
    layout->addWidget(privacy_holder, 5, 2);
    layout->addWidget(read_community_label, 6, 0);
    layout->addWidget(write_community_label, 6, 1);
    layout->addWidget(read_holder, 7, 0);
    layout->addWidget(write_holder, 7, 1);
    // An empty label makes a blank row between the fields and the buttons.
    layout->addWidget(new QLabel(QString()), 8, 0);
    layout->addWidget(connect_button, 9, 0);
    layout->addWidget(disconnect_button, 10, 0);

    // QOverload picks the int overload of currentIndexChanged, because Qt 5 also has a QString
    // overload.
    connect(auth_protocol_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SNMP_Connection_Widget::auth_proto_combo_change_slot);
    connect(version_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SNMP_Connection_Widget::snmp_version_change_slot);
    connect(read_community_eye, &QPushButton::clicked, this,
            &SNMP_Connection_Widget::show_hide_community_read_slot);
    connect(write_community_eye, &QPushButton::clicked, this,
            &SNMP_Connection_Widget::show_hide_community_write_slot);
    connect(auth_password_eye, &QPushButton::clicked, this,
            &SNMP_Connection_Widget::show_hide_auth_pass_slot);
    connect(privacy_password_eye, &QPushButton::clicked, this,
            &SNMP_Connection_Widget::show_hide_priv_pass_slot);

    // Run by hand because the combo's index was set before this connection; with MD5 selected it
    // enables the privacy combo.
    auth_proto_combo_change_slot(auth_protocol_combo->currentIndex());
    // the headings stand above their fields, the port label beside its field in a row of its own
    port_label->setBuddy(port_edit);
    user_name_label->setBuddy(user_name_edit);
    const QList<QPair<QLabel *, QPair<QLineEdit *, QPushButton *>>> secrets{
        {auth_password_label, {auth_password_edit, auth_password_eye}},
        {privacy_password_label, {privacy_password_edit, privacy_password_eye}},
        {read_community_label, {read_community_edit, read_community_eye}},
        {write_community_label, {write_community_edit, write_community_eye}}};
    // Each secret's heading text names both its field and its eye button, so the two can be told
    // apart without sight of the layout.
    for (const auto &secret : secrets) {
        secret.second.first->setAccessibleName(secret.first->text());
        Form_Widgets::name_eye(secret.second.second, secret.first->text());
    }
    Accessible_Names::name_by_labels(this);
}

SNMP_Connection_Widget::~SNMP_Connection_Widget() = default;

// Builds one masked field with its eye button and returns the button and the holder through the
// out-pointers, which must be valid. The widgets have no parent until the caller adds the holder
// to a layout.
QLineEdit *SNMP_Connection_Widget::make_secret_field(QPushButton **eye, QWidget **holder)
{
    // the flat eye button lies over the right end of the field
    QLineEdit *field = new QLineEdit;
    // Every secret starts masked, which matches the false shown flags in the class.
    field->setEchoMode(QLineEdit::Password);
    field->setFixedWidth(160);
    QPushButton *button = new QPushButton(QString());
    button->setIcon(hidden_eye_icon);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    button->setFixedWidth(30);
    QWidget *box = new QWidget;
    box->setFixedWidth(160);
    QGridLayout *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    // The field spans columns 0 to 3 and the button sits right-aligned in column 3, so the two
    // overlap and the button appears inside the field's right end.
    grid->addWidget(field, 0, 0, 1, 4);
    grid->addWidget(button, 0, 3, Qt::AlignRight);
    *eye = button;
    *holder = box;
    return field;
}

// Flips one field between plain and masked echo and swaps the eye icon to match; shown is the
// caller's flag for that field and is kept in step here.
void SNMP_Connection_Widget::toggle_echo(QPushButton *eye, QLineEdit *field, bool &shown)
{
    if (!shown) {
        field->setEchoMode(QLineEdit::Normal);
        eye->setIcon(shown_eye_icon);
        shown = true;
    } else {
        field->setEchoMode(QLineEdit::Password);
        eye->setIcon(hidden_eye_icon);
        shown = false;
    }
}

void SNMP_Connection_Widget::auth_proto_combo_change_slot(int index)
{
    // Index 0 is "Нет"; any protocol choice unlocks privacy.
    if (index != 0) {
        privacy_protocol_combo->setEnabled(true);
    } else {
        // no privacy without authentication
        privacy_protocol_combo->setCurrentIndex(0);
        // The combo is reset before it is locked, so a disabled combo never shows a protocol that
        // the command builders would read.
        privacy_protocol_combo->setEnabled(false);
    }
}

void SNMP_Connection_Widget::snmp_version_change_slot(int index)
{
    // Index 1 is v3; any other index counts as v2c.
    const bool v3 = index == 1;
    const QList<QWidget *> v3_widgets = {
        auth_protocol_combo, auth_protocol_label, privacy_protocol_label, user_name_label,
        auth_password_label, privacy_password_label, user_name_edit, auth_password_edit,
        auth_password_eye, privacy_password_edit, privacy_password_eye};
    const QList<QWidget *> v2c_widgets = {read_community_label, write_community_label,
                                          read_community_edit, read_community_eye,
                                          write_community_edit, write_community_eye};
    for (QWidget *w : v3_widgets)
        w->setEnabled(v3);
    for (QWidget *w : v2c_widgets)
        w->setEnabled(!v3);

    // Privacy is enabled only on v3 with an authentication protocol chosen. Leaving v3 only
    // disables it and keeps its index. For example, v3/MD5/AES switched to v2c and back to v3
    // comes back with AES enabled.
    if (v3 && auth_protocol_combo->currentIndex() != 0) {
        privacy_protocol_combo->setEnabled(true);
    } else {
        if (v3)
            privacy_protocol_combo->setCurrentIndex(0);
        privacy_protocol_combo->setEnabled(false);
    }
}

// Each show/hide slot pairs one eye button with its field and flag, and toggle_echo does the work.
void SNMP_Connection_Widget::show_hide_community_read_slot()
{
    toggle_echo(read_community_eye, read_community_edit, read_community_shown);
}

void SNMP_Connection_Widget::show_hide_community_write_slot()
{
    toggle_echo(write_community_eye, write_community_edit, write_community_shown);
}

void SNMP_Connection_Widget::show_hide_auth_pass_slot()
{
    toggle_echo(auth_password_eye, auth_password_edit, auth_password_shown);
}

void SNMP_Connection_Widget::show_hide_priv_pass_slot()
{
    toggle_echo(privacy_password_eye, privacy_password_edit, privacy_password_shown);
}
