/*
 * Routes message boxes, questions and custom dialogs through one process-wide responder. With a
 * responder set, each call builds a Modal_Request and takes the responder's answer without opening
 * a window. Otherwise it runs a real QMessageBox, or the dialog's own exec.
 */
#include "widgets/Modal_Dialogs.h"

#include <QDialog>
#include <QPushButton>

namespace {
// Function-local static, so the responder exists on first use and starts empty, which
// has_responder reports as false.
Modal_Dialogs::Responder &responder_slot()
{
    static Modal_Dialogs::Responder responder;
    return responder;
}
}

void Modal_Dialogs::set_responder(Responder responder)
{
    responder_slot() = std::move(responder);
}

bool Modal_Dialogs::has_responder()
{
    return static_cast<bool>(responder_slot());
}

void Modal_Dialogs::show_box(QWidget *parent, const QString &kind, QMessageBox::Icon icon,
                             const QString &title, const QString &text)
{
    if (responder_slot()) {
        // Plain boxes offer the single caption OK and discard the responder's return value.
        responder_slot()(Modal_Request{kind, title, text, {QStringLiteral("OK")}, nullptr});
        return;
    }
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

void Modal_Dialogs::critical(QWidget *parent, const QString &title, const QString &text)
{
    show_box(parent, QStringLiteral("critical"), QMessageBox::Critical, title, text);
}

void Modal_Dialogs::information(QWidget *parent, const QString &title, const QString &text)
{
    show_box(parent, QStringLiteral("information"), QMessageBox::Information, title, text);
}

void Modal_Dialogs::warning(QWidget *parent, const QString &title, const QString &text)
{
    show_box(parent, QStringLiteral("warning"), QMessageBox::Warning, title, text);
}

bool Modal_Dialogs::ask(QWidget *parent, const QString &title, const QString &text,
                        const QString &yes_text, const QString &no_text, QMessageBox::Icon icon)
{
    if (responder_slot())
        return responder_slot()(
            Modal_Request{QStringLiteral("question"), title, text, {yes_text, no_text}, nullptr});

    // NoButton leaves out the standard buttons, so only the two captions added next appear.
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
    QPushButton *yes = box.addButton(yes_text, QMessageBox::YesRole);
    QPushButton *no = box.addButton(no_text, QMessageBox::NoRole);
    // Enter picks yes. The comparison below returns false for every way out except clicking yes.
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

bool Modal_Dialogs::exec(QDialog *dialog, const QString &text)
{
    if (responder_slot()) {
        const bool accepted = responder_slot()(
            Modal_Request{QStringLiteral("dialog"), dialog->windowTitle(), text, {}, dialog});
        // Sets the result exec would have left, so code that later reads dialog->result() sees the
        // responder's answer.
        dialog->setResult(accepted ? QDialog::Accepted : QDialog::Rejected);
        return accepted;
    }
    return dialog->exec() == QDialog::Accepted;
}
