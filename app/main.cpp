#include "app/Font_Setup.h"
#include "app/MainWindow.h"
#include "app/Qt_Translations.h"
#include "modbus/Modbus_Logging.h"
#include "snmp/Snmp_Private_Conf.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // the window draws nothing with OpenGL: on X no GL integration, and so no GL driver of some
    // tens of megabytes, is loaded unless the user asks for one
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    QApplication app(argc, argv);
    Modbus_Logging::force_off();
    // the SNMP secrets of a run that was killed or crashed go now
    Snmp_Private_Conf::remove_dead_runs();
    Font_Setup::install();
    Qt_Translations::install(app);

    MainWindow window;
    window.show();
    return app.exec();
}
