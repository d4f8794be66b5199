#include "reports/Workbook_File.h"

#include "widgets/File_Dialogs.h"
#include "widgets/Modal_Dialogs.h"

#include <QSaveFile>

bool Workbook_File::write(const QString &path, const QString &text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

Workbook_File::Result Workbook_File::save(QWidget *parent, const QString &proposed_name,
                                          const QString &success_title, const QString &text)
{
    const QString path = File_Dialogs::save_path(parent, QStringLiteral("Сохранить данные"),
                                                 proposed_name, QStringLiteral("*.xml"));
    if (path.isEmpty())
        return Result::Cancelled;
    if (!write(path, text)) {
        Modal_Dialogs::critical(nullptr, QStringLiteral("Ошибка"),
                                QStringLiteral("Файл не сохранен"));
        return Result::Failed;
    }
    Modal_Dialogs::information(nullptr, success_title, QStringLiteral("Файл успешно сохранен"));
    return Result::Saved;
}
