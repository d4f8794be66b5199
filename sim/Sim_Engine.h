#pragma once

#include "sim/Controller_Data.h"
#include "sim/Fault_Switches.h"
#include "sim/Request_Handler.h"
#include "sim/Sim_Log_Entry.h"

#include <functional>

// What a transport does with one request.
struct Sim_Outcome
{
    enum class Kind { reply, silent, close };
    Kind kind = Kind::reply;
    QByteArray reply;        // reply PDU (possibly cut short)
    int full_size = 0;       // size of the reply PDU before a cut (a USB frame keeps it)
    int delay_ms = 0;
    bool header_only = false; // only the transport's header of the whole reply goes out
    Sim_Log_Entry log;
};

// Puts the fault switches in front of the controller: decides per request whether it is
// lost, delayed, refused, answered wrongly or cut short, or closes the connection.
class Sim_Engine
{
public:
    using Server = std::function<QByteArray(const QByteArray &request)>;

    explicit Sim_Engine(Controller_Data &data);

    Controller_Data &data() { return controller; }
    Fault_Switches &faults() { return switches; }
    Request_Handler &handler() { return request_handler; }

    // serve: the controller's answer to the request (the link's own path to the handler)
    Sim_Outcome handle(Sim_Link link, const QByteArray &request, const Server &serve,
                       qint64 received_ms);

    static QByteArray wrong_echo(const QByteArray &reply);
    static QByteArray cut_short(const QByteArray &reply, int keep);

    // the clients' connections, per link: open now and accepted since the start
    void connection_opened(Sim_Link link);
    void connection_closed(Sim_Link link);
    int open_connections(Sim_Link link) const { return open[index(link)]; }
    int accepted_connections(Sim_Link link) const { return accepted[index(link)]; }

private:
    static int index(Sim_Link link) { return link == Sim_Link::usb ? 0 : 1; }

    Controller_Data &controller;
    Fault_Switches switches;
    Request_Handler request_handler;
    int open[2] = {0, 0};
    int accepted[2] = {0, 0};
};
