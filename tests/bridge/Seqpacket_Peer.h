#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

// What the peer does with one received frame.
struct Peer_Answer {
    QByteArray bytes;   // empty: stay silent
    int delay_ms = 0;   // answer this much later
};

// A stand-in controller on a SOCK_SEQPACKET socket: records every frame it receives and
// answers as its responder says.
class Seqpacket_Peer
{
public:
    using Responder = std::function<Peer_Answer(const QByteArray &frame, int index)>;

    explicit Seqpacket_Peer(const QString &path, Responder responder = {});
    ~Seqpacket_Peer();

    bool listening() const { return listen_fd_ >= 0; }
    QString path() const { return path_; }
    QList<QByteArray> frames() const;
    int connections() const { return connections_; }

private:
    void serve();

    QString path_;
    Responder responder_;
    int listen_fd_ = -1;
    int wake_fds_[2] = {-1, -1};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    QList<QByteArray> frames_;
    std::thread thread_;
};
