/*
 * Turns one register request into the argument list for the dravex tool, and for guarded writes
 * the password to send on standard input. Reads, the write opening and writes map directly. File
 * reads and guarded writes are recognized only by their known registers and shapes; any other
 * request gives an empty argument list.
 */
#include "link/Dravex_Command_Line.h"

namespace {

// dravex reads the six password bytes from standard input in place of this argument
const char password_on_input[] = "-";

QStringList numbers(const QVector<quint16> &values)
{
    QStringList list;
    for (quint16 v : values)
        list << QString::number(v);
    return list;
}

// the bytes of the registers around the password field, as dravex's byte arguments
QStringList byte_arguments(const QVector<quint16> &words)
{
    QStringList list;
    // Each word gives two arguments, high byte first: 0x1234 gives "18" and "52".
    for (quint16 w : words)
        list << QString::number(w >> 8) << QString::number(w & 0xFF);
    return list;
}

Dravex_Command_Line file_read(const Register_Request &r)
{
    Dravex_Command_Line line;
    const QString n = QString::number(r.records.size());
    // n is the number of record numbers asked for; a request that matches none of the three record
    // sizes returns empty arguments.
    if (r.start == Register_Request::event_file && r.count == Register_Request::event_record_registers)
        line.arguments << QStringLiteral("eventlog") << n;
    else if (r.count == Register_Request::point_record_registers)
        line.arguments << QStringLiteral("point_one") << QString::number(r.start) << n;
    else if (r.count == Register_Request::test_record_registers)
        line.arguments << QStringLiteral("tests") << QString::number(r.start) << n;
    else
        return line;
    line.arguments << numbers(r.records);
    return line;
}

Dravex_Command_Line guarded(const Register_Request &r)
{
    Dravex_Command_Line line;
    // The password goes on standard input; it is cleared again below when no command matched, so
    // an unrecognized request carries no password.
    line.standard_input = r.password;
    const QString pw = QLatin1String(password_on_input);
    switch (r.start) {
    case Register_Request::settings_session_register:
        // close_write k1 k2 k3 k4 -: the key, the password; dravex adds the closing 1
        if (r.password_at == 2 && r.words.size() == 3 && r.words.at(2) == 1)
            line.arguments << QStringLiteral("close_write") << byte_arguments(r.words.mid(0, 2)) << pw;
        break;
    case Register_Request::clock_register:
        if (r.password_at == 0 && r.words.size() == 2)
            line.arguments << QStringLiteral("set_date_time") << pw << byte_arguments(r.words);
        break;
    case Register_Request::battery_command_register:
        // The word must fit in one byte, since it goes out as a single number.
        if (r.password_at == 0 && r.words.size() == 1 && r.words.at(0) <= 0xFF)
            line.arguments << QStringLiteral("ab_work") << pw << QString::number(r.words.at(0));
        break;
    case Register_Request::contactor_register:
        if (r.password_at == 0 && r.words.size() == 1 && r.words.at(0) <= 0xFF)
            line.arguments << QStringLiteral("contactors_hand_change") << pw
                           << QString::number(r.words.at(0));
        break;
    default:
        break;
    }
    if (line.arguments.isEmpty())
        line.standard_input.clear();
    return line;
}

}

Dravex_Command_Line Dravex_Command_Line::of(const Register_Request &r)
{
    Dravex_Command_Line line;
    switch (r.kind) {
    case Register_Request::Kind::Read:
        line.arguments << QStringLiteral("read") << QStringLiteral("6") << QString::number(r.function)
                       << QString::number(r.start) << QString::number(r.count);
        return line;
    case Register_Request::Kind::Open_Write:
        line.arguments << QStringLiteral("open_write");
        return line;
    case Register_Request::Kind::Write:
        line.arguments << QStringLiteral("write") << QString::number(r.start)
                       << QString::number(r.words.size()) << numbers(r.words);
        return line;
    case Register_Request::Kind::File_Read:
        return file_read(r);
    case Register_Request::Kind::Guarded_Write:
        return guarded(r);
    }
    // Reached only for a kind outside the enumerators; the arguments stay empty.
    return line;
}
