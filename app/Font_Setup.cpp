#include "app/Font_Setup.h"

#include <QApplication>
#include <QFont>
#include <QStringList>

void Font_Setup::install()
{
    // The forms name "MS Shell Dlg 2", the Windows dialog font; here a font with Cyrillic
    // stands in for it.
    const QStringList fallback = {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                                  QStringLiteral("FreeSans")};
    for (const char *family : {"MS Shell Dlg 2", "MS Shell Dlg"})
        QFont::insertSubstitutions(QString::fromLatin1(family), fallback);

    // the Windows default for widgets: the dialog font at 8 points, which the fixed-width
    // navigation column and its aligned identity lines are laid out for
    QApplication::setFont(QFont(QStringLiteral("MS Shell Dlg 2"), 8));
}
