/*
 * Test helpers around the dravex program and the simulator. They run dravex and capture its
 * output, pick the USB writes out of the simulator log, read a number from its status line, and
 * list the dravex children of this test process through /proc.
 */
#include "Sim_Settings.h"

#include "link/Program_Path.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <unistd.h>

namespace Sim_Settings {

QByteArray run_dravex(const QStringList &arguments)
{
    QProcess process;
    process.start(Program_Path::dravex(), arguments);
    // After 30 s it gives up and returns an empty array, the same as a run with no output.
    if (!process.waitForFinished(30000))
        return {};
    return process.readAllStandardOutput();
}

QByteArray read_image()
{
    return Sim_Process::dravex_settings_image();
}

QList<QPair<int, int>> writes(const Sim_Control &sim, int from)
{
    QList<QPair<int, int>> list;
    const QList<Sim_Log_Line> log = sim.log();
    for (int i = from; i < log.size(); ++i) {
        // Only USB entries with Modbus function 16, write multiple registers, are kept.
        if (log[i].link == QLatin1String("usb") && log[i].function == 16)
            list.append({log[i].address, log[i].count});
    }
    return list;
}

qint64 status_value(const Sim_Control &sim, const QString &key)
{
    const QString status = sim.control(QStringLiteral("status"));
    // The leading \b keeps key max from matching a tmax= entry. With status a=3 max=7 and key max,
    // the result is 7.
    const QRegularExpression re(QStringLiteral("\\b") + key + QStringLiteral("=(\\d+)"));
    const auto m = re.match(status);
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

QStringList dravex_command_lines()
{
    QStringList lines;
    const QByteArray self = QByteArray::number(qint64(getpid()));
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "<pid> (<name>) <state> <parent> ..."
        const QByteArray line = stat.readAll();
        const int close = line.lastIndexOf(')');
        // The name is cut at the last ')' because it may hold spaces or brackets. After ') ' come
        // the state and then the parent pid, so word 1 must equal this process's pid.
        if (close < 0 || !line.contains("(dravex)") || line.mid(close + 2).split(' ').value(1) != self)
            continue;
        QFile cmdline(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline"));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        // cmdline separates words with NUL and ends with one, which leaves an empty last word that
        // is dropped next.
        QList<QByteArray> words = cmdline.readAll().split('\0');
        if (!words.isEmpty() && words.last().isEmpty())
            words.removeLast();
        if (words.isEmpty())
            continue; // a process that has ended already
        // The program path is dropped, so the line holds only the arguments.
        words.removeFirst();
        lines << QString::fromLocal8Bit(words.join(' '));
    }
    return lines;
}

}
