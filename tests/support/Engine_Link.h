#pragma once

#include "link/Link_Queue.h"
#include "link/Register_Link.h"
#include "sim/Control_Commands.h"
#include "sim/Controller_Data.h"
#include "sim/Sim_Engine.h"
#include "support/Sim_Control.h"

#include <QList>
#include <QTimer>

// A register link to the simulated controller inside the test process: each request's PDU goes
// through the simulator's engine (its fault switches included) and its reply through the Modbus
// PDU judge, one request at a time in the order sent, as over a real link but in milliseconds.
// A silent controller ends a request as Lost after silent_ms, and so does a reply cut short (its
// USB frame's length byte promises more than comes); a closed connection at once.
// The log's times are CLOCK_MONOTONIC milliseconds, as krd7-sim's.
class Engine_Link : public Register_Link
{
    Q_OBJECT
public:
    // the controller of the scenario named by KRD7_SCENARIO
    explicit Engine_Link(QObject *parent = nullptr);
    ~Engine_Link() override;

    Controller_Data data;
    Sim_Engine engine{data};
    Control_Commands commands{engine};
    int silent_ms = 30;
    QList<Sim_Log_Entry> log;  // every request the controller got, in order
    QList<bool> answered;      // per entry of log: an answer went out

    // a line of the simulator's control commands, e.g. "fault usb 4 0 silent"
    QString control(const QString &line) { return commands.execute(line); }
    // the requests of the log as "function:where/count"
    QStringList requests() const;
    // registers 0x5000..0x5376 as the controller holds them, as it sends them
    QByteArray settings_image() const;

    quint64 send(const Register_Request &request, QObject *context, Handler handler) override;
    void cancel(quint64 ticket) override;
    void cancel_all() override;
    bool idle() const override;

private:
    void start_next();
    void end_current(const Register_Verdict &verdict);

    Link_Queue queue;
    Link_Queue::Entry current;
    bool running = false;
    Register_Verdict pending;
    QTimer *answer_timer;
};

// The controller of an Engine_Link as a test steers and watches it, as it would krd7-sim.
class Engine_Sim : public Sim_Control
{
public:
    explicit Engine_Sim(Engine_Link &link) : link(link) {}

    QString control(const QString &command, int timeout_ms = 60000) const override;
    QList<Sim_Log_Line> log() const override;

private:
    Engine_Link &link;
};
