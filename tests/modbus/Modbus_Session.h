#pragma once

#include "support/Sim_Process.h"

#include <QString>
#include <QStringList>

#include <memory>

class MainWindow;

// krd7-sim on free ports and the real main window, its Modbus TCP page pointed at the
// simulator; dravex (for reading what the controller holds) pointed at its USB socket.
class Modbus_Session
{
public:
    // the link's own timing, unchanged
    static constexpr int program_timing = 0;

    Modbus_Session();
    ~Modbus_Session();

    // reply_timeout_ms: the link's reply time-out, and three times it the settings write's
    // give-up (as the program's 45 s to its 15 s); program_timing: the program's own.
    // send_pause_ms: the pause before each request once its connection is up;
    // program_timing: the program's own 10 ms.
    bool start(const QStringList &faults = {}, int reply_timeout_ms = program_timing,
               int send_pause_ms = 1);
    QString error() const { return sim.error(); }
    // from now on, as start() sets it
    void set_reply_timeout(int reply_timeout_ms);

    Sim_Process sim;
    std::unique_ptr<MainWindow> window;
    int passes_ended = 0;

    void press_connect();
    void press_disconnect();
    bool wait_polling(int passes = 1, int timeout_ms = 30000);
    bool wait_torn_down(int timeout_ms = 30000);
    // the poll runs again with nothing queued
    bool wait_idle_polling(int timeout_ms = 60000);
};
