#pragma once

#include "link/Link_Queue.h"
#include "link/Register_Link.h"
#include "modbus/Modbus_Address.h"

class Modbus_Exchange;

// The Modbus TCP link of a window: the requests go one at a time in the order sent, each on a
// client and connection of its own (Modbus_Exchange) to server address 0 at the address set
// before, each judged before its handler sees it (Modbus_Tcp_Judge).
//
// A request ends as Lost at once when the address is not valid, and at the latest after its
// time-out counted from its start: its own give_up_ms, else the link's give_up_ms, else
// reply_timeout_ms. A cancelled request's client is closed and freed at once; the next request
// then starts. request_sent() comes when a request goes to its client, reply_received() when a
// request that went out ends other than cancelled; neither for a request that is not counted.
class Modbus_Link : public Register_Link
{
    Q_OBJECT
public:
    static constexpr int default_reply_timeout_ms = 15000;

    explicit Modbus_Link(QObject *parent = nullptr);
    ~Modbus_Link() override;

    // where the following requests connect; read as each request starts
    Modbus_Address address;
    int reply_timeout_ms = default_reply_timeout_ms;
    // how long after its connection is up each request goes out (Modbus_Exchange's 10 ms)
    int send_pause_ms;

    // the texts of the connection page name an address the link connects to
    static bool check_address(const QString &host, const QString &port);

    quint64 send(const Register_Request &request, QObject *context, Handler handler) override;
    void cancel(quint64 ticket) override;
    void cancel_all() override;
    bool idle() const override;

private:
    void start_next();
    void exchange_sent();
    void exchange_ended(const Register_Verdict &verdict);
    // ends the request under way: its client is closed and freed
    void drop_exchange();
    int timeout_of(const Register_Request &request) const;

    Link_Queue queue;
    Link_Queue::Entry current;
    Modbus_Exchange *exchange = nullptr;
    bool current_sent = false;
};
