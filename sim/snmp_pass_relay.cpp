// krd7-snmp-pass: the pass_persist handler that snmpd starts for one group of the simulator's
// MIB. It carries snmpd's requests to krd7-sim's agent socket and the answers back, unchanged;
// krd7-sim serves the objects from the controller it simulates. snmpd's PING before every
// request is answered here, which halves the round trips of a walk.
//   krd7-snmp-pass <agent socket> <group oid>

#include <cerrno>
#include <string>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

bool write_all(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// the lines from snmpd: PING answered at once, blank lines between requests dropped, the rest
// (get/getnext + 1 line, set + 2 lines) forwarded
class Request_Lines
{
public:
    // false when a write failed
    bool take(const char *data, size_t size, int sock)
    {
        for (size_t i = 0; i < size; ++i) {
            line.push_back(data[i]);
            if (data[i] != '\n')
                continue;
            if (!line_done(sock))
                return false;
            line.clear();
        }
        return true;
    }

private:
    bool line_done(int sock)
    {
        if (following > 0) {
            --following;
            return write_all(sock, line.data(), line.size());
        }
        const std::string word = line.substr(0, line.find_first_of("\r\n"));
        if (word.empty())
            return true;
        if (word == "PING")
            return write_all(STDOUT_FILENO, "PONG\n", 5);
        following = word == "set" ? 2 : (word == "get" || word == "getnext") ? 1 : 0;
        return write_all(sock, line.data(), line.size());
    }

    std::string line;
    int following = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: krd7-snmp-pass <agent socket> <group oid>\n");
        return 2;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::strlen(argv[1]) >= sizeof(address.sun_path)) {
        std::fprintf(stderr, "krd7-snmp-pass: socket path too long\n");
        return 1;
    }
    std::strcpy(address.sun_path, argv[1]);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (sock < 0 || ::connect(sock, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
        std::fprintf(stderr, "krd7-snmp-pass: cannot reach %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    char hello[256];
    const int n = std::snprintf(hello, sizeof(hello), "group %s\n", argv[2]);
    if (n <= 0 || size_t(n) >= sizeof(hello) || !write_all(sock, hello, size_t(n)))
        return 1;

    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {sock, POLLIN, 0}};
    char buffer[65536];
    Request_Lines from_snmpd;
    for (;;) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return 1;
        }
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof(buffer));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return 0;   // snmpd or the simulator went away
            const bool written = i == 0 ? from_snmpd.take(buffer, size_t(got), sock)
                                        : write_all(STDOUT_FILENO, buffer, size_t(got));
            if (!written)
                return 0;
        }
    }
}
