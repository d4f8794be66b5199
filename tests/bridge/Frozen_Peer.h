#pragma once

#include <QString>

// A device socket that never accepts: it listens with a backlog of 0 and one connection
// already waits in it, so every further connect() finds the backlog full and blocks.
class Frozen_Peer
{
public:
    explicit Frozen_Peer(const QString &path);
    ~Frozen_Peer();
    Frozen_Peer(const Frozen_Peer &) = delete;
    Frozen_Peer &operator=(const Frozen_Peer &) = delete;

    // true when a connect() would block now
    bool frozen() const;

private:
    QString path_;
    int listen_fd_ = -1;
    int waiting_fd_ = -1;
};
