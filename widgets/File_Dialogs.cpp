/*
 * Builds save and open file dialogs and runs them through Modal_Dialogs::exec, so a responder can
 * answer them in place of the user. run turns the outcome into the first selected path.
 */
#include "widgets/File_Dialogs.h"

#include "widgets/Modal_Dialogs.h"

#include <QFileDialog>

namespace {

QString run(QFileDialog &dialog)
{
    // The dialog's window title also goes in as the request text, so a responder sees it in both
    // fields.
    if (!Modal_Dialogs::exec(&dialog, dialog.windowTitle()))
        return QString();
    // value(0) gives a null string when nothing was selected.
    return dialog.selectedFiles().value(0);
}

}

QString File_Dialogs::save_path(QWidget *parent, const QString &caption, const QString &proposed,
                                const QString &filter)
{
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // a name typed without the filter's extension gets it, so the open dialog lists the file
    if (filter.startsWith(QLatin1String("*.")) && !filter.contains(QLatin1Char(' ')))
        dialog.setDefaultSuffix(filter.mid(2));
    dialog.selectFile(proposed);
    return run(dialog);
}

QString File_Dialogs::open_path(QWidget *parent, const QString &caption, const QString &folder,
                                const QString &filter)
{
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return run(dialog);
}
