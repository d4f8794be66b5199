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
    Modbus_Session();
    ~Modbus_Session();

    // reply_timeout_ms: the link's reply time-out (the program's is 15000 ms); the settings
    // write's is three times as long
    bool start(const QStringList &faults = {}, int reply_timeout_ms = 15000);
    QString error() const { return sim.error(); }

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
