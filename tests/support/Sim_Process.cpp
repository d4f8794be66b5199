/*
 * Runs the krd7-sim simulator as a child process, keeping its sockets and logs in a private
 * temporary folder. start() reads the simulator's ready line and keeps the USB path, TCP port and
 * control socket named there; start() must succeed before control(), log() or the path getters
 * give anything useful. control() opens one local-socket connection per command, and log() and
 * snmp_log() reread the files the simulator writes. stop() sends SIGTERM, and error_text keeps the
 * reason for the last failure of start() or stop(). dravex_settings_image() stands apart: it reads
 * the settings registers through a separate dravex run per chunk.
 */
#include "support/Sim_Process.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QRegularExpression>

#include <csignal>
#include <time.h>

// The XXXXXX template makes QTemporaryDir pick a fresh folder per object, so parallel simulators
// do not share sockets or logs.
Sim_Process::Sim_Process()
    : dir(QDir::tempPath() + QStringLiteral("/krd7-sim-test-XXXXXX"))
{
}

Sim_Process::~Sim_Process()
{
    // When the simulator is not running, stop() only reports how the last run ended.
    stop();
}

qint64 Sim_Process::monotonic_ms()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Same clock as the simulator's log lines, e.g. tv_sec 5 and tv_nsec 250000000 give 5250.
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

bool Sim_Process::running() const
{
    return process.state() != QProcess::NotRunning;
}

