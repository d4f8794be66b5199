/*
 * Runs the general settings form: the serial number, a short description, the time zone, summer
 * time and a new menu password. fill loads a Settings_File_Image and keeps the raw values beside
 * the texts it showed for them; write_to_settings and append_snmp_write_requests then read the
 * controls through serial_value, description_bytes and time_zone_value, which return the kept raw
 * value while a control still shows what fill put there. The combo texts and time_zone_codes are
 * built in the same order, so a combo index is also an index into the code table. Typed text in
 * the description and password fields is filtered to fixed character sets.
 */
#include "settings/General_Settings_Widget.h"

#include "link/Controller_Text.h"
#include "link/Device_Settings.h"
#include "link/Monitoring_Password.h"
#include "link/Settings_Field_Table.h"
#include "link/Settings_File_Image.h"
#include "settings/Form_Widgets.h"
#include "settings/SNMP_Set_Request_List.h"
#include "widgets/CustomComboBox.h"
#include "widgets/Pictures.h"
#include "widgets/Accessible_Names.h"
#include "settings/Snmp_Presence.h"

#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpacerItem>

namespace {

// Limits on what can be typed into the serial, description and menu password fields.
constexpr int serial_digits = 6;
constexpr int description_characters_max = 9;
constexpr int menu_password_length = 4;
// 97 quarter-hour steps from -12:00 to +12:00, with index 48 as +00:00.
constexpr int time_zone_entries = 97;
constexpr int time_zone_zero_index = 48;

const Settings_Field &field(const char *name)
{
    return Settings_Field_Table::field(name);
}

}

QStringList General_Settings_Widget::time_zone_table_texts()
{
    QStringList texts;
    for (int i = 0; i < time_zone_entries; ++i) {
        // Index i stands for i - 48 quarter hours: i 0 gives -720 minutes, "-12:00"; i 57 gives
        // 135 minutes, "+02:15".
        const int minutes = (i - time_zone_zero_index) * 15;
        const int magnitude = minutes < 0 ? -minutes : minutes;
        texts << QStringLiteral("%1%2:%3")
                     .arg(minutes < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                     .arg(magnitude / 60, 2, 10, QLatin1Char('0'))
                     .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
    }
    return texts;
}

QVector<qint16> General_Settings_Widget::time_zone_table_codes()
{
    QVector<qint16> codes;
    for (int i = 0; i < time_zone_entries; ++i)
        codes << qint16(i - time_zone_zero_index);
    return codes;
}

QString General_Settings_Widget::description_characters()
{
    // The description filter: space, digits, Latin and Cyrillic letters and punctuation.
    return QStringLiteral(" 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                          "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя"
                          ".,:;!?+-*/|\\()[]{}<=>\"'@^_#№$%&~");
}

General_Settings_Widget::General_Settings_Widget(QWidget *parent) : QWidget(parent)
{
    hidden_eye_icon = QIcon(Pictures::path(QStringLiteral("icons/eye_1.png")));
    shown_eye_icon = QIcon(Pictures::path(QStringLiteral("icons/eye_2.png")));
    password_symbols = Monitoring_Password::allowed_characters();
    description_symbols = description_characters();
    time_zone_texts = time_zone_table_texts();
    time_zone_codes = time_zone_table_codes();

    QGridLayout *grid = new QGridLayout(this);
    grid->setAlignment(Qt::AlignTop);

    serial_edit = new QLineEdit;
    serial_edit->setFont(Form_Widgets::font());
    serial_edit->setMaximumWidth(100);
    serial_edit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Digits only, up to serial_digits of them.
    serial_edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), serial_edit));
    serial_edit->setMaxLength(serial_digits);

    description_edit = new QLineEdit;
    description_edit->setFont(Form_Widgets::font());
    description_edit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    description_edit->setMaximumWidth(100);
    description_edit->setMaxLength(description_characters_max);

    time_zone_combo = new CustomComboBox;
    time_zone_combo->setFont(Form_Widgets::font());
    time_zone_combo->addItems(time_zone_texts);
    time_zone_combo->setMaxVisibleItems(25);
    time_zone_combo->setMaximumWidth(100);
    time_zone_combo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    menu_password_edit = new QLineEdit;
    menu_password_edit->setFont(Form_Widgets::font());
    menu_password_edit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    menu_password_edit->setMaximumWidth(100);
    menu_password_edit->setMaxLength(menu_password_length);
    menu_password_edit->setEchoMode(QLineEdit::Password);
    // The eye icons are kept in members so show_hide_pass_slot can swap them without reloading.
    password_eye_button = new QPushButton;
    password_eye_button->setIcon(hidden_eye_icon);
    password_eye_button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    password_eye_button->setFixedWidth(30);
    password_shown = false;
    // The edit spans columns 0 to 3 and the eye shares column 3, so the button sits over the right
    // end of the field.
    QGridLayout *password_row = new QGridLayout;
    password_row->addWidget(menu_password_edit, 0, 0, 1, 4);
    password_row->addWidget(password_eye_button, 0, 3);

    summer_time_check = new QCheckBox(QStringLiteral("Летнее время"));
    summer_time_check->setFont(Form_Widgets::font());

    QFrame *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    revert_button = new QPushButton(QStringLiteral("Отменить"));
    revert_button->setFont(Form_Widgets::font());
    revert_button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    revert_button->setEnabled(false);

    grid->addWidget(Form_Widgets::label(QStringLiteral("Серийный номер ЭПУ:")), 0, 0);
    grid->addWidget(serial_edit, 0, 1);
    grid->addItem(Form_Widgets::spacer(), 0, 2);
    grid->addWidget(Form_Widgets::label(QStringLiteral("Описание:")), 1, 0);
    grid->addWidget(description_edit, 1, 1);
    grid->addItem(Form_Widgets::spacer(), 1, 2);
    grid->addWidget(Form_Widgets::label(QStringLiteral("Часовой пояс:")), 2, 0);
    grid->addWidget(time_zone_combo, 2, 1);
    grid->addItem(Form_Widgets::spacer(), 2, 2);
    grid->addWidget(Form_Widgets::label(QStringLiteral("Пароль меню:")), 3, 0);
    grid->addLayout(password_row, 3, 1);
    grid->addWidget(summer_time_check, 4, 0);
    grid->addWidget(line, 5, 0, 1, 2);
    grid->addWidget(revert_button, 6, 0);

    // textEdited comes only from typing, so only user input is filtered; textChanged below also
    // fires for text set by fill.
    connect(menu_password_edit, &QLineEdit::textEdited, this, &General_Settings_Widget::symbols_check_slot);
    connect(password_eye_button, &QPushButton::clicked, this, &General_Settings_Widget::show_hide_pass_slot);
    connect(description_edit, &QLineEdit::textEdited, this, &General_Settings_Widget::description_editing_slot);
    connect(serial_edit, &QLineEdit::textChanged, this, &General_Settings_Widget::activate_reset_btn_slot);
    connect(description_edit, &QLineEdit::textChanged, this, &General_Settings_Widget::activate_reset_btn_slot);
    connect(time_zone_combo, &QComboBox::currentTextChanged, this,
            &General_Settings_Widget::activate_reset_btn_slot);
    connect(summer_time_check, &QCheckBox::stateChanged, this, &General_Settings_Widget::activate_reset_btn_slot);
    connect(menu_password_edit, &QLineEdit::textChanged, this, &General_Settings_Widget::activate_reset_btn_slot);
    Form_Widgets::name_eye(password_eye_button, QStringLiteral("Пароль меню"));
    Accessible_Names::name_by_labels(this);
}

