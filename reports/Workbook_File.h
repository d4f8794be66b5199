#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

// Saves a workbook the engineer names: the save dialog proposes the export file name, the text
// is written as UTF-8 in one piece (an older file survives a failed write), and a box tells how
// it went: "Файл успешно сохранен" under the export's title, or "Ошибка" / "Файл не сохранен".
class Workbook_File
{
public:
    enum class Result { Cancelled, Saved, Failed };

    static Result save(QWidget *parent, const QString &proposed_name, const QString &success_title,
                       const QString &text);
    // the steps of save, for an export that writes away from the GUI thread: the dialog (empty:
    // cancelled), then the box of the written file
    static QString ask_path(QWidget *parent, const QString &proposed_name);
    static void report(bool written, const QString &success_title);
    // the writing alone: true only when the whole text was written and the file committed
    static bool write(const QString &path, const QString &text);
    // the same for the bytes of any export
    static bool write_bytes(const QString &path, const QByteArray &bytes);
};
