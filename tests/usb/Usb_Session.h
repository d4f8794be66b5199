#pragma once

#include "link/Connection_Transport.h"
#include "support/Sim_Process.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class MainWindow;

// One request as the simulator logged it: function, start register, register count.
struct Logged_Request
{
    int function = 0;
    int address = 0;
    int count = 0;
    bool operator==(const Logged_Request &o) const
    {
        return function == o.function && address == o.address && count == o.count;
    }
};

// krd7-sim on a private socket, dravex pointed at it, and the real main window.
class Usb_Session
{
public:
    Usb_Session();
    ~Usb_Session();

    // starts the simulator and names its socket for dravex; read_timeout_ms caps the library's
    // wait for a reply, so a silent controller costs that long per request
    bool start(const QStringList &faults = {}, int read_timeout_ms = 300);
    QString error() const { return sim.error(); }

    Sim_Process sim;
    std::unique_ptr<MainWindow> window;
    int passes_ended = 0;  // read_all_parameters_finish so far
    QList<Pass_End> pass_ends;  // how each pass of the mode core ended, in order

    void press_connect();
    void press_disconnect();

    bool wait_polling(int passes = 1, int timeout_ms = 30000);
    bool wait_torn_down(int timeout_ms = 30000);
    // until the simulator's log holds a USB request (function, start register), answered or not
    bool wait_logged(int function, int address, int timeout_ms = 30000);

    QList<Logged_Request> requests() const;  // every USB request of the simulator's log so far

    // what the program asks when it connects: the version, then the nine settings chunks
    static QList<Logged_Request> connect_requests();
    // one poll pass: 43 requests
    static QList<Logged_Request> pass_requests();
    // registers 0x5000..0x5376 of the scenario as the controller sends them
    static QByteArray scenario_read_image();
    // the text of a request list, for failure messages
    static QString describe(const QList<Logged_Request> &requests);
};

