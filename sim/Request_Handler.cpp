/*
 * Turns one Modbus request PDU into one reply PDU and applies its effects to Controller_Data.
 * process picks a path by function code. Input-register reads come from the live registers, with
 * the clock served from the clock object. Holding-register reads serve the session open group or
 * the settings read image. Multiple-register writes either stage into the settings write image or
 * run one of the guarded groups, which check the monitoring password before changing clock,
 * battery or contactor state. File record reads take their words from the file store. A malformed
 * request gets exception 3, an address outside the map gets 2 and a refused guarded write gets 4.
 */
#include "sim/Request_Handler.h"

#include "sim/Live_State.h"
#include "sim/Modbus_Codes.h"

using namespace Modbus_Codes;

namespace {

quint16 be16(const QByteArray &b, int at)
{
    return quint16((quint8(b[at]) << 8) | quint8(b[at + 1]));
}

void append16(QByteArray &b, quint16 v)
{
    b.append(char(v >> 8));
    b.append(char(v & 0xFF));
}

// The reply to a successful write repeats the function, the start register and the count, 5 bytes
// in all.
QByteArray echo(quint8 function, quint16 start, quint16 count)
{
    QByteArray r(1, char(function));
    append16(r, start);
    append16(r, count);
    return r;
}

} // namespace

Request_Handler::Request_Handler(Controller_Data &controller_data)
    : data(controller_data)
{
}

QByteArray Request_Handler::exception(quint8 function, quint8 code)
{
    QByteArray r;
    r.append(char(function | exception_flag));
    r.append(char(code));
    return r;
}

QByteArray Request_Handler::process(const QByteArray &request, const Link_Limits &limits)
{
    // An empty request gets an empty result, which the links treat as no answer.
    if (request.isEmpty())
        return {};
    const quint8 function = quint8(request[0]);
    switch (function) {
    case read_holding_registers:
    case read_input_registers:
        return read_registers(request, limits);
    case write_multiple_registers:
        return write_registers(request, limits);
    case read_file_record:
        return read_records(request, limits);
    default:
        return exception(function, illegal_function);
    }
}

quint16 Request_Handler::input_value(int address) const
{
    // Registers 5 and 6 hold the high and low words of the current clock seconds, read at request
    // time, instead of stored values.
    if (address == 5)
        return quint16(data.clock.now() >> 16);
    if (address == 6)
        return quint16(data.clock.now() & 0xFFFF);
    return data.input.value(address);
}

QByteArray Request_Handler::read_registers(const QByteArray &request, const Link_Limits &limits)
{
    const quint8 function = quint8(request[0]);
    // Extra bytes after the 5-byte request are allowed unless the link asks for exact request
    // sizes.
    if (request.size() < 5 || (limits.exact_request && request.size() != 5))
        return exception(function, illegal_data_value);
    const int start = be16(request, 1);
    const int count = be16(request, 3);
    // The reply PDU is the function byte, the byte count byte and 2 bytes per register. For
    // example, 125 registers give 252 bytes, which must fit limits.max_reply_pdu.
    if (count < 1 || count > limits.max_read_registers || 2 + 2 * count > limits.max_reply_pdu)
        return exception(function, illegal_data_value);

    QVector<quint16> values;
    if (function == read_input_registers) {
        if (!data.input.is_mapped(start, count))
            return exception(function, illegal_data_address);
        for (int a = start; a < start + count; ++a)
            values.append(input_value(a));
    } else if (start == open_group && count == 2) {
        values = data.settings.open_session();
    } else if (start >= Settings_Store::read_start
               && start + count <= Settings_Store::read_start + Settings_Store::read_words) {
        for (int a = start; a < start + count; ++a)
            values.append(data.settings.read_word(a - Settings_Store::read_start));
    } else {
        return exception(function, illegal_data_address);
    }

    QByteArray reply(1, char(function));
    // The byte count fits one byte only because count is bounded by the limits checked above.
    reply.append(char(2 * count));
    for (quint16 v : values)
        append16(reply, v);
    return reply;
}

bool Request_Handler::password_matches(const QByteArray &field) const
{
    // Both the 6-byte field and the stored password must match in full.
    return field.size() == 6 && field == data.settings.monitoring_password();
}

