/*
 * Loads Qt's own Russian translation catalogue from Qt's translations directory and installs it on
 * the application; when no catalogue loads, the translator is discarded and false is returned.
 */
#include "app/Qt_Translations.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool Qt_Translations::install(QCoreApplication &app)
{
    // Parented to the application, so an installed translator lives as long as the app; a failed
    // one is deleted at once instead of lingering.
    auto *translator = new QTranslator(&app);
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    if (!translator->load(russian, QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::location(QLibraryInfo::TranslationsPath))) {
        qDebug() << "Qt's Russian translations not found";
        delete translator;
        return false;
    }
    app.installTranslator(translator);
    return true;
}
