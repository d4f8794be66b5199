#include "app/Font_Setup.h"
#include "app/MainWindow.h"
#include "app/Qt_Translations.h"

#include <QApplication>
#include <QLoggingCategory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // the Modbus categories print whole requests, passwords included
    QLoggingCategory::setFilterRules(QStringLiteral("qt.modbus*=false"));
    Font_Setup::install();
    Qt_Translations::install(app);

    MainWindow window;
    window.show();
    return app.exec();
}
