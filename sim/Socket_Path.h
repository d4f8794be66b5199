#pragma once

#include <QString>

// Unix socket paths the simulator listens on.
class Socket_Path
{
public:
    // Makes the path usable for a new listening socket: a stale socket file (nobody listens)
    // is removed; a live socket, another kind of file or a path too long is an error.
    static bool prepare(const QString &path, QString *error);
};
