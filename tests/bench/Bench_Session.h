#pragma once

#include "support/Sim_Process.h"
#include "widgets/Modal_Dialogs.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <QThread>

// What the benchmarks against krd7-sim share: the window system they draw on, the scenario
// option, the boxes nobody answers and the simulator behind the device socket.
namespace Bench_Session {

// the machine's load averages (1, 5, 15 minutes) and its cores, for the report of a run
inline QString machine_load()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    const QList<QByteArray> f =
        file.open(QIODevice::ReadOnly) ? file.readAll().split(' ') : QList<QByteArray>();
    const QString load = f.size() >= 3 ? QString::fromLatin1(f[0] + ' ' + f[1] + ' ' + f[2])
                                       : QStringLiteral("unknown");
    return QStringLiteral("load %1 on %2 cores").arg(load).arg(QThread::idealThreadCount());
}

// before the application object: offscreen unless a platform is asked for
inline void default_platform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

inline QCommandLineOption scenario_option()
{
    return QCommandLineOption(QStringLiteral("scenario"),
                              QStringLiteral("scenario file of the simulator"),
                              QStringLiteral("FILE"));
}

inline QCommandLineOption passes_option()
{
    return QCommandLineOption(QStringLiteral("passes"),
                              QStringLiteral("poll passes to time (default 20)"),
                              QStringLiteral("N"), QStringLiteral("20"));
}

// a count option's value, at least 1
inline int count(const QCommandLineParser &parser, const QCommandLineOption &option)
{
    return qMax(1, parser.value(option).toInt());
}

// krd7-sim and dravex from the program's own folder (or $KRD7_BIN_DIR), the scenario from the
// option, $KRD7_SCENARIO or the source tree; every box printed and answered "no"; the simulator
// started (with more of its options, if any) and $KRD7_DEVICE pointing at it. False, after
// saying why, when it did not start.
inline bool start_simulator(const QCommandLineParser &parser, const QCommandLineOption &scenario,
                            Sim_Process &sim, QTextStream &out,
                            const QStringList &sim_options = {})
{
    if (qEnvironmentVariableIsEmpty("KRD7_BIN_DIR"))
        qputenv("KRD7_BIN_DIR", QCoreApplication::applicationDirPath().toLocal8Bit());
    if (parser.isSet(scenario))
        qputenv("KRD7_SCENARIO", parser.value(scenario).toLocal8Bit());
    else if (qEnvironmentVariableIsEmpty("KRD7_SCENARIO"))
        qputenv("KRD7_SCENARIO", QByteArray(KRD7_SOURCE_DIR "/sim/scenario.txt"));
    // no person is there to answer a box: report it and go on
    Modal_Dialogs::set_responder([&out](const Modal_Request &r) {
        out << "box: " << r.title << ": " << r.text << "\n";
        out.flush();
        return false;
    });
    if (!sim.start({}, {}, sim_options)) {
        out << "krd7-sim: " << sim.error() << "\n";
        return false;
    }
    qputenv("KRD7_DEVICE", sim.usb_path().toLocal8Bit());
    return true;
}

} // namespace Bench_Session
