/*
 * Builds the settings panel's button rows plus a hidden password field with its eye toggle, and
 * filters typed passwords by character set and length. The panel's dialog is where the password is
 * typed; OK copies the text into password_edit and sets password_entered. password_gate reads that
 * flag and the stored length before a guarded write. forget_entered_password clears the flag and
 * the dialog's text, so the next gate asks again.
 */
#include "app/Monitoring_Pass_Input_Widget.h"

#include "app/Password_Input_Dialog.h"
#include "link/Monitoring_Password.h"
#include "widgets/Modal_Dialogs.h"
#include "widgets/Pictures.h"
#include "widgets/Accessible_Names.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>

namespace {

// Frames chosen by length: red while shorter than Monitoring_Password::length, green once full. An
// empty field gets its default style back.
const char red_frame[] = "QLineEdit { border: 2px solid red; }";
const char green_frame[] = "QLineEdit { border: 2px solid green; }";

QPushButton *panel_button(const QString &text)
{
    QPushButton *button = new QPushButton(text);
    button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    return button;
}

}

Monitoring_Pass_Input_Widget::Monitoring_Pass_Input_Widget(QWidget *parent) : QWidget(parent)
{
    allowed_characters = Monitoring_Password::allowed_characters();
    hidden_eye_icon = QIcon(Pictures::path(QStringLiteral("icons/eye_1.png")));
    shown_eye_icon = QIcon(Pictures::path(QStringLiteral("icons/eye_2.png")));

    apply_button = panel_button(QStringLiteral("Применить"));
    refresh_button = panel_button(QStringLiteral("Обновить"));
    cancel_all_button = panel_button(QStringLiteral("Отменить все"));
    save_file_button = panel_button(QStringLiteral("Сохранить в файл"));
    load_file_button = panel_button(QStringLiteral("Считать из файла"));
    pdf_export_button = panel_button(QStringLiteral("Экспорт в PDF"));

    // the store of the password: never placed in the layout, never shown
    password_edit = new QLineEdit(this);
    password_edit->setEchoMode(QLineEdit::Password);
    password_edit->setFixedWidth(100);
    password_edit->setMaxLength(Monitoring_Password::length);
    password_edit->hide();
    eye_button = new QPushButton(this);
    eye_button->setIcon(hidden_eye_icon);
    eye_button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    eye_button->setFixedWidth(30);
    eye_button->hide();
    // textEdited fires only on typing, not on setText, so the filter's own setText does not call
    // it again.
    connect(password_edit, &QLineEdit::textEdited, this,
            &Monitoring_Pass_Input_Widget::symbols_check_slot);
    connect(eye_button, &QPushButton::clicked, this,
            &Monitoring_Pass_Input_Widget::show_hide_pass_slot);

    QGridLayout *left = new QGridLayout;
    left->addWidget(save_file_button, 0, 2);
    left->addWidget(load_file_button, 0, 3);
    left->addWidget(pdf_export_button, 0, 4);
    left->addItem(new QSpacerItem(20, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 5);

    QGridLayout *right = new QGridLayout;
    right->addWidget(refresh_button, 0, 0);
    right->addItem(new QSpacerItem(150, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
    right->addWidget(cancel_all_button, 0, 2);
    right->addWidget(apply_button, 0, 3);

    QGridLayout *outer = new QGridLayout(this);
    outer->addLayout(left, 0, 1, Qt::AlignLeft);
    outer->addLayout(right, 0, 2, Qt::AlignRight);

    password_dialog = new Password_Input_Dialog(this);
    password_input = password_dialog->password_input;
    password_edit->setAccessibleName(QStringLiteral("Пароль мониторинга"));
    eye_button->setAccessibleName(QStringLiteral("Пароль мониторинга: показать или скрыть"));
    Accessible_Names::name_by_labels(this);
}

Monitoring_Pass_Input_Widget::~Monitoring_Pass_Input_Widget() = default;

void Monitoring_Pass_Input_Widget::symbols_check_slot(const QString &text)
{
    // The sender decides which field is filtered, the dialog's or password_edit. A call without a
    // line-edit sender falls back to password_edit.
    QLineEdit *edit = qobject_cast<QLineEdit *>(sender());
    if (!edit)
        edit = password_edit;
    const QString kept = Monitoring_Password::filtered(text);
    if (kept != edit->text()) {
        // the cursor stays behind the last character kept before it
        const int cursor = Monitoring_Password::filtered(text.left(edit->cursorPosition())).size();
        edit->setText(kept);
        edit->setCursorPosition(cursor);
    }
    const int length = edit->text().size();
    if (length == 0)
        edit->setStyleSheet(QString());
    else if (length < Monitoring_Password::length)
        edit->setStyleSheet(QLatin1String(red_frame));
    else
        edit->setStyleSheet(QLatin1String(green_frame));
}

void Monitoring_Pass_Input_Widget::show_hide_pass_slot()
{
    password_shown = !password_shown;
    password_edit->setEchoMode(password_shown ? QLineEdit::Normal : QLineEdit::Password);
    eye_button->setIcon(password_shown ? shown_eye_icon : hidden_eye_icon);
}

bool Monitoring_Pass_Input_Widget::password_gate()
{
    // The dialog opens only while no password is confirmed; once one is, later gates only check
    // its length.
    if (!password_entered) {
        Password_Input_Dialog *dialog = password_dialog;
        // The 1 ms timer activates the dialog after exec has shown it, since exec blocks until the
        // dialog closes.
        QTimer::singleShot(1, dialog, [dialog] { dialog->activateWindow(); });
        if (!Modal_Dialogs::exec(password_dialog, QStringLiteral("Введите пароль")))
            return false;
        // If the dialog was accepted without its OK slot running, the text is copied here so
        // password_edit holds what was typed.
        if (!password_entered)
            password_dialog->save_input_password_slot();
    }
    // Only the exact length passes. A shorter one gets the red frame, the error box and a cleared
    // flag, so the next gate opens the dialog again.
    if (password_edit->text().size() == Monitoring_Password::length)
        return true;
    password_edit->setStyleSheet(QLatin1String(red_frame));
    Modal_Dialogs::critical(this, QStringLiteral("Ошибка"),
                            QStringLiteral("Неверно указан пароль мониторинга для записи настроек"));
    password_entered = false;
    return false;
}

void Monitoring_Pass_Input_Widget::forget_entered_password()
{
    // password_edit keeps its text; only the flag and the dialog's field are reset.
    password_entered = false;
    password_dialog->password_input->clear();
    password_dialog->password_input->setStyleSheet(QString());
}