General_Settings_Widget::~General_Settings_Widget() = default;

void General_Settings_Widget::activate_reset_btn_slot()
{
    revert_button->setEnabled(true);
}

void General_Settings_Widget::show_hide_pass_slot()
{
    password_shown = !password_shown;
    // The icon follows the echo mode: eye_2 while the password is readable, eye_1 while it is
    // masked.
    menu_password_edit->setEchoMode(password_shown ? QLineEdit::Normal : QLineEdit::Password);
    password_eye_button->setIcon(password_shown ? shown_eye_icon : hidden_eye_icon);
}

void General_Settings_Widget::symbols_check_slot(const QString &text)
{
    // sender() is null when the slot is called directly; the menu password field is then assumed.
    QLineEdit *edit = qobject_cast<QLineEdit *>(sender());
    if (!edit)
        edit = menu_password_edit;
    Form_Widgets::keep_allowed(edit, text, password_symbols);
    Form_Widgets::frame_by_length(edit, menu_password_length);
}

void General_Settings_Widget::description_editing_slot(const QString &text)
{
    // Only typed text is filtered; fill sets the decoded description without this check.
    Form_Widgets::keep_allowed(description_edit, text, description_symbols);
}

void General_Settings_Widget::fill(const Settings_File_Image &image)
{
    // The shown text is kept because the edit holds at most 6 digits: a record serial of 1234567
    // appears as "123456", and serial_value still returns 1234567 while that text is untouched.
    serial_as_read = quint32(image.value(field("serial_number")));
    serial_edit->setText(QString::number(serial_as_read));
    serial_text_as_read = serial_edit->text();

    // The raw bytes are kept so an unedited description is written back byte for byte instead of
    // being encoded again.
    description_as_read = image.field_bytes(field("description"));
    description_edit->setText(Controller_Text::decode(description_as_read));
    description_text_as_read = description_edit->text();

    time_zone_as_read = qint16(image.value(field("time_zone_code")));
    // indexOf gives -1 for a code outside the table, which leaves the combo without a selection;
    // time_zone_value then falls back to the read code.
    time_zone_combo->setCurrentIndex(time_zone_codes.indexOf(time_zone_as_read));

    // Only bit 0 of the stored value sets the box.
    summer_time_check->setChecked(image.value(field("summer_time")) & 1);

    menu_password_edit->clear();
    menu_password_edit->setStyleSheet(QString());
}

