#include "app/Font_Setup.h"
#include "app/MainWindow.h"
#include "app/Qt_Translations.h"
#include "modbus/Modbus_Logging.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Modbus_Logging::force_off();
    Font_Setup::install();
    Qt_Translations::install(app);

    MainWindow window;
    window.show();
    return app.exec();
}
