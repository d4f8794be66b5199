// Runs one SNMP walk with the tool runner and waits for ever: the program a test kills while its
// tool runs. The walk's community is a secret that must not outlive the program.

#include "snmp/Snmp_Command_Line.h"
#include "snmp/Snmp_Tool_Runner.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Snmp_Connection_Settings access;
    access.version = Snmp_Connection_Settings::Version::V2c;
    access.host = QStringLiteral("127.0.0.1");
    access.port = QStringLiteral("16100");
    access.read_community = QStringLiteral("held-secret");
    Snmp_Tool_Runner runner;
    if (!runner.run(Snmp_Command_Line::walk(access, QStringLiteral("/nonexistent/mibs"),
                                            QStringLiteral("psCommon"))))
        return 1;
    return app.exec();
}
