/*
 * Builds the outdated-protocol dialog: a fixed-size window with a rich-text label, whose link
 * opens in the system browser, and an OK button that accepts. The message exists twice: as HTML
 * with the link for the label, and as plain text with only the shown site name.
 * show_outdated_protocol passes the plain text with the dialog to Modal_Dialogs::exec.
 */
#include "app/CustomMessageBox.h"

#include "widgets/Modal_Dialogs.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char *const service_program = "KRD Service";
const char *const shown_address = "www.zelmor.example";
}

const char *CustomMessageBox::download_url()
{
    return "https://www.zelmor.example/software";
}

QString CustomMessageBox::message_html()
{
    return QStringLiteral("Версия протокола КРД-7 устарела и не поддерживается программой.<br>"
                          "Для этого используйте программу %1,<br>"
                          "которая доступна на сайте <a href=\"%2\">%3</a>")
        .arg(QString::fromLatin1(service_program), QString::fromLatin1(download_url()),
             QString::fromLatin1(shown_address));
}

QString CustomMessageBox::message_text()
{
    return QStringLiteral("Версия протокола КРД-7 устарела и не поддерживается программой.\n"
                          "Для этого используйте программу %1,\n"
                          "которая доступна на сайте %2")
        .arg(QString::fromLatin1(service_program), QString::fromLatin1(shown_address));
}

CustomMessageBox::CustomMessageBox(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Ошибка"));
    // The 400 by 100 size is fixed, so the wrapped text must fit with the font set below.
    setFixedSize(400, 100);
    // a small dialog font, so the three lines fit the fixed width with the wide Linux fonts
    QFont small_font(QStringLiteral("MS Shell Dlg 2"));
    small_font.setPointSizeF(7.5);
    setFont(small_font);

    QLabel *label = new QLabel(this);
    label->setTextFormat(Qt::RichText);
    label->setText(message_html());
    // TextBrowserInteraction makes the link clickable and keyboard-reachable; with
    // openExternalLinks, Qt opens it itself instead of only emitting linkActivated.
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    label->setOpenExternalLinks(true);
    label->setWordWrap(true);

    QPushButton *ok_button = new QPushButton(QStringLiteral("OK"), this);
    ok_button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    connect(ok_button, &QPushButton::clicked, this, &QDialog::accept);

    QVBoxLayout *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(ok_button);
}

CustomMessageBox::~CustomMessageBox() = default;

void CustomMessageBox::show_outdated_protocol(QWidget *parent)
{
    // The box lives on the stack: the call blocks until it is closed, and the box is destroyed on
    // return.
    CustomMessageBox box(parent);
    Modal_Dialogs::exec(&box, message_text());
}
