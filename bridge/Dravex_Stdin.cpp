/*
 * Reads exactly the requested bytes from standard input, using poll to wait and one deadline for
 * the whole read rather than one per read.
 */
#include "bridge/Dravex_Stdin.h"

#include <algorithm>
#include <cerrno>
#include <chrono>

#include <poll.h>
#include <unistd.h>

bool Dravex_Stdin::read_exactly(std::uint8_t *data, std::size_t size, int timeout_ms)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    std::size_t done = 0;
    while (done < size) {
        // Each poll waits only for what remains of the deadline, so many short reads cannot
        // stretch the total past timeout_ms.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd p{STDIN_FILENO, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, timeout_ms)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || (p.revents & POLLNVAL))
            return false;
        const ssize_t got = ::read(STDIN_FILENO, data + done, size - done);
        // Interrupted or not-ready reads are retried; a zero-byte read is the end of input and
        // fails.
        if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (got <= 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}
