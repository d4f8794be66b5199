#pragma once

#include <QtGlobal>

// A loopback TCP port whose connects never complete: its listening socket never accepts and
// its one-place backlog is already taken, so the system drops every further connect's SYN and
// the connecting side waits for the system's TCP time-out.
class Stalled_Listener
{
public:
    Stalled_Listener() = default;
    ~Stalled_Listener();
    Stalled_Listener(const Stalled_Listener &) = delete;
    Stalled_Listener &operator=(const Stalled_Listener &) = delete;

    bool start();
    quint16 port() const { return bound_port; }

private:
    int listener = -1;
    int filler = -1;
    quint16 bound_port = 0;
};
