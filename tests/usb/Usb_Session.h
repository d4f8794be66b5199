#pragma once

#include "link/Connection_Transport.h"
#include "support/Engine_Link.h"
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

// The real main window and its USB mode against the simulated controller, over one of two roads:
//   Road::Engine  the controller's engine inside the test process behind an Engine_Link, each
//                 request answered in well under a millisecond: for what the window and the
//                 operations do with the answers;
//   Road::Dravex  krd7-sim on a private socket and a real dravex run per request: for the road
//                 itself and the times it takes.
// sim steers and watches the controller either way (its fault switches, status and log).
class Usb_Session
{
public:
    enum class Road { Engine, Dravex };

    explicit Usb_Session(Road road = Road::Engine);
    ~Usb_Session();

    // starts the controller with these fault switches and the window; read_timeout_ms caps the
    // wait for a reply (the library's on the dravex road, the link's silence on the engine), so
    // a silent controller costs that long per request
    bool start(const QStringList &faults = {}, int read_timeout_ms = 300);
    QString error() const { return process.error(); }
    // back to where start() left the session, for rows that share it: the window kept and
    // disconnected, the controller reset (settings, faults, log), the pass counts at zero
    bool reset(int timeout_ms = 60000);

    const Road road;
    Sim_Process process;               // the dravex road's krd7-sim
    std::unique_ptr<Engine_Link> engine;  // the engine road's controller, else nullptr
    std::unique_ptr<Engine_Sim> engine_sim;
    Sim_Control &sim;
    std::unique_ptr<MainWindow> window;
    int passes_ended = 0;  // read_all_parameters_finish so far
    int passes_started = 0;  // passes of the mode core begun so far
    QList<Pass_End> pass_ends;  // how each pass of the mode core ended, in order

    void press_connect();
    void press_disconnect();

    // started with these fault switches, connected and through its first pass
    bool connect_polling(const QStringList &faults = {});
    // reset and connected again, through its first pass: the rows that share a session
    bool reconnect_polling();
    // polling with no operation under way or queued, and the pages open
    bool wait_idle_polling(int timeout_ms = 60000);

    bool wait_polling(int passes = 1, int timeout_ms = 30000);
    // until the first pass that begins after this call has ended: it read the controller as it
    // is now, whatever the pass under way read before
    bool wait_fresh_pass(int timeout_ms = 30000);
    bool wait_torn_down(int timeout_ms = 30000);
    // until the simulator's log holds a USB request (function, start register), answered or not
    bool wait_logged(int function, int address, int timeout_ms = 30000);

    QList<Logged_Request> requests() const;  // every USB request of the simulator's log so far
    // registers 0x5000..0x5376 as the controller holds them now, read apart from the program
    QByteArray controller_image() const;

    // what the program asks when it connects: the version, then the nine settings chunks
    static QList<Logged_Request> connect_requests();
    // one poll pass: 43 requests
    static QList<Logged_Request> pass_requests();
    // registers 0x5000..0x5376 of the scenario as the controller sends them
    static QByteArray scenario_read_image();
    // the text of a request list, for failure messages
    static QString describe(const QList<Logged_Request> &requests);
};

