#pragma once

#include <QByteArray>
#include <QVector>

// snmpd's pass_persist protocol, one handler connection's side: the lines snmpd writes become
// requests, answers become the lines it expects.
//
// The relay first sends "group <oid>": the registered subtree this connection serves. Then:
//   PING                        -> PONG
//   get / <oid>                 -> <oid> / <type> / <value>, or NONE
//   getnext / <oid>             -> the same for the next instance in the subtree
//   set / <oid> / <type> <value> -> DONE, or not-writable, wrong-type, wrong-length, wrong-value
// Blank lines between commands are passed over: snmpd sends one after every set, and a handler
// that answered it would fall out of step.
struct Snmp_Pass_Request
{
    enum class Kind { ping, get, get_next, set };
    Kind kind = Kind::ping;
    QVector<int> oid;
    QByteArray type;     // set: "integer", "string", "octet", ...
    QByteArray value;    // set: the rest of the line
    qint64 received_ms = 0;   // CLOCK_MONOTONIC, set by the server when the request is complete
};

class Snmp_Pass_Reader
{
public:
    // one line without its end; true when it completes a request
    bool take(const QByteArray &line, Snmp_Pass_Request *request);
    bool has_root() const { return !group.isEmpty(); }
    QVector<int> root() const { return group; }

private:
    enum class State { command, oid, value };
    State state = State::command;
    Snmp_Pass_Request pending;
    QVector<int> group;
};
