/*
 * Turns snmpd's pass_persist lines into requests with a three-state machine. A command line
 * chooses the kind, the next line gives the oid, and for a set a third line gives the type and
 * value. A "group" line only records the subtree root and completes nothing. The reader keeps its
 * state between calls, so lines must be fed one per call in the order they arrived.
 */
#include "sim/Snmp_Pass_Protocol.h"

#include "sim/Snmp_Object_Server.h"

bool Snmp_Pass_Reader::take(const QByteArray &raw, Snmp_Pass_Request *request)
{
    // Drops a trailing carriage return so that "get\r" is read as "get".
    const QByteArray line = raw.endsWith('\r') ? raw.left(raw.size() - 1) : raw;
    switch (state) {
    case State::command: {
        const QByteArray word = line.trimmed();
        if (word.startsWith("group ")) {
            group = Snmp_Object_Server::parse_oid(word.mid(6));
            return false;
        }
        // Reset before every command, so a request never carries fields left over from the one
        // before; a PING completes at once with kind ping.
        pending = Snmp_Pass_Request();
        if (word == "PING") {
            *request = pending;
            return true;
        }
        if (word == "get" || word == "getnext" || word == "set") {
            pending.kind = word == "get" ? Snmp_Pass_Request::Kind::get
                         : word == "getnext" ? Snmp_Pass_Request::Kind::get_next
                                             : Snmp_Pass_Request::Kind::set;
            state = State::oid;
        }
        return false;   // blank and unknown lines
    }
    case State::oid:
        pending.oid = Snmp_Object_Server::parse_oid(line);
        if (pending.kind == Snmp_Pass_Request::Kind::set) {
            state = State::value;
            return false;
        }
        state = State::command;
        *request = pending;
        return true;
    case State::value: {
        // Splits at the first blank only: "string abc def" gives type "string" and value "abc
        // def". A line with no blank is all type, with an empty value.
        const int blank = line.indexOf(' ');
        pending.type = blank < 0 ? line : line.left(blank);
        pending.value = blank < 0 ? QByteArray() : line.mid(blank + 1);
        state = State::command;
        *request = pending;
        return true;
    }
    }
    return false;
}
