/*
 * Makes a Unix socket path ready for bind. prepare rejects paths that are empty or too long, and
 * files that are not sockets. It probes an existing socket by connecting to it as both a SEQPACKET
 * and a STREAM client, and unlinks it only when neither connect succeeds.
 */
#include "sim/Socket_Path.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
bool someone_listens(const QByteArray &path, int type)
{
    const int fd = ::socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}
} // namespace

bool Socket_Path::prepare(const QString &path, QString *error)
{
    const QByteArray p = path.toLocal8Bit();
    // The >= keeps one byte free, so the zeroed address still ends in a terminating zero after the
    // memcpy.
    if (p.isEmpty() || size_t(p.size()) >= sizeof(sockaddr_un::sun_path)) {
        *error = QStringLiteral("socket path empty or too long: %1").arg(path);
        return false;
    }
    struct stat st{};
    // lstat judges a symbolic link itself rather than following it.
    if (::lstat(p.constData(), &st) != 0)
        return true;   // nothing there
    if (!S_ISSOCK(st.st_mode)) {
        *error = QStringLiteral("%1 exists and is not a socket").arg(path);
        return false;
    }
    if (someone_listens(p, SOCK_SEQPACKET) || someone_listens(p, SOCK_STREAM)) {
        *error = QStringLiteral("%1 is in use").arg(path);
        return false;
    }
    if (::unlink(p.constData()) != 0) {
        *error = QStringLiteral("cannot remove the stale socket %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}
