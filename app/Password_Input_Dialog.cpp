/*
 * Builds the password dialog as a tool window owned by the panel, and filters its field through
 * the panel's character check. On OK it copies the text into the panel's hidden field and marks
 * the password entered, ending the modal run with accept.
 */
#include "app/Password_Input_Dialog.h"

#include "app/Monitoring_Pass_Input_Widget.h"
#include "link/Monitoring_Password.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Password_Input_Dialog::Password_Input_Dialog(Monitoring_Pass_Input_Widget *owner)
    : QDialog(owner), panel(owner)
{
    setWindowFlags(windowFlags() | Qt::Tool);
    layout = new QGridLayout(this);
    caption = new QLabel(QStringLiteral("Введите пароль"));
    password_input = new QLineEdit;
    password_input->setEchoMode(QLineEdit::Password);
    // The field takes no more than the password length, so the gate's length check can fail only
    // on a shorter password.
    password_input->setMaxLength(Monitoring_Password::length);
    ok_button = new QPushButton(QStringLiteral("OK"));
    // As the default button, OK is clicked by Enter in the field.
    ok_button->setDefault(true);
    cancel_button = new QPushButton(QStringLiteral("Отмена"));
    layout->addWidget(caption, 0, 0);
    layout->addWidget(password_input, 0, 1);
    layout->addWidget(ok_button, 1, 0);
    layout->addWidget(cancel_button, 1, 1);

    connect(password_input, &QLineEdit::textEdited, panel,
            &Monitoring_Pass_Input_Widget::symbols_check_slot);
    connect(ok_button, &QPushButton::clicked, this, &Password_Input_Dialog::save_input_password_slot);
    connect(cancel_button, &QPushButton::clicked, this, &Password_Input_Dialog::cancel_slot);
}

Password_Input_Dialog::~Password_Input_Dialog() = default;

void Password_Input_Dialog::save_input_password_slot()
{
    // a programmatic change: no character check runs on the panel's field
    panel->password_edit->setText(password_input->text());
    // The flag is set before accept(), so a gate resuming from exec already sees it.
    panel->password_entered = true;
    accept();
}

void Password_Input_Dialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    password_input->setFocus(Qt::OtherFocusReason);
    password_input->selectAll();
}

void Password_Input_Dialog::cancel_slot()
{
    // reject() ends the modal run with a rejected result; the field's text is kept for the next
    // opening.
    reject();
    close();
}
