// krd7-sim: one simulated KRD-7 controller, served over the USB frame socket, Modbus TCP and
// (with --snmp) SNMP.

#include "sim/Control_Commands.h"
#include "sim/Control_Server.h"
#include "sim/Modbus_Tcp_Link.h"
#include "sim/Request_Log.h"
#include "sim/Scenario_Loader.h"
#include "sim/Signal_Watcher.h"
#include "sim/Sim_Engine.h"
#include "sim/Sim_Options.h"
#include "sim/Snmp_Service.h"
#include "sim/Usb_Frame_Server.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdio>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {
// Prints the message to stderr with the program prefix and returns the code, so main can return it
// directly; usage errors pass 2.
int fail(const QString &message, int code = 1)
{
    std::fprintf(stderr, "krd7-sim: %s\n", qPrintable(message));
    return code;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // the stock Modbus categories print whole requests, passwords included
    QLoggingCategory::setFilterRules(QStringLiteral("qt.modbus*=false"));

    Sim_Options options;
    QString error;
    bool help = false;
    // A parse error exits with code 2 and the usage text after the message.
    if (!options.parse(app.arguments(), &error, &help))
        return fail(error + QLatin1Char('\n') + Sim_Options::usage(), 2);
    if (help) {
        std::fputs(qPrintable(Sim_Options::usage()), stdout);
        return 0;
    }
    if (options.exit_with_parent) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // A parent id of 1 means the process was already reparented before prctl, so the death
        // signal would never arrive.
        if (::getppid() == 1)
            return fail(QStringLiteral("the parent is already gone"));
    }

    Signal_Watcher signals_watcher;
    if (!signals_watcher.install(&error))
        return fail(error);
    // Quitting ends app.exec(), so the servers and snmpd are torn down by their destructors as
    // main returns.
    QObject::connect(&signals_watcher, &Signal_Watcher::stop_requested, &app, &QCoreApplication::quit);

    Controller_Data data;
    if (!Scenario_Loader::load_file(options.scenario, &data, &error))
        return fail(error);

    Sim_Engine engine(data);
    for (const QString &text : options.faults) {
        Fault_Rule rule;
        Fault_Rule::parse(text, &rule, nullptr);
        engine.faults().set(rule);
    }

    Request_Log log;
    if (!options.log_path.isEmpty() && !log.open(options.log_path, &error))
        return fail(error);

    // The XXXXXX becomes a unique name; the folder is used only for socket paths not given on the
    // command line.
    QTemporaryDir private_dir(QDir::tempPath() + QStringLiteral("/krd7-sim-XXXXXX"));
    if (options.usb_path.isEmpty() || options.control_path.isEmpty()) {
        if (!private_dir.isValid())
            return fail(QStringLiteral("cannot create a temporary folder"));
        if (options.usb_path.isEmpty())
            options.usb_path = private_dir.filePath(QStringLiteral("usb.sock"));
        if (options.control_path.isEmpty())
            options.control_path = private_dir.filePath(QStringLiteral("control.sock"));
    }

    // Each listener must succeed before the next starts, and the ready line is printed only after
    // all of them.
    Usb_Frame_Server usb(engine, log);
    if (!usb.listen(options.usb_path, &error))
        return fail(error);
    Modbus_Tcp_Link tcp(engine, log);
    if (!tcp.listen(options.tcp_address, options.tcp_port, &error))
        return fail(error);
    Control_Commands commands(engine);
    Snmp_Service snmp(data);
    // Communities given on the command line replace the scenario's, and any --snmp user replaces
    // the whole user list.
    if (options.snmp) {
        if (!options.snmp_read_community.isEmpty())
            data.snmp_access.read_community = options.snmp_read_community;
        if (!options.snmp_write_community.isEmpty())
            data.snmp_access.write_community = options.snmp_write_community;
        if (!options.snmp_users.isEmpty()) {
            data.snmp_access.users.clear();
            for (const QString &text : options.snmp_users) {
                Snmp_User user;
                Snmp_User::parse(text, &user, nullptr);
                data.snmp_access.users.append(user);
            }
        }
        QFile table(QStringLiteral(":/krd7_objects.txt"));
        table.open(QIODevice::ReadOnly);
        // snmpd is looked for in the option first, then in PATH, then in the usual sbin folders.
        QString snmpd = options.snmpd_program;
        if (snmpd.isEmpty())
            snmpd = QStandardPaths::findExecutable(QStringLiteral("snmpd"));
        if (snmpd.isEmpty())
            snmpd = QStandardPaths::findExecutable(QStringLiteral("snmpd"),
                                                   {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"),
                                                    QStringLiteral("/usr/local/sbin")});
        if (snmpd.isEmpty())
            return fail(QStringLiteral("snmpd not found (Debian package snmpd)"));
        // The relay is expected next to the simulator's own executable.
        const QString relay = QCoreApplication::applicationDirPath() + QStringLiteral("/krd7-snmp-pass");
        if (!options.snmp_log_path.isEmpty() && !snmp.open_log(options.snmp_log_path, &error))
            return fail(error);
        if (!snmp.start(QString::fromUtf8(table.readAll()), options.snmp_port, snmpd, relay, &error))
            return fail(QStringLiteral("SNMP agent: ") + error);
        commands.set_snmp(&snmp);
    }
    // The reset reloads the scenario into a fresh copy. On failure it returns "error <why>" and
    // leaves data unchanged. On success it keeps the current SNMP access, replaces the data and
    // clears the log.
    commands.set_reset([&]() {
        Controller_Data fresh;
        QString why;
        if (!Scenario_Loader::load_file(options.scenario, &fresh, &why))
            return QStringLiteral("error ") + why;
        fresh.snmp_access = data.snmp_access;
        data = fresh;
        log.clear();
        return QStringLiteral("ok");
    });
    Control_Server control(commands);
    if (!control.listen(options.control_path, &error))
        return fail(error);

    // Example: "krd7-sim ready usb=/tmp/krd7-sim-ab12/usb.sock tcp=1502
    // control=/tmp/krd7-sim-ab12/control.sock".
    QString ready = QStringLiteral("krd7-sim ready usb=%1 tcp=%2 control=%3")
                        .arg(options.usb_path).arg(tcp.port()).arg(options.control_path);
    if (options.snmp)
        ready += QStringLiteral(" snmp=%1").arg(snmp.port());
    if (!options.log_path.isEmpty())
        ready += QStringLiteral(" log=") + options.log_path;
    std::fprintf(stdout, "%s\n", qPrintable(ready));
    // Flushed at once, because stdout is fully buffered when a parent reads it through a pipe.
    std::fflush(stdout);

    return app.exec();
}
