/*
 * Binds a loopback listener with a zero backlog to a system-chosen port, reads the port back and
 * connects one filler socket that is never accepted. The destructor closes whichever of the two
 * descriptors was opened.
 */
#include "Stalled_Listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

Stalled_Listener::~Stalled_Listener()
{
    if (filler >= 0)
        ::close(filler);
    if (listener >= 0)
        ::close(listener);
}

bool Stalled_Listener::start()
{
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof address;
    // On failure the descriptor already opened stays in listener, for the destructor to close.
    if (::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(listener, 0) != 0
        || ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &size) != 0)
        return false;
    // Port 0 was bound, so only getsockname tells which port the system gave.
    bound_port = ntohs(address.sin_port);
    // the one connection the backlog holds; it completes and is never accepted
    filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    return filler >= 0
           && ::connect(filler, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
}