quint32 General_Settings_Widget::serial_value() const
{
    if (serial_edit->text() == serial_text_as_read)
        return serial_as_read;
    // Once the text is edited, toUInt parses it; an empty field gives 0.
    return serial_edit->text().toUInt();
}

QByteArray General_Settings_Widget::description_bytes() const
{
    const int size = field("description").size();
    // The read bytes are reused only when the text is untouched and they have the field's exact
    // size; otherwise encode builds size bytes from the text.
    if (description_edit->text() == description_text_as_read && description_as_read.size() == size)
        return description_as_read;
    return Controller_Text::encode(description_edit->text(), size);
}

qint16 General_Settings_Widget::time_zone_value() const
{
    const int index = time_zone_combo->currentIndex();
    // Index -1, no selection, falls back to the code fill read.
    if (index < 0 || index >= time_zone_codes.size())
        return time_zone_as_read;
    return time_zone_codes.at(index);
}

void General_Settings_Widget::write_to_settings(Device_Settings &settings) const
{
    settings.set_value(field("serial_number"), serial_value());
    settings.set_field_bytes(field("description"), description_bytes());
    settings.set_value(field("time_zone_code"), time_zone_value());
    settings.set_value(field("summer_time"), summer_time_check->isChecked() ? 1 : 0);
    // Writes only as many bytes as were typed, at most 4, from the field's offset; an empty field
    // leaves the stored menu password.
    const QByteArray password = menu_password_edit->text().toLatin1();
    const int at = field("menu_password").offset;
    for (int i = 0; i < password.size() && i < menu_password_length; ++i)
        settings.set_uint8_at(at + i, quint8(password.at(i)));
}

void General_Settings_Widget::append_snmp_write_requests(const Settings_File_Image &image,
                                                         SNMP_Set_Request_List &list) const
{
    // Each value is sent only if its control is enabled and the value differs from the image.
    if (serial_edit->isEnabled()) {
        const quint32 serial = serial_value();
        if (serial != quint32(image.value(field("serial_number"))))
            list.add_snmp_set_request(QStringLiteral("psSerial.0"), QString::number(serial));
    }
    if (description_edit->isEnabled()) {
        const QByteArray bytes = description_bytes();
        if (bytes != image.field_bytes(field("description"))) {
            // The description is sent as hex up to its first zero byte, or whole when it has none.
            const int end = bytes.indexOf('\0');
            list.add_hex_request(QStringLiteral("psDescription.0"), end < 0 ? bytes : bytes.left(end));
        }
    }
    if (time_zone_combo->isEnabled()) {
        const qint16 code = time_zone_value();
        if (code != qint16(image.value(field("time_zone_code"))))
            list.add_snmp_set_request(QStringLiteral("psTimeZone.0"), QString::number(code));
    }
    // An empty field means no new password, so nothing is requested.
    if (menu_password_edit->isEnabled() && !menu_password_edit->text().isEmpty())
        list.add_string_request(QStringLiteral("psMenuPassword.0"), menu_password_edit->text());
}

void General_Settings_Widget::disable_absent(const Snmp_Settings_Result &found)
{
    // Each control is paired with its SNMP object name, the same names the set requests use with
    // ".0" appended.
    Snmp_Presence::require(found, "psSerial", {serial_edit});
    Snmp_Presence::require(found, "psDescription", {description_edit});
    Snmp_Presence::require(found, "psTimeZone", {time_zone_combo});
    Snmp_Presence::require(found, "psMenuPassword", {menu_password_edit});
}

void General_Settings_Widget::enable_all_controls()
{
    // Undoes any disabling by disable_absent.
    for (QWidget *editor : {static_cast<QWidget *>(serial_edit), static_cast<QWidget *>(description_edit),
                            static_cast<QWidget *>(time_zone_combo), static_cast<QWidget *>(menu_password_edit)})
        editor->setEnabled(true);
}
