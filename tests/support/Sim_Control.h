#pragma once

#include <QList>
#include <QString>

// one line of the simulated controller's request log
struct Sim_Log_Line
{
    qint64 ms = 0;          // CLOCK_MONOTONIC milliseconds when the request arrived
    QString link;           // "usb" or "tcp"
    int function = -1;      // -1 when the frame was too short to tell
    int address = -1;       // start register, or the file of a Read File Record; -1: none
    int record = -1;        // first record of a Read File Record, else -1
    int count = 0;          // registers, or sub-requests of a Read File Record
    bool answered = false;  // an answer went out
    QString note;           // e.g. "exception:4", "fault:silent", "bad_frame"
};

// The simulated controller as a test steers and watches it: its control commands (see
// sim/Control_Commands.h) and its request log, whether it runs as krd7-sim (Sim_Process) or
// inside the test process behind an Engine_Link (Engine_Sim).
class Sim_Control
{
public:
    virtual ~Sim_Control() = default;

    // one control command and its answer line ("ok ..." or "error ..."), empty when none came
    virtual QString control(const QString &command, int timeout_ms = 60000) const = 0;
    // the request log so far, in the order the outcomes were known
    virtual QList<Sim_Log_Line> log() const = 0;

    bool fault(const QString &rule) const { return control(QStringLiteral("fault ") + rule) == QLatin1String("ok"); }
    bool clear_faults() const { return control(QStringLiteral("clear")) == QLatin1String("ok"); }
};
