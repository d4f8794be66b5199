// krd7-snmp-pass: the pass_persist handler that snmpd starts for one group of the simulator's
// MIB. It hands the pipes snmpd started it with to krd7-sim's agent socket, which reads the
// requests and writes the answers on them itself (no copy through this process on the way),
// and then waits until the simulator closes the socket.
//   krd7-snmp-pass <agent socket> <group oid>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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
    // the group and snmpd's two pipes in one message
    char hello[256];
    const int n = std::snprintf(hello, sizeof(hello), "group %s\n", argv[2]);
    if (n <= 0 || size_t(n) >= sizeof(hello))
        return 1;
    iovec part{hello, size_t(n)};
    alignas(cmsghdr) char control[CMSG_SPACE(2 * sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr *h = CMSG_FIRSTHDR(&message);
    h->cmsg_level = SOL_SOCKET;
    h->cmsg_type = SCM_RIGHTS;
    h->cmsg_len = CMSG_LEN(2 * sizeof(int));
    const int pipes[2] = {STDIN_FILENO, STDOUT_FILENO};
    std::memcpy(CMSG_DATA(h), pipes, sizeof pipes);
    ssize_t sent;
    do
        sent = ::sendmsg(sock, &message, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    if (sent != n) {
        std::fprintf(stderr, "krd7-snmp-pass: cannot hand over the pipes: %s\n", std::strerror(errno));
        return 1;
    }
    // the simulator holds the pipes now: when it lets them go, snmpd sees their end at once
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null >= 0) {
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::close(null);
    }
    // until the simulator closes the socket (it ended, or dropped snmpd's pipes)
    char byte;
    for (;;) {
        const ssize_t got = ::read(sock, &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return 0;
    }
}
