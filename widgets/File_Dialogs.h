#pragma once

#include <QString>

class QWidget;

// The program's file dialogs, run through the modal-dialog helper so that a test can answer
// them. Each returns the chosen path, or an empty text when the dialog was cancelled. A save
// path chosen without an extension gets the one of a "*.ext" filter.
class File_Dialogs
{
public:
    static QString save_path(QWidget *parent, const QString &caption, const QString &proposed,
                             const QString &filter);
    static QString open_path(QWidget *parent, const QString &caption, const QString &folder,
                             const QString &filter);
};
