/*
 * Edits the SNMP agent part of the settings record: the version, the v3 algorithms, two
 * communities, three v3 users with a name and two passwords each, and four trap receivers. The
 * trap enable bits are bits 7 to 10 of the shared monitoring flags word. fill shows the image and
 * remembers combo codes and raw name bytes. write_to_settings copies the editors into the record,
 * and append_snmp_write_requests sends enabled editors that differ from the image. Communities and
 * passwords are never shown, and they are written or sent only when typed.
 */
#include "settings/SNMP_Monitoring_Widget.h"

#include "link/Controller_Text.h"
#include "link/Device_Settings.h"
#include "link/Settings_Address_Text.h"
#include "link/Settings_Field_Table.h"
#include "link/Settings_File_Image.h"
#include "settings/Form_Widgets.h"
#include "settings/SNMP_Set_Request_List.h"
#include "widgets/CustomComboBox.h"
#include "widgets/Accessible_Names.h"
#include "settings/Snmp_Presence.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollArea>

namespace {

// These minimums go to Form_Widgets::frame_by_length as the matching edits are typed in; the edits
// take at most 10 characters for names and passwords and 9 for communities.
constexpr int name_minimum = 8;
constexpr int password_minimum = 8;
constexpr int community_minimum = 6;

const Settings_Field &field(const char *name)
{
    return Settings_Field_Table::field(name);
}

// Indexed by user: 0 is the administrator, 1 the engineer and 2 the operator, the same order as
// the table rows and the eye buttons.
const char *const name_fields[] = {"snmp_admin_name", "snmp_engineer_name", "snmp_operator_name"};
const char *const auth_fields[] = {"snmp_admin_auth_password", "snmp_engineer_auth_password",
                                   "snmp_operator_auth_password"};
const char *const privacy_fields[] = {"snmp_admin_priv_password", "snmp_engineer_priv_password",
                                      "snmp_operator_priv_password"};
const char *const user_words[] = {"Administrator", "Engineer", "Operator"};
// The first three trap receivers share one field at four bytes each; the fourth has a field of its
// own.
const char *const trap_fields[] = {"trap_server_ip_1_3", "trap_server_ip_1_3", "trap_server_ip_1_3",
                                   "trap_server_ip_4"};

const char ipv4_expression[] =
    "^((25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.){3}(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)$";

QLineEdit *text_edit(int max_length, bool secret)
{
    QLineEdit *edit = new QLineEdit;
    edit->setFont(Form_Widgets::font());
    // maxLength also cuts text set from code, so a longer value from the image shows cut to this
    // limit.
    edit->setMaxLength(max_length);
    edit->setFixedWidth(160);
    if (secret)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

// an edit with its eye button over its right end
QGridLayout *with_eye(QLineEdit *edit, QPushButton *eye)
{
    // The edit spans columns 0 to 3 and the eye sits in column 3, so the button overlaps the
    // edit's right end.
    QGridLayout *grid = new QGridLayout;
    grid->addWidget(edit, 0, 0, 1, 4);
    grid->addWidget(eye, 0, 3);
    return grid;
}

QGroupBox *group(const QString &title)
{
    QGroupBox *box = new QGroupBox(title);
    box->setFont(Form_Widgets::font());
    box->setStyleSheet(QStringLiteral("QGroupBox { font-size: 12px; font-weight: bold; }"));
    return box;
}

// the four bytes of trap receiver t
QByteArray trap_bytes(const Settings_Bytes &settings, int trap)
{
    // For trap 2 the shared field is cut at bytes 8 to 11; trap 3 gets its own field whole.
    const QByteArray all = settings.field_bytes(field(trap_fields[trap]));
    return trap < 3 ? all.mid(4 * trap, 4) : all;
}

void set_trap_bytes(Device_Settings &settings, int trap, const QByteArray &bytes)
{
    // The shared field is read, patched and written back whole, so the other two addresses in it
    // keep their bytes.
    if (trap < 3) {
        QByteArray all = settings.field_bytes(field(trap_fields[trap]));
        all.replace(4 * trap, 4, bytes);
        settings.set_field_bytes(field(trap_fields[trap]), all);
    } else {
        settings.set_field_bytes(field(trap_fields[trap]), bytes);
    }
}

// the text as the fill shows it: zero bytes skipped, Windows-1251
QString shown_text(const QByteArray &bytes)
{
    QByteArray kept = bytes;
    // Zero bytes are dropped wherever they are, not only at the end, so "ab", zero, "cd" shows as
    // "abcd".
    kept.replace('\0', QByteArray());
    return Controller_Text::decode(kept);
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// Shared by the name and password edits; the communities use the narrower set below: space, digits
// and Latin letters.
QString SNMP_Monitoring_Widget::name_characters()
{
    return QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                          ".,:;!?+-*/|\\()[]{}<=>\"'@^_#№$%&~");
}

QString SNMP_Monitoring_Widget::community_characters()
{
    return QStringLiteral(" 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
}

SNMP_Monitoring_Widget::SNMP_Monitoring_Widget(QWidget *parent) : QWidget(parent)
{
    name_symbols = name_characters();
    password_symbols = name_characters();
    community_symbols = community_characters();
    version_texts = QStringList{QStringLiteral("v2C"), QStringLiteral("v3")};
    // Codes line up with the texts by index: v2C is code 1 and v3 is code 3, and the algorithm
    // combos use 0 for "-" and then 1 and 2.
    version_codes = {1, 3};
    auth_texts = QStringList{QStringLiteral("-"), QStringLiteral("MD5"), QStringLiteral("SHA")};
    auth_codes = {0, 1, 2};
    privacy_texts = QStringList{QStringLiteral("-"), QStringLiteral("DES"), QStringLiteral("AES")};
    privacy_codes = {0, 1, 2};
    // One slot per user, so fill can store by index.
    names_as_read = QVector<QByteArray>(users);
    name_texts_as_read = QVector<QString>(users);

    version_combo = Form_Widgets::combo(version_texts);
    auth_combo = Form_Widgets::combo(auth_texts);
    privacy_combo = Form_Widgets::combo(privacy_texts);
    read_community_edit = text_edit(9, true);
    write_community_edit = text_edit(9, true);
    for (int u = 0; u < users; ++u) {
        name_edits << text_edit(10, false);
        auth_password_edits << text_edit(10, true);
        privacy_password_edits << text_edit(10, true);
    }
    // Eight eyes: 0 and 1 for the read and write communities, 2 to 4 for the authentication
    // passwords and 5 to 7 for the privacy passwords, in user order.
    for (int i = 0; i < 2 + 2 * users; ++i) {
        eye_buttons << Form_Widgets::eye_button();
        eye_shown << false;
    }
    for (int t = 0; t < traps; ++t) {
        QLineEdit *edit = new QLineEdit;
        edit->setFont(Form_Widgets::font());
        // The mask fixes the dots and three digits per part; the validator then rejects parts
        // above 255.
        edit->setInputMask(QStringLiteral("000.000.000.000"));
        edit->setText(QStringLiteral("000.000.000.000"));
        // The validator is parented to the edit and is deleted with it.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QLatin1String(ipv4_expression)), edit));
        // 120 pixels, or what the widest address needs in the substituted font
        Form_Widgets::fix_width_for_text(edit, QStringLiteral("000.000.000.000"), 120);
        trap_edits << edit;
        QCheckBox *check = new QCheckBox(QStringLiteral("Рассылать"));
        check->setFont(Form_Widgets::font());
        trap_checks << check;
    }
    revert_button = Form_Widgets::revert_button();

    QGridLayout *version_row = new QGridLayout;
    version_row->addWidget(Form_Widgets::label(QStringLiteral("Версия SNMP")), 0, 0);
    version_row->addWidget(version_combo, 0, 1);
    version_row->addItem(Form_Widgets::spacer(), 0, 2);

    v2c_group = group(QStringLiteral("SNMP v2C"));
    QGridLayout *v2c_grid = new QGridLayout(v2c_group);
    v2c_grid->addWidget(Form_Widgets::label(QStringLiteral("Сообщество для чтения")), 0, 0);
    v2c_grid->addLayout(with_eye(read_community_edit, eye_buttons.at(0)), 0, 1);
    v2c_grid->addWidget(Form_Widgets::label(QStringLiteral("Сообщество для записи")), 1, 0);
    v2c_grid->addLayout(with_eye(write_community_edit, eye_buttons.at(1)), 1, 1);
    Form_Widgets::name_eye(eye_buttons.at(0), QStringLiteral("Сообщество для чтения"));
    Form_Widgets::name_eye(eye_buttons.at(1), QStringLiteral("Сообщество для записи"));

    v3_group = group(QStringLiteral("SNMP v3"));
    QGridLayout *v3_grid = new QGridLayout(v3_group);
    QLabel *auth_label = Form_Widgets::plain_label(QStringLiteral("Протокол аутентификации"));
    auth_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QLabel *privacy_label = Form_Widgets::plain_label(QStringLiteral("Протокол приватности"));
    privacy_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    v3_grid->addWidget(auth_label, 0, 0, 1, 2);
    v3_grid->addWidget(auth_combo, 0, 2);
    v3_grid->addWidget(privacy_label, 1, 0, 1, 2);
    v3_grid->addWidget(privacy_combo, 1, 2);
    v3_grid->addWidget(new QLabel, 2, 0);
    QGridLayout *user_table = new QGridLayout;
    const QStringList headings{QStringLiteral("Имя"), QStringLiteral("Пароль аутентификации"),
                               QStringLiteral("Пароль приватности")};
    for (int h = 0; h < headings.size(); ++h) {
        QLabel *heading = Form_Widgets::plain_label(headings.at(h));
        heading->setAlignment(Qt::AlignCenter);
        user_table->addWidget(heading, 0, h + 1);
    }
    const QStringList user_titles{QStringLiteral("Администратор"), QStringLiteral("Инженер"),
                                  QStringLiteral("Оператор")};
    for (int u = 0; u < users; ++u) {
        QLabel *title = Form_Widgets::plain_label(user_titles.at(u));
        title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        user_table->addWidget(title, u + 1, 0);
        user_table->addWidget(name_edits.at(u), u + 1, 1);
        user_table->addLayout(with_eye(auth_password_edits.at(u), eye_buttons.at(2 + u)), u + 1, 2);
        user_table->addLayout(with_eye(privacy_password_edits.at(u), eye_buttons.at(5 + u)), u + 1, 3);
        // the column heading and the user name the fields of the table
        const QString user = QStringLiteral(", ") + user_titles.at(u);
        name_edits.at(u)->setAccessibleName(headings.at(0) + user);
        auth_password_edits.at(u)->setAccessibleName(headings.at(1) + user);
        privacy_password_edits.at(u)->setAccessibleName(headings.at(2) + user);
        Form_Widgets::name_eye(eye_buttons.at(2 + u), headings.at(1) + user);
        Form_Widgets::name_eye(eye_buttons.at(5 + u), headings.at(2) + user);
    }
    QLabel *note = new QLabel(QStringLiteral("Длина имени и пароля должна быть от 8 до 10 символов"));
    note->setStyleSheet(QStringLiteral("QLabel{color: #646464; font-style: italic}"));
    note->setAlignment(Qt::AlignCenter);
    user_table->addWidget(note, users + 1, 0, 1, 4);
    v3_grid->addLayout(user_table, 3, 0, 1, 3);
    v3_grid->addWidget(new QLabel, 4, 0);

    QGridLayout *trap_grid = new QGridLayout;
    trap_grid->setSpacing(5);
    for (int t = 0; t < traps; ++t) {
        trap_grid->addWidget(Form_Widgets::label(QStringLiteral("Trap №%1").arg(t + 1)), t, 0);
        trap_grid->addWidget(trap_edits.at(t), t, 1);
        trap_grid->addWidget(trap_checks.at(t), t, 2);
        trap_checks.at(t)->setAccessibleName(trap_checks.at(t)->text() + QStringLiteral(", Trap №%1").arg(t + 1));
    }
    QGridLayout *bottom = new QGridLayout;
    bottom->setSpacing(5);
    bottom->addWidget(Form_Widgets::line(), 0, 0, 1, 4);
    bottom->addWidget(revert_button, 1, 0);

    warning_panel = new QWidget;
    QGridLayout *warning_grid = new QGridLayout(warning_panel);
    warning_grid->setAlignment(Qt::AlignTop);
    warning_grid->addWidget(Form_Widgets::plain_label(
        QStringLiteral("При изменении настроек SNMP v3\nсоединение будет прервано\nпосле записи параметра\n"
                       "влияющего на подключение\nЕсли изменено несколько\nпараметров, последующие могут\n"
                       "не сохраниться\nЧтобы избежать данной ситуации\nнеобходимо записать один\n"
                       "параметр и переподключиться\n")), 0, 0);
    accept_check = new QCheckBox(QStringLiteral("Принять"));
    warning_grid->addWidget(accept_check, 1, 0);
    // The panel starts disabled, as under the direct-connection rules; set_snmp_connection_rules
    // turns it on.
    warning_panel->setEnabled(false);

    QWidget *content = new QWidget;
    QGridLayout *grid = new QGridLayout(content);
    grid->setSpacing(20);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->addLayout(version_row, 0, 0);
    grid->addWidget(v2c_group, 1, 0);
    // the user table is the widest part: it takes the width under the warning panel too, so
    // that the tab fits the window without scrolling sideways
    grid->addWidget(v3_group, 2, 0, 1, 2, Qt::AlignLeft);
    grid->addLayout(trap_grid, 3, 0);
    grid->addLayout(bottom, 4, 0);
    // The warning panel sits to the right of the version row and the v2C group and spans their two
    // rows.
    grid->addWidget(warning_panel, 0, 1, 2, 1);
    QScrollArea *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    QGridLayout *tab_grid = new QGridLayout(this);
    tab_grid->addWidget(scroll, 0, 0);

    // Locked from the start; it opens when accept_check is ticked or when
    // set_direct_connection_rules applies.
    v3_group->setEnabled(false);

    // textEdited fires only for typing, not for setText in fill, so the character filters and
    // length frames act on user input alone.
    for (QLineEdit *edit : qAsConst(name_edits))
        connect(edit, &QLineEdit::textEdited, this, &SNMP_Monitoring_Widget::symbols_check_slot);
    for (QLineEdit *edit : auth_password_edits + privacy_password_edits)
        connect(edit, &QLineEdit::textEdited, this, &SNMP_Monitoring_Widget::symbols_2_check_slot);
    for (QLineEdit *edit : {read_community_edit, write_community_edit})
        connect(edit, &QLineEdit::textEdited, this, &SNMP_Monitoring_Widget::symbols_3_check_slot);
    connect(eye_buttons.at(0), &QPushButton::clicked, this, &SNMP_Monitoring_Widget::community_read_show_hide_pass_slot);
    connect(eye_buttons.at(1), &QPushButton::clicked, this, &SNMP_Monitoring_Widget::community_write_show_hide_pass_slot);
    connect(eye_buttons.at(2), &QPushButton::clicked, this, &SNMP_Monitoring_Widget::admin_auth_pass_show_hide_pass_slot);
    connect(eye_buttons.at(3), &QPushButton::clicked, this, &SNMP_Monitoring_Widget::enginee_auth_pass_show_hide_pass_slot);
    connect(eye_buttons.at(4), &QPushButton::clicked, this, &SNMP_Monitoring_Widget::operat_auth_pass_show_hide_pass_slot);
    connect(eye_buttons.at(5), &QPushButton::clicked, this, &SNMP_Monitoring_Widget::admin_priv_pass_show_hide_pass_slot);
    connect(eye_buttons.at(6), &QPushButton::clicked, this, &SNMP_Monitoring_Widget::enginee_priv_pass_show_hide_pass_slot);
    connect(eye_buttons.at(7), &QPushButton::clicked, this, &SNMP_Monitoring_Widget::operat_priv_pass_show_hide_pass_slot);
    connect(trap_checks.at(0), &QCheckBox::stateChanged, this, &SNMP_Monitoring_Widget::trap_1_check_change_slot);
    connect(trap_checks.at(1), &QCheckBox::stateChanged, this, &SNMP_Monitoring_Widget::trap_2_check_change_slot);
    connect(trap_checks.at(2), &QCheckBox::stateChanged, this, &SNMP_Monitoring_Widget::trap_3_check_change_slot);
    connect(trap_checks.at(3), &QCheckBox::stateChanged, this, &SNMP_Monitoring_Widget::trap_4_check_change_slot);
    connect(accept_check, &QCheckBox::stateChanged, this, &SNMP_Monitoring_Widget::info_check_slot);
    for (CustomComboBox *combo : {version_combo, auth_combo, privacy_combo})
        connect(combo, &QComboBox::currentTextChanged, this, &SNMP_Monitoring_Widget::activate_reset_btn_slot);
    // Unlike textEdited, textChanged also fires when the text is set from code.
    for (QLineEdit *edit : name_edits + auth_password_edits + privacy_password_edits + trap_edits
                               + QVector<QLineEdit *>{read_community_edit, write_community_edit})
        connect(edit, &QLineEdit::textChanged, this, &SNMP_Monitoring_Widget::activate_reset_btn_slot);
    for (QCheckBox *check : qAsConst(trap_checks))
        connect(check, &QCheckBox::stateChanged, this, &SNMP_Monitoring_Widget::activate_reset_btn_slot);

    // Applies the boxes' starting state, unchecked, so every address edit starts disabled.
    for (int t = 0; t < traps; ++t)
        trap_check_change(t, trap_checks.at(t)->checkState());
    Accessible_Names::name_by_labels(this);
}

SNMP_Monitoring_Widget::~SNMP_Monitoring_Widget() = default;

void SNMP_Monitoring_Widget::activate_reset_btn_slot()
{
    revert_button->setEnabled(true);
}

void SNMP_Monitoring_Widget::symbols_check_slot(const QString &text)
{
    // One slot serves all name edits; sender() tells which one was typed in, and a call that does
    // not come from a QLineEdit does nothing.
    QLineEdit *edit = qobject_cast<QLineEdit *>(sender());
    if (!edit)
        return;
    // Characters outside name_symbols are removed before the length is checked against
    // name_minimum.
    Form_Widgets::keep_allowed(edit, text, name_symbols);
    Form_Widgets::frame_by_length(edit, name_minimum, true);
}

void SNMP_Monitoring_Widget::symbols_2_check_slot(const QString &text)
{
    QLineEdit *edit = qobject_cast<QLineEdit *>(sender());
    if (!edit)
        return;
    Form_Widgets::keep_allowed(edit, text, password_symbols);
    Form_Widgets::frame_by_length(edit, password_minimum);
}

void SNMP_Monitoring_Widget::symbols_3_check_slot(const QString &text)
{
    QLineEdit *edit = qobject_cast<QLineEdit *>(sender());
    if (!edit)
        return;
    Form_Widgets::keep_allowed(edit, text, community_symbols);
    Form_Widgets::frame_by_length(edit, community_minimum);
}

void SNMP_Monitoring_Widget::trap_check_change(int trap, int state)
{
    // A partly checked state leaves the edit as it is.
    if (state == Qt::Checked)
        trap_edits.at(trap)->setEnabled(true);
    else if (state == Qt::Unchecked)
        trap_edits.at(trap)->setEnabled(false);
}

void SNMP_Monitoring_Widget::trap_1_check_change_slot(int state) { trap_check_change(0, state); }
void SNMP_Monitoring_Widget::trap_2_check_change_slot(int state) { trap_check_change(1, state); }
void SNMP_Monitoring_Widget::trap_3_check_change_slot(int state) { trap_check_change(2, state); }
void SNMP_Monitoring_Widget::trap_4_check_change_slot(int state) { trap_check_change(3, state); }

void SNMP_Monitoring_Widget::toggle_password_echo(int eye, QLineEdit *edit)
{
    // eye_shown keeps each eye's state; toggle_echo is given the current one, and its result is
    // stored as the new one.
    eye_shown[eye] = Form_Widgets::toggle_echo(edit, eye_buttons.at(eye), eye_shown.at(eye));
}

void SNMP_Monitoring_Widget::community_read_show_hide_pass_slot() { toggle_password_echo(0, read_community_edit); }
void SNMP_Monitoring_Widget::community_write_show_hide_pass_slot() { toggle_password_echo(1, write_community_edit); }
void SNMP_Monitoring_Widget::admin_auth_pass_show_hide_pass_slot() { toggle_password_echo(2, auth_password_edits.at(0)); }
void SNMP_Monitoring_Widget::enginee_auth_pass_show_hide_pass_slot() { toggle_password_echo(3, auth_password_edits.at(1)); }
void SNMP_Monitoring_Widget::operat_auth_pass_show_hide_pass_slot() { toggle_password_echo(4, auth_password_edits.at(2)); }
void SNMP_Monitoring_Widget::admin_priv_pass_show_hide_pass_slot() { toggle_password_echo(5, privacy_password_edits.at(0)); }
void SNMP_Monitoring_Widget::enginee_priv_pass_show_hide_pass_slot() { toggle_password_echo(6, privacy_password_edits.at(1)); }
void SNMP_Monitoring_Widget::operat_priv_pass_show_hide_pass_slot() { toggle_password_echo(7, privacy_password_edits.at(2)); }

void SNMP_Monitoring_Widget::info_check_slot(int state)
{
    // Besides set_direct_connection_rules, this box is the only way to open the v3 group.
    if (state == Qt::Checked)
        v3_group->setEnabled(true);
    else if (state == Qt::Unchecked)
        v3_group->setEnabled(false);
}

void SNMP_Monitoring_Widget::set_direct_connection_rules()
{
    // Direct connection: there is no warning to accept, and v3 is editable at once.
    warning_panel->setEnabled(false);
    v3_group->setEnabled(true);
}

void SNMP_Monitoring_Widget::set_snmp_connection_rules()
{
    warning_panel->setEnabled(true);
    // The accept box is cleared each time these rules are applied, so the warning must be accepted
    // again; the v3 group is locked whatever the box showed before.
    accept_check->setChecked(false);
    v3_group->setEnabled(false);
}

void SNMP_Monitoring_Widget::fill(const Settings_File_Image &image)
{
    // Binds each combo to its code table, its remembered pair and its record field, so one loop
    // fills all three.
    const struct
    {
        CustomComboBox *combo;
        const QVector<qint16> &codes;
        As_Read<int> &read;
        const char *name;
    } combos[] = {{version_combo, version_codes, version_read, "snmp_version"},
                  {auth_combo, auth_codes, auth_read, "snmp_auth_algorithm"},
                  {privacy_combo, privacy_codes, privacy_read, "snmp_priv_algorithm"}};
    for (const auto &c : combos) {
        const qint64 code = image.value(field(c.name));
        // E.g. a version code of 3 selects index 1, v3, and the pair remembered is that index with
        // the image code.
        c.combo->setCurrentIndex(Form_Widgets::index_of(c.codes, code));
        c.read.remember(c.combo->currentIndex(), code);
    }
    for (int u = 0; u < users; ++u) {
        // The raw bytes are kept beside the text they show, so name_bytes can give the raw bytes
        // back while the text is untouched.
        names_as_read[u] = image.field_bytes(field(name_fields[u]));
        name_edits.at(u)->setText(shown_text(names_as_read.at(u)));
        // The text is taken back from the edit after maxLength has cut it, so name_bytes compares
        // the edit with what it really showed.
        name_texts_as_read[u] = name_edits.at(u)->text();
    }
    for (int t = 0; t < traps; ++t)
        trap_edits.at(t)->setText(Settings_Address_Text::ipv4(trap_bytes(image, t)));
    flags_word = quint16(image.value(field("monitoring_flags")));
    for (int t = 0; t < traps; ++t) {
        // Trap t's enable is bit 7 + t: trap 1 is bit 7 (0x80) and trap 4 is bit 10 (0x400).
        const bool on = (flags_word >> (7 + t)) & 1;
        trap_checks.at(t)->setChecked(on);
        trap_check_change(t, on ? 1 : 0);
    }
    // Secrets are never shown; the edits are emptied, and an empty edit counts as no change when
    // collecting.
    for (QLineEdit *edit : auth_password_edits + privacy_password_edits
                               + QVector<QLineEdit *>{read_community_edit, write_community_edit})
        edit->clear();
    // An empty style sheet drops any length frame left by earlier typing.
    for (QLineEdit *edit : name_edits + auth_password_edits + privacy_password_edits
                               + QVector<QLineEdit *>{read_community_edit, write_community_edit})
        edit->setStyleSheet(QString());
}

qint64 SNMP_Monitoring_Widget::combo_value(const CustomComboBox *combo, const QVector<qint16> &codes,
                                           const As_Read<int> &read) const
{
    const int i = combo->currentIndex();
    // An index outside the code table, -1 included, gives the remembered image code instead of a
    // lookup.
    return read.value(i, i < 0 || i >= codes.size() ? read.stored() : codes.at(i));
}

QByteArray SNMP_Monitoring_Widget::name_bytes(int user) const
{
    const QString text = name_edits.at(user)->text();
    const int size = field(name_fields[user]).size();
    // Example: a 10-byte field read as "operator1" plus one zero byte shows as "operator1"; left
    // untouched, the 10 raw bytes go back with the zero byte. A raw value of another size, or any
    // edit, is encoded afresh at the field size.
    if (text == name_texts_as_read.at(user) && names_as_read.at(user).size() == size)
        return names_as_read.at(user);
    return Controller_Text::encode(text, size);
}

void SNMP_Monitoring_Widget::write_to_settings(Device_Settings &settings) const
{
    settings.set_value(field("snmp_version"), combo_value(version_combo, version_codes, version_read));
    settings.set_value(field("snmp_auth_algorithm"), combo_value(auth_combo, auth_codes, auth_read));
    settings.set_value(field("snmp_priv_algorithm"), combo_value(privacy_combo, privacy_codes, privacy_read));
    for (int u = 0; u < users; ++u) {
        // An empty name edit leaves that user's bytes in the record as they are.
        if (!name_edits.at(u)->text().isEmpty())
            settings.set_field_bytes(field(name_fields[u]), name_bytes(u));
    }
    for (int t = 0; t < traps; ++t) {
        QByteArray bytes;
        // Text that does not parse as an address leaves the record's bytes untouched.
        if (Settings_Address_Text::parse_ipv4(trap_edits.at(t)->text(), &bytes))
            set_trap_bytes(settings, t, bytes);
    }
    // Starts from the record, not the image, so bits outside 7 to 10, including what the general
    // tab wrote to this shared word before, are kept. For example, 0x0003 with traps 1 and 3
    // ticked gives 0x0283.
    quint16 flags = quint16(settings.value(field("monitoring_flags")));
    for (int t = 0; t < traps; ++t) {
        const quint16 bit = quint16(1u << (7 + t));
        flags = trap_checks.at(t)->isChecked() ? (flags | bit) : quint16(flags & ~bit);
    }
    settings.set_value(field("monitoring_flags"), flags);
    const struct
    {
        QLineEdit *edit;
        const char *name;
    } secrets[] = {{read_community_edit, "read_community"},
                   {write_community_edit, "write_community"},
                   {auth_password_edits.at(0), auth_fields[0]},
                   {auth_password_edits.at(1), auth_fields[1]},
                   {auth_password_edits.at(2), auth_fields[2]},
                   {privacy_password_edits.at(0), privacy_fields[0]},
                   {privacy_password_edits.at(1), privacy_fields[1]},
                   {privacy_password_edits.at(2), privacy_fields[2]}};
    for (const auto &s : secrets) {
        // Only typed secrets are written; an empty edit leaves the record's bytes, since fill
        // never shows them.
        if (!s.edit->text().isEmpty())
            settings.set_field_bytes(field(s.name), Controller_Text::encode(s.edit->text(), field(s.name).size()));
    }
}

void SNMP_Monitoring_Widget::append_snmp_write_requests(const Settings_File_Image &image,
                                                        SNMP_Set_Request_List &list) const
{
    const struct
    {
        CustomComboBox *combo;
        const QVector<qint16> &codes;
        const As_Read<int> &read;
        const char *name;
        const char *object;
    } combos[] = {{version_combo, version_codes, version_read, "snmp_version", "stSNMPVersion.0"},
                  {auth_combo, auth_codes, auth_read, "snmp_auth_algorithm", "stSNMPSAuthAlgo.0"},
                  {privacy_combo, privacy_codes, privacy_read, "snmp_priv_algorithm", "stSNMPSPrivAlgo.0"}};
    for (const auto &c : combos) {
        const qint64 code = combo_value(c.combo, c.codes, c.read);
        // The code compared with the image is the same one that write_to_settings puts in the
        // record.
        if (c.combo->isEnabled() && code != image.value(field(c.name)))
            list.add_snmp_set_request(QString::fromLatin1(c.object), QString::number(code));
    }
    // Communities are sent whenever they are typed; since nothing from the image is shown, there
    // is nothing to compare.
    if (read_community_edit->isEnabled() && !read_community_edit->text().isEmpty())
        list.add_string_request(QStringLiteral("stSNMPReadComunity.0"), read_community_edit->text());
    if (write_community_edit->isEnabled() && !write_community_edit->text().isEmpty())
        list.add_string_request(QStringLiteral("stSNMPWriteComunity.0"), write_community_edit->text());
    for (int u = 0; u < users; ++u) {
        QLineEdit *edit = name_edits.at(u);
        // Names are compared as text, against the image bytes decoded the way fill shows them.
        if (edit->isEnabled() && edit->text() != shown_text(image.field_bytes(field(name_fields[u]))))
            list.add_string_request(QStringLiteral("stSNMP%1Name.0").arg(QLatin1String(user_words[u])), edit->text());
    }
    const struct
    {
        QLineEdit *edit;
        QString object;
    } passwords[] = {{auth_password_edits.at(0), QStringLiteral("stSNMPAdministratorAuthPassword.0")},
                     {auth_password_edits.at(1), QStringLiteral("stSNMPEngineerAuthPassword.0")},
                     {auth_password_edits.at(2), QStringLiteral("stSNMPOperatorAuthPassword.0")},
                     {privacy_password_edits.at(0), QStringLiteral("stSNMPAdministratorPrivPassword.0")},
                     {privacy_password_edits.at(1), QStringLiteral("stSNMPEngineerPrivPassword.0")},
                     {privacy_password_edits.at(2), QStringLiteral("stSNMPOperatorPrivPassword.0")}};
    for (const auto &p : passwords) {
        if (p.edit->isEnabled() && !p.edit->text().isEmpty())
            list.add_string_request(p.object, p.edit->text());
    }
    for (int t = 0; t < traps; ++t) {
        QByteArray bytes;
        // An address is sent only if its edit is enabled, the text parses and its four bytes
        // differ from the image's; it goes out re-formatted from those bytes.
        if (trap_edits.at(t)->isEnabled() && Settings_Address_Text::parse_ipv4(trap_edits.at(t)->text(), &bytes)
            && bytes != trap_bytes(image, t))
            list.add_string_request(QStringLiteral("stSNMPTrap%1ServerIP.0").arg(t + 1),
                                    Settings_Address_Text::ipv4(bytes));
    }
    const qint64 flags = image.value(field("monitoring_flags"));
    for (int t = 0; t < traps; ++t) {
        const bool on = trap_checks.at(t)->isChecked();
        // Each enable bit is its own object set to "1" or "0"; e.g. ticking trap 2 while bit 8 is
        // clear sends stSNMPTrap2Enable.0 with "1".
        if (trap_checks.at(t)->isEnabled() && on != bool((flags >> (7 + t)) & 1))
            list.add_snmp_set_request(QStringLiteral("stSNMPTrap%1Enable.0").arg(t + 1), flag(on));
    }
}

void SNMP_Monitoring_Widget::disable_absent(const Snmp_Settings_Result &found)
{
    Snmp_Presence::require(found, "stSNMPVersion", {version_combo});
    Snmp_Presence::require(found, "stSNMPSAuthAlgo", {auth_combo});
    Snmp_Presence::require(found, "stSNMPSPrivAlgo", {privacy_combo});
    Snmp_Presence::require(found, "stSNMPReadComunity", {read_community_edit});
    Snmp_Presence::require(found, "stSNMPWriteComunity", {write_community_edit});
    // Object names are built from these words, e.g. stSNMPAdministratorName and
    // stSNMPAdministratorAuthPassword.
    static const char *const user_words[users] = {"Administrator", "Engineer", "Operator"};
    for (int u = 0; u < users; ++u) {
        const QByteArray user = QByteArray("stSNMP") + user_words[u];
        Snmp_Presence::require(found, (user + "Name").constData(), {name_edits.at(u)});
        Snmp_Presence::require(found, (user + "AuthPassword").constData(),
                               {auth_password_edits.at(u)});
        Snmp_Presence::require(found, (user + "PrivPassword").constData(),
                               {privacy_password_edits.at(u)});
    }
    for (int t = 0; t < traps; ++t) {
        // Trap t + 1 gives names such as stSNMPTrap1Enable and stSNMPTrap1ServerIP.
        const QByteArray trap = "stSNMPTrap" + QByteArray::number(t + 1);
        Snmp_Presence::require(found, (trap + "Enable").constData(), {trap_checks.at(t)});
        Snmp_Presence::require(found, (trap + "ServerIP").constData(), {trap_edits.at(t)});
    }
}

void SNMP_Monitoring_Widget::enable_all_controls()
{
    // The list holds the editors only: no labels, group boxes or the accept box.
    QVector<QWidget *> editors{version_combo, auth_combo, privacy_combo, read_community_edit,
                               write_community_edit};
    for (int u = 0; u < users; ++u)
        editors << name_edits.at(u) << auth_password_edits.at(u) << privacy_password_edits.at(u);
    for (int t = 0; t < traps; ++t)
        editors << trap_edits.at(t) << trap_checks.at(t);
    for (QWidget *w : qAsConst(editors))
        w->setEnabled(true);
    // an address is usable exactly while its box is ticked
    for (int t = 0; t < traps; ++t)
        trap_check_change(t, trap_checks.at(t)->checkState());
}
