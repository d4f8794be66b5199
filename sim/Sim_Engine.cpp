/*
 * Runs one request through the fault switches and the server, and returns what the link should do:
 * reply, stay silent, close or delay. A rule matched on link, function and address either replaces
 * serving or alters the served reply afterwards. The log records the rule and any exception code.
 * Open and accepted connections are also counted per link.
 */
#include "sim/Sim_Engine.h"

#include "sim/Modbus_Codes.h"

using namespace Modbus_Codes;

Sim_Engine::Sim_Engine(Controller_Data &data)
    : controller(data), request_handler(data)
{
}

Sim_Outcome Sim_Engine::handle(Sim_Link link, const QByteArray &request, const Server &serve,
                               qint64 received_ms)
{
    Sim_Outcome out;
    out.log.received_ms = received_ms;
    out.log.link = link;
    out.log.info = Request_Info::of(request);

    const auto rule = switches.take(link, out.log.info.function, out.log.info.address);
    QStringList notes;
    // Only the fourth blank-separated field of the rule's text is added to the note.
    if (rule)
        notes << QStringLiteral("fault:") + rule->text().section(QLatin1Char(' '), 3, 3);

    if (rule && rule->action == Fault_Rule::Action::silent) {
        out.kind = Sim_Outcome::Kind::silent;
    } else if (rule && rule->action == Fault_Rule::Action::close) {
        out.kind = Sim_Outcome::Kind::close;
    } else if (rule && rule->action == Fault_Rule::Action::exception) {
        // A negative function from an unreadable request is clamped to 0 before the cast; the
        // rule's parameter is the exception code.
        out.reply = Request_Handler::exception(quint8(qMax(0, out.log.info.function)),
                                               quint8(rule->parameter));
    } else {
        out.reply = serve(request);
        // An empty reply from the server means no answer, so the link stays silent.
        if (out.reply.isEmpty())
            out.kind = Sim_Outcome::Kind::silent;
        if (rule && rule->action == Fault_Rule::Action::slow)
            out.delay_ms = rule->parameter;
    }
    if (!out.reply.isEmpty() && (quint8(out.reply[0]) & exception_flag) && out.reply.size() >= 2)
        notes << QStringLiteral("exception:%1").arg(quint8(out.reply[1]));
    if (rule && rule->action == Fault_Rule::Action::wrong_echo)
        out.reply = wrong_echo(out.reply);
    // full_size is taken after wrong_echo but before short_reply and header_only, so it keeps the
    // length the reply would otherwise have had.
    out.full_size = out.reply.size();
    if (rule && rule->action == Fault_Rule::Action::short_reply)
        out.reply = cut_short(out.reply, rule->parameter);
    if (rule && rule->action == Fault_Rule::Action::header_only && !out.reply.isEmpty()) {
        out.reply.clear();
        out.header_only = true;
    }
    out.log.note = notes.join(QLatin1Char(' '));
    return out;
}

QByteArray Sim_Engine::wrong_echo(const QByteArray &reply)
{
    if (reply.size() < 2 || (quint8(reply[0]) & exception_flag))
        return reply;
    QByteArray r = reply;
    const quint8 function = quint8(r[0]);
    if (function == write_multiple_registers && r.size() >= 5) {
        // the echo names the next start register
        const quint16 start = quint16(((quint8(r[1]) << 8) | quint8(r[2])) + 1);
        r[1] = char(start >> 8);
        r[2] = char(start & 0xFF);
    } else if ((function == read_holding_registers || function == read_input_registers)
               && r.size() >= 4) {
        // a well-formed reply for one register less
        r.chop(2);
        // The reply is function, byte count, then data: a 7-byte reply with count 4 becomes 5
        // bytes with count 2.
        r[1] = char(quint8(r[1]) - 2);
    } else if (function == read_file_record && r.size() >= 4) {
        // a well-formed reply with one register less in its last sub-response
        int at = 2;
        int last = -1;
        // Each sub-response starts with its own length byte, so stepping by that length plus one
        // finds the last one; a length of at least 3 leaves a register to drop.
        while (at < r.size()) {
            last = at;
            at += 1 + quint8(r[at]);
        }
        if (last >= 0 && quint8(r[last]) >= 3) {
            r.chop(2);
            r[last] = char(quint8(r[last]) - 2);
            r[1] = char(quint8(r[1]) - 2);
        }
    }
    return r;
}

QByteArray Sim_Engine::cut_short(const QByteArray &reply, int keep)
{
    // A keep of 0 or less cuts to half the reply, at least one byte: a 9-byte reply keeps 4.
    const int n = keep > 0 ? keep : qMax(1, reply.size() / 2);
    return reply.left(n);
}

void Sim_Engine::connection_opened(Sim_Link link)
{
    ++open[index(link)];
    // open counts current connections, while accepted counts every connection ever opened on the
    // link.
    ++accepted[index(link)];
}

void Sim_Engine::connection_closed(Sim_Link link)
{
    --open[index(link)];
}