QByteArray Request_Handler::write_registers(const QByteArray &request, const Link_Limits &limits)
{
    const quint8 function = quint8(request[0]);
    if (request.size() < 6)
        return exception(function, illegal_data_value);
    const int start = be16(request, 1);
    const int count = be16(request, 3);
    const int byte_count = quint8(request[5]);
    // The byte count must equal twice the register count, and the request must hold that many
    // value bytes.
    if (count < 1 || count > limits.max_write_registers || byte_count != 2 * count
        || request.size() < 6 + byte_count
        || (limits.exact_request && request.size() != 6 + byte_count))
        return exception(function, illegal_data_value);

    const QByteArray values = request.mid(6, byte_count);
    QVector<quint16> words;
    for (int i = 0; i < count; ++i)
        words.append(be16(values, 2 * i));

    // Writes inside the write image are only staged at their offset. They are checked before the
    // guarded groups.
    if (start >= Settings_Store::write_start
        && start + count <= Settings_Store::write_start + Settings_Store::write_words) {
        data.settings.stage(start - Settings_Store::write_start, words);
        return echo(function, quint16(start), quint16(count));
    }

    if (start == open_group && count == 6) {
        // The close is passed words 0 and 1, the six bytes of words 2 to 4, and word 5. A false
        // result refuses the write.
        if (!data.settings.close_session(words[0], words[1], values.mid(4, 6), words[5]))
            return exception(function, write_refused);
        return echo(function, quint16(start), quint16(count));
    }
    if (start == clock_group && count == 5) {
        if (!password_matches(values.left(6)))
            return exception(function, write_refused);
        // The first 6 bytes carry the password, and words 3 and 4 give the new clock seconds, high
        // word first.
        data.clock.set((quint32(words[3]) << 16) | words[4]);
        ++data.clock_sets;
        return echo(function, quint16(start), quint16(count));
    }
    if (start == battery_group && count == 4) {
        // Word 3 is the battery command; anything above 5 is refused, as apply_battery_command
        // knows commands 0 to 5 only.
        if (!password_matches(values.left(6)) || words[3] > 5)
            return exception(function, write_refused);
        data.battery_command = words[3];
        Live_State::apply_battery_command(data.input, words[3]);
        return echo(function, quint16(start), quint16(count));
    }
    if (start == contactor_group && count == 4) {
        // Only the four low bits name contactors, so a mask above 0x000F is refused.
        if (!password_matches(values.left(6)) || words[3] > 0x000F)
            return exception(function, write_refused);
        data.contactor_mask = words[3];
        Live_State::apply_contactor_mask(data.input, words[3]);
        return echo(function, quint16(start), quint16(count));
    }
    // A guarded group address with the wrong count also ends here as an address error.
    return exception(function, illegal_data_address);
}

QByteArray Request_Handler::read_records(const QByteArray &request, const Link_Limits &limits)
{
    const quint8 function = quint8(request[0]);
    if (request.size() < 2)
        return exception(function, illegal_data_value);
    const int byte_count = quint8(request[1]);
    // Each sub-request is 7 bytes, so the byte count must be a multiple of 7 from 7 to 245 (35
    // sub-requests).
    if (byte_count < 7 || byte_count > 0xF5 || byte_count % 7 != 0
        || request.size() < 2 + byte_count
        || (limits.exact_request && request.size() != 2 + byte_count))
        return exception(function, illegal_data_value);

    QByteArray body;
    for (int at = 2; at < 2 + byte_count; at += 7) {
        const int reference = quint8(request[at]);
        const int file = be16(request, at + 1);
        const int record = be16(request, at + 3);
        const int length = be16(request, at + 5);
        if (reference != file_reference_type)
            return exception(function, illegal_data_address);
        if (length < 1)
            return exception(function, illegal_data_value);
        QVector<quint16> words;
        if (!data.files.read(file, record, length, &words))
            return exception(function, illegal_data_address);
        // A sub-request adds 2 header bytes and 2 bytes per word to the function and byte count
        // bytes. For example, one 10-word record needs 2 + 2 + 20 = 24 bytes.
        if (2 + body.size() + 2 + 2 * length > limits.max_reply_pdu)
            return exception(function, illegal_data_value);
        // The sub-response length counts the reference type byte plus the words, so 10 words give
        // 21.
        body.append(char(1 + 2 * length));
        body.append(char(file_reference_type));
        for (quint16 w : words)
            append16(body, w);
    }
    QByteArray reply(1, char(function));
    reply.append(char(body.size()));
    reply.append(body);
    return reply;
}
