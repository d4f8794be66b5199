#include "link/Typed_Host.h"

#include <QUrl>

namespace {

// the host stands at offset at of the text: after the start, "//", a user's "@" or an IPv6
// bracket, and before the end, a port, a path, a query, a fragment or the closing bracket
bool stands_as_host(const QString &text, int at, int size)
{
    static const QString before = QStringLiteral("/@[");
    static const QString after = QStringLiteral(":/?#]");
    const int end = at + size;
    return (at == 0 || before.contains(text.at(at - 1)))
           && (end == text.size() || after.contains(text.at(end)));
}

} // namespace

QString Typed_Host::of(const QString &typed)
{
    const QUrl url = QUrl::fromUserInput(typed);
    const QString host = url.isValid() ? url.host(QUrl::FullyDecoded) : QString();
    if (host.isEmpty())
        return QString();
    for (int at = typed.indexOf(host, 0, Qt::CaseInsensitive); at >= 0;
         at = typed.indexOf(host, at + 1, Qt::CaseInsensitive)) {
        if (stands_as_host(typed, at, host.size()))
            return host;
    }
    return QString();
}
