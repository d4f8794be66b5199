#pragma once

#include "link/Register_Request.h"
#include "link/Register_Verdict.h"
#include "modbus/Modbus_Address.h"

#include <QModbusDevice>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QModbusReply;
class QModbusTcpClient;

// One request to the controller on a connection of its own: a new client connects to the
// address, the request goes out pause_ms (send_pause_ms) after the connection is up, once (no
// client retries: a guarded write must never reach the controller twice), and its reply is
// judged (Modbus_Tcp_Judge).
//
// A watchdog started with the exchange ends it as Lost after timeout_ms, whatever the client is
// still waiting for: a connect that never completes, a reply cut after its header. A failed or
// dropped connection, or a send that returns no reply, is Lost at once.
//
// When the exchange ends, its client's links are cut and the client is deleted from the event
// loop, with its connection; ended() follows from the event loop, exactly once, unless abort()
// came first.
class Modbus_Exchange : public QObject
{
    Q_OBJECT
public:
    static constexpr int send_pause_ms = 10;
    static constexpr int server_address = 0;

    Modbus_Exchange(const Register_Request &request, const Modbus_Address &address,
                    int timeout_ms, QObject *parent = nullptr, int pause_ms = send_pause_ms);
    ~Modbus_Exchange() override;

    void start();
    // ends the exchange without a verdict: its client is closed and freed, ended() never comes
    void abort();

    const Register_Request &request() const { return asked; }

signals:
    // the request went to the client (counted as a request sent)
    void sent();
    void ended(const Register_Verdict &verdict);

private slots:
    void state_changed(QModbusDevice::State state);
    void send_request();
    void reply_finished();
    void watchdog_expired();

private:
    QModbusReply *send_to_client();
    void finish(const Register_Verdict &verdict, const char *why = nullptr);
    void release_client();

    Register_Request asked;
    Modbus_Address address;
    int timeout_ms;
    int pause_ms;
    QPointer<QModbusTcpClient> client;
    QPointer<QModbusReply> reply;
    QTimer watchdog;
    QTimer pause;
    bool request_sent = false;
    bool over = false;
};
