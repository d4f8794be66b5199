#pragma once

class QCoreApplication;

// Qt's own texts (file dialogs, standard buttons, context menus) in Russian, like the pages.
class Qt_Translations
{
public:
    // false when Qt's Russian translations are not installed; the program then goes on in English
    static bool install(QCoreApplication &app);
};
