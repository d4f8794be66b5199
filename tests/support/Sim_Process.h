#pragma once

#include "support/Sim_Control.h"

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Runs the simulated controller for a test.
//
// start() launches $KRD7_BIN_DIR/krd7-sim with a scenario (default $KRD7_SCENARIO), a USB
// socket, a control socket and a request log in a private temporary folder, and a TCP port
// the system picks; it waits for the simulator's ready line. Several Sim_Process objects
// can run side by side without colliding. The destructor stops the simulator.
//
//     Sim_Process sim;
//     QVERIFY2(sim.start(), qPrintable(sim.error()));
//     qputenv("KRD7_DEVICE", sim.usb_path().toLocal8Bit());   // for dravex / the krd7 library
//     client.setConnectionParameter(QModbusDevice::NetworkPortParameter, sim.tcp_port());
//     QVERIFY(sim.fault("usb 4 0x0000 silent"));               // break it mid-run
//     QCOMPARE(sim.log().last().answered, false);
//
// Fault rules: "<link> <function> <address> <action> [<times>]" with link usb|tcp|any,
// function and address a number or *, action silent | slow:<ms> | exception:<code> |
// wrong_echo | short[:<bytes>] | close (see sim/README.md).
class Sim_Process : public Sim_Control
{
public:
    using Log_Entry = Sim_Log_Line;

    Sim_Process();
    ~Sim_Process() override;
    Sim_Process(const Sim_Process &) = delete;
    Sim_Process &operator=(const Sim_Process &) = delete;

    // faults: rules set from the start; scenario: empty for $KRD7_SCENARIO;
    // extra: further command-line arguments. Waits up to 10 s for the ready line.
    bool start(const QStringList &faults = {}, const QString &scenario = {},
               const QStringList &extra = {});
    // SIGTERM, then waits; true when the simulator ended by itself with exit code 0
    bool stop();
    bool running() const;
    // why start() or stop() failed, with what the simulator wrote to stderr
    QString error() const { return error_text; }

    QString usb_path() const { return usb; }
    quint16 tcp_port() const { return port; }
    QString control_path() const { return control_socket; }
    QString log_path() const { return log_file; }
    // the SNMP request log (see sim/Snmp_Request_Log.h), one line a request
    QString snmp_log_path() const { return snmp_log_file; }
    QStringList snmp_log() const;
    QString scenario_path() const { return scenario_file; }

    // sends one control command and returns its answer line ("ok ..." or "error ..."),
    // empty when the simulator did not answer in time
    QString control(const QString &command, int timeout_ms = 60000) const override;

    // the request log so far, in the order the outcomes were known
    QList<Log_Entry> log() const override;

    // the clock of Log_Entry::ms
    static qint64 monotonic_ms();
    // holding registers 0x5000..0x5376 read with the real dravex from the controller that
    // KRD7_DEVICE names, nine chunks; empty on any failure
    static QByteArray dravex_settings_image();

private:
    QTemporaryDir dir;
    QProcess process;
    QString usb;
    quint16 port = 0;
    QString control_socket;
    QString log_file;
    QString snmp_log_file;
    QString scenario_file;
    QString error_text;
};
