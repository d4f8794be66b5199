/*
 * Wraps the save dialog, the whole-file write and the result box. save runs these in that order on
 * the calling thread, and the separate steps are public so a caller can do the writing on a worker
 * thread in between.
 */
#include "reports/Workbook_File.h"

#include "widgets/File_Dialogs.h"
#include "widgets/Modal_Dialogs.h"

#include <QSaveFile>

bool Workbook_File::write(const QString &path, const QString &text)
{
    return write_bytes(path, text.toUtf8());
}

bool Workbook_File::write_bytes(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and replaces path only on commit, so an existing file
    // is left alone by any failure before that.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write counts as failure; cancelWriting makes sure the partial temporary file never
    // replaces path.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString Workbook_File::ask_path(QWidget *parent, const QString &proposed_name)
{
    return File_Dialogs::save_path(parent, QStringLiteral("Сохранить данные"), proposed_name,
                                   QStringLiteral("*.xml"));
}

void Workbook_File::report(bool written, const QString &success_title)
{
    if (written)
        Modal_Dialogs::information(nullptr, success_title, QStringLiteral("Файл успешно сохранен"));
    else
        Modal_Dialogs::critical(nullptr, QStringLiteral("Ошибка"), QStringLiteral("Файл не сохранен"));
}

Workbook_File::Result Workbook_File::save(QWidget *parent, const QString &proposed_name,
                                          const QString &success_title, const QString &text)
{
    const QString path = ask_path(parent, proposed_name);
    // An empty path means the dialog was cancelled, and no box is shown.
    if (path.isEmpty())
        return Result::Cancelled;
    const bool written = write(path, text);
    report(written, success_title);
    return written ? Result::Saved : Result::Failed;
}
