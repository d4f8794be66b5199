/*
 * Builds one Usb_Request per dravex command. kind, function, start, count and records fix the
 * reply that reply_size and the judges expect, while arguments form the command line. A
 * password-carrying command puts "-" among its arguments and the password bytes in standard_input.
 * file_read and command_write hold the shared shape of the file reads and the password-guarded
 * one-byte commands.
 */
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
    // Reads two registers with function 3 at the session register, so reply_size gives 2 × 2 + 3 =
    // 7.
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
    // Each key byte is printed as unsigned decimal; the quint8 cast makes byte 0xFF print as 255,
    // not -1.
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
    // Four bytes, high first: seconds 0x01020304 gives the arguments 1 2 3 4.
    for (int shift = 24; shift >= 0; shift -= 8)
        r.arguments << QString::number((seconds >> shift) & 0xFF);
    r.standard_input = Monitoring_Password::bytes(monitoring_password);
    r.label = QStringLiteral("set_date_time");
    return r;
}

namespace {

Usb_Request file_read(const char *word, int file, int registers, const QVector<quint16> &records)
{
    Usb_Request r;
    r.kind = Usb_Request::Kind::File_Read;
    r.function = 20;
    r.start = file;
    r.count = registers;
    r.records = records.size();
    r.arguments = QStringList{QLatin1String(word)};
    // The event file is implied by the word and is left out. eventlog of records {5, 6} gives
    // "eventlog 2 5 6", while point_one of file 3, record 9 gives "point_one 3 1 9".
    if (file != Usb_Request::event_file)
        r.arguments << QString::number(file);
    r.arguments << QString::number(records.size());
    for (quint16 record : records)
        r.arguments << QString::number(record);
    r.label = QLatin1String(word);
    return r;
}

Usb_Request command_write(const char *word, int start, const QString &password, int value)
{
    Usb_Request r;
    r.kind = Usb_Request::Kind::Guarded_Write;
    r.function = 16;
    r.start = start;
    r.count = 4;
    // Only the low byte of value is sent: 0x1FF becomes 255.
    r.arguments = QStringList{QLatin1String(word), QLatin1String(password_on_input),
                              QString::number(value & 0xFF)};
    r.standard_input = Monitoring_Password::bytes(password);
    r.label = QLatin1String(word);
    return r;
}

}

Usb_Request Usb_Request::eventlog(const QVector<quint16> &records)
{
    return file_read("eventlog", event_file, event_record_registers, records);
}

Usb_Request Usb_Request::point_one(int file, quint16 record)
{
    return file_read("point_one", file, point_record_registers, {record});
}

Usb_Request Usb_Request::tests(int file, quint16 record)
{
    return file_read("tests", file, test_record_registers, {record});
}

Usb_Request Usb_Request::ab_work(const QString &monitoring_password, int command)
{
    return command_write("ab_work", battery_command_register, monitoring_password, command);
}

Usb_Request Usb_Request::contactors_hand_change(const QString &monitoring_password, int mask)
{
    return command_write("contactors_hand_change", contactor_register, monitoring_password, mask);
}

int Usb_Request::reply_size() const
{
    switch (kind) {
    case Kind::Read:
        return 2 * count + 3;
    case Kind::File_Read:
        // Each record holds 2 × count data bytes plus 2 more, and the frame adds 3; for example,
        // two event records of 6 registers give 2 × (12 + 2) + 3 = 31.
        return records * (2 * count + 2) + 3;
    case Kind::Open_Write:
        return 7;
    case Kind::Write:
    case Kind::Guarded_Write:
        // Writes are answered by a fixed 6-byte frame.
        return 6;
    }
    // Reached only by a value outside the listed kinds.
    return 0;
}
