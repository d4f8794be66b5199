#pragma once

#include "sim/Request_Log.h"
#include "sim/Sim_Engine.h"

#include <QHash>
#include <QObject>
#include <QString>

class QSocketNotifier;
class Reply_Queue;

// The USB device as our krd7 library sees it: a Unix socket of type SOCK_SEQPACKET.
// One message is one frame: a length byte counting the whole frame, then the Modbus PDU.
// Every request gets at most one reply message. A connection without any message is a
// device probe.
class Usb_Frame_Server : public QObject
{
    Q_OBJECT

public:
    Usb_Frame_Server(Sim_Engine &engine, Request_Log &log, QObject *parent = nullptr);
    ~Usb_Frame_Server() override;

    bool listen(const QString &path, QString *error);
    QString path() const { return socket_path; }

private:
    struct Connection
    {
        quint64 id = 0;
        int fd = -1;
        QSocketNotifier *notifier = nullptr;
        Reply_Queue *queue = nullptr;
    };

    void accept_connections();
    void read_messages(quint64 id);
    void handle_frame(Connection *c, const QByteArray &frame);
    void close_connection(quint64 id);

    Sim_Engine &engine;
    Request_Log &log;
    QString socket_path;
    int listen_fd = -1;
    QSocketNotifier *listen_notifier = nullptr;
    QHash<quint64, Connection *> connections;
    quint64 next_id = 1;
};
