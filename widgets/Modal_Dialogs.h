#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;

// What one modal box or dialog asks of the user.
struct Modal_Request {
    QString kind;        // "critical", "information", "warning", "question" or "dialog"
    QString title;
    QString text;
    QStringList buttons; // button captions, the accepting one first
    QDialog *dialog = nullptr; // set for custom dialogs, so a responder can fill them
};

// Every modal box and dialog of the program goes through here. A test installs a responder that
// records the request and answers it instead of a person; nothing then blocks on a modal loop.
class Modal_Dialogs
{
public:
    // returns true for the accepting answer ("Да", "ОК", accept); plain boxes ignore it
    using Responder = std::function<bool(const Modal_Request &)>;

    static void set_responder(Responder responder);
    static bool has_responder();

    static void critical(QWidget *parent, const QString &title, const QString &text);
    static void information(QWidget *parent, const QString &title, const QString &text);
    static void warning(QWidget *parent, const QString &title, const QString &text);

    // Question with two buttons; Escape and the title bar count as the second one. The box's
    // icon may be another than the question mark; a responder sees the kind "question" always.
    static bool ask(QWidget *parent, const QString &title, const QString &text,
                    const QString &yes_text = QStringLiteral("Да"),
                    const QString &no_text = QStringLiteral("Нет"),
                    QMessageBox::Icon icon = QMessageBox::Question);

    // Runs a custom dialog modally (or hands it to the responder); true when accepted.
    static bool exec(QDialog *dialog, const QString &text = QString());

private:
    static void show_box(QWidget *parent, const QString &kind, QMessageBox::Icon icon,
                         const QString &title, const QString &text);
};