bool Sim_Process::start(const QStringList &faults, const QString &scenario, const QStringList &extra)
{
    // Each call starts with an empty reason, so error() describes only this attempt.
    error_text.clear();
    if (running()) {
        error_text = QStringLiteral("already running");
        return false;
    }
    if (!dir.isValid()) {
        error_text = QStringLiteral("no temporary folder");
        return false;
    }
    const QString bin_dir = qEnvironmentVariable("KRD7_BIN_DIR");
    // An explicit scenario wins over the environment; the chosen path is kept for scenario_path().
    scenario_file = scenario.isEmpty() ? qEnvironmentVariable("KRD7_SCENARIO") : scenario;
    if (bin_dir.isEmpty() || scenario_file.isEmpty()) {
        error_text = QStringLiteral("KRD7_BIN_DIR or KRD7_SCENARIO is not set");
        return false;
    }
    log_file = dir.filePath(QStringLiteral("requests.log"));
    // Old logs are removed so that log() and snmp_log() of a restarted simulator hold only the new
    // run.
    QFile::remove(log_file);
    snmp_log_file = dir.filePath(QStringLiteral("snmp.log"));
    QFile::remove(snmp_log_file);

    // With "--tcp 0" the port is picked by the system and learned from the ready line.
    QStringList args{QStringLiteral("--scenario"), scenario_file,
                     QStringLiteral("--usb"), dir.filePath(QStringLiteral("usb.sock")),
                     QStringLiteral("--control"), dir.filePath(QStringLiteral("control.sock")),
                     QStringLiteral("--tcp"), QStringLiteral("0"),
                     QStringLiteral("--log"), log_file,
                     QStringLiteral("--snmp-log"), snmp_log_file,
                     QStringLiteral("--exit-with-parent")};
    for (const QString &f : faults)
        args << QStringLiteral("--fault") << f;
    // Extra arguments follow the fault rules.
    args << extra;

    // Separate channels keep stdout for the ready line, while stderr stays available for error
    // texts.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(bin_dir + QStringLiteral("/krd7-sim"), args);
    if (!process.waitForStarted(5000)) {
        error_text = QStringLiteral("krd7-sim did not start: ") + process.errorString();
        return false;
    }

    // the simulator reports ready once its SNMP agent serves: generous for a loaded machine
    QByteArray out;
    // The loop reads until a newline arrives, 90 s pass or the process exits, whichever comes
    // first.
    QDeadlineTimer deadline(90000);
    while (!out.contains('\n') && !deadline.hasExpired() && running()) {
        // qMax keeps the wait at least 1 ms, because remainingTime() can be 0 when expired or -1,
        // which would mean waiting forever.
        process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        out += process.readAllStandardOutput();
    }
    // Without a newline, indexOf gives -1 and left(-1) takes all output, so the error shows
    // whatever partial text came.
    const QString line = QString::fromUtf8(out.left(out.indexOf('\n')));
    static const QRegularExpression ready(
        QStringLiteral("^krd7-sim ready usb=(\\S+) tcp=(\\d+) control=(\\S+)"));
    const auto m = ready.match(line);
    if (!m.hasMatch()) {
        // The short wait lets an exiting simulator finish before its stderr is read; it is killed
        // either way.
        process.waitForFinished(1000);
        error_text = QStringLiteral("no ready line from krd7-sim: \"%1\"; stderr: %2")
                         .arg(line, QString::fromUtf8(process.readAllStandardError()));
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    usb = m.captured(1);
    // The port text is all digits by the pattern; converting it to quint16 keeps only the low 16
    // bits.
    port = quint16(m.captured(2).toUInt());
    control_socket = m.captured(3);
    return true;
}

bool Sim_Process::stop()
{
    if (!running())
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    ::kill(pid_t(process.processId()), SIGTERM);
    if (!process.waitForFinished(5000)) {
        error_text = QStringLiteral("krd7-sim did not stop on SIGTERM");
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    // Clean only when it exited normally with code 0; a crash or a nonzero code adds stderr to the
    // reason.
    const bool clean = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!clean)
        error_text = QStringLiteral("krd7-sim ended with %1; stderr: %2")
                         .arg(process.exitCode())
                         .arg(QString::fromUtf8(process.readAllStandardError()));
    return clean;
}

QString Sim_Process::control(const QString &command, int timeout_ms) const
{
    // A fresh connection per command, closed when the socket leaves scope; the timeout applies
    // once to connecting and again to reading.
    QLocalSocket socket;
    socket.connectToServer(control_socket);
    if (!socket.waitForConnected(timeout_ms))
        return {};
    socket.write(command.toUtf8() + '\n');
    QDeadlineTimer deadline(timeout_ms);
    // Waits until a whole line is buffered, giving up early when no data comes before the
    // deadline.
    while (!socket.canReadLine() && !deadline.hasExpired()) {
        if (!socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
    }
    if (!socket.canReadLine())
        return {};
    // Trimming drops the newline, so callers can compare with "ok" exactly.
    return QString::fromUtf8(socket.readLine()).trimmed();
}

// The whole file is reread on each call, so each call returns every line written so far.
QList<Sim_Process::Log_Entry> Sim_Process::log() const
{
    QList<Log_Entry> entries;
    QFile file(log_file);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entries;
    while (!file.atEnd()) {
        // Fields are ms, link, function, address, count, answered, then the note; lines with fewer
        // than six fields are skipped.
        const QStringList f = QString::fromUtf8(file.readLine()).simplified().split(QLatin1Char(' '));
        if (f.size() < 6)
            continue;
        Log_Entry e;
        e.ms = f[0].toLongLong();
        e.link = f[1];
        e.function = f[2] == QLatin1String("-") ? -1 : f[2].toInt();
        // The "file/record" form of a Read File Record, e.g. "6/3" gives address 6 and record 3.
        if (f[3].contains(QLatin1Char('/'))) {
            e.address = f[3].section(QLatin1Char('/'), 0, 0).toInt();
            e.record = f[3].section(QLatin1Char('/'), 1).toInt();
        } else if (f[3] != QLatin1String("-")) {
            // Base 0 accepts both "20480" and "0x5000"; "-" leaves the address at -1.
            e.address = f[3].toInt(nullptr, 0);
        }
        e.count = f[4].toInt();
        e.answered = f[5] == QLatin1String("yes");
        // Everything after the sixth field is joined back into the note, so notes may contain
        // spaces.
        e.note = f.mid(6).join(QLatin1Char(' '));
        entries.append(e);
    }
    return entries;
}

QStringList Sim_Process::snmp_log() const
{
    QFile file(snmp_log_file);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Returns one string per non-empty line, or an empty list when the file cannot be opened.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QByteArray Sim_Process::dravex_settings_image()
{
    QByteArray image;
    // Offsets 0 to 800 in steps of 100 give nine reads, the last of 87 registers: 8×100 + 87 = 887
    // registers from 0x5000.
    for (int offset = 0; offset < 887; offset += 100) {
        const int count = offset == 800 ? 87 : 100;
        QProcess dravex;
        dravex.start(qEnvironmentVariable("KRD7_BIN_DIR") + QStringLiteral("/dravex"), {QStringLiteral("read"), QStringLiteral("6"),
                                              QStringLiteral("3"), QString::number(0x5000 + offset),
                                              QString::number(count)});
        // A dravex run that does not finish within 30 s makes the whole image empty.
        if (!dravex.waitForFinished(30000))
            return {};
        const QByteArray reply = dravex.readAllStandardOutput();
        // The reply must be three header bytes plus two per register, with byte 1 equal to 3 and
        // byte 2 equal to the data length; e.g. count 87 needs 177 bytes and byte 2 equal to 174.
        if (reply.size() != 2 * count + 3 || quint8(reply[1]) != 3 || quint8(reply[2]) != 2 * count)
            return {};
        // The header is dropped, so the image is the register bytes alone, 1774 in total.
        image += reply.mid(3);
    }
    return image;
}
