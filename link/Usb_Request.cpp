#include "link/Usb_Request.h"

#include "link/Monitoring_Password.h"

namespace {
// dravex reads the six password bytes from standard input in place of this argument
const char password_on_input[] = "-";
}

Usb_Request Usb_Request::read(int function, int start, int count)
{
    Usb_Request r;
    r.kind = Kind::Read;
    r.function = function;
    r.start = start;
    r.count = count;
    r.arguments = QStringList{QStringLiteral("read"), QStringLiteral("6"), QString::number(function),
                              QString::number(start), QString::number(count)};
    r.label = QStringLiteral("read");
    return r;
}

Usb_Request Usb_Request::open_write()
{
    Usb_Request r;
    r.kind = Kind::Open_Write;
    r.function = 3;
    r.start = settings_session_register;
    r.count = 2;
    r.arguments = QStringList{QStringLiteral("open_write")};
    r.label = QStringLiteral("open_write");
    return r;
}

Usb_Request Usb_Request::write(int start, const QVector<quint16> &words)
{
    Usb_Request r;
    r.kind = Kind::Write;
    r.function = 16;
    r.start = start;
    r.count = words.size();
    r.arguments = QStringList{QStringLiteral("write"), QString::number(start),
                              QString::number(words.size())};
    for (quint16 w : words)
        r.arguments << QString::number(w);
    r.label = QStringLiteral("write");
    return r;
}

Usb_Request Usb_Request::close_write(const QByteArray &key, const QString &monitoring_password)
{
    Usb_Request r;
    r.kind = Kind::Guarded_Write;
    r.function = 16;
    r.start = settings_session_register;
    r.count = 6;
    r.arguments = QStringList{QStringLiteral("close_write")};
    for (const char b : key)
        r.arguments << QString::number(quint8(b));
    r.arguments << QLatin1String(password_on_input);
    r.standard_input = Monitoring_Password::bytes(monitoring_password);
    r.label = QStringLiteral("close_write");
    return r;
}

Usb_Request Usb_Request::set_date_time(const QString &monitoring_password, quint32 seconds)
{
    Usb_Request r;
    r.kind = Kind::Guarded_Write;
    r.function = 16;
    r.start = clock_register;
    r.count = 5;
    r.arguments = QStringList{QStringLiteral("set_date_time"), QLatin1String(password_on_input)};
    for (int shift = 24; shift >= 0; shift -= 8)
        r.arguments << QString::number((seconds >> shift) & 0xFF);
    r.standard_input = Monitoring_Password::bytes(monitoring_password);
    r.label = QStringLiteral("set_date_time");
    return r;
}

int Usb_Request::reply_size() const
{
    switch (kind) {
    case Kind::Read:
        return 2 * count + 3;
    case Kind::Open_Write:
        return 7;
    case Kind::Write:
    case Kind::Guarded_Write:
        return 6;
    }
    return 0;
}
