#include "app/Font_Setup.h"

#include <QFont>
#include <QStringList>

void Font_Setup::install()
{
    const QStringList fallback = {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                                  QStringLiteral("FreeSans")};
    for (const char *family : {"MS Shell Dlg 2", "MS Shell Dlg"})
        QFont::insertSubstitutions(QString::fromLatin1(family), fallback);
}
