#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// What the SNMP agent was asked, one line per request that reached the pass_persist handler,
// written when its answer went out (or when it was dropped), flushed at once:
//
//   <ms> <request> <object> <type> <value> <answer> [fault]
//
// ms: CLOCK_MONOTONIC milliseconds when the request arrived; request: get, getnext or set;
// object: the MIB name with its instance ("stFloatVoltage.0", "psExtJournalTime.17"), or the
// group or table a walk starts from; type: a set's pass_persist type (integer, string, octet,
// ...), "-" for a read; value: "int:<n>", "hex:<pairs>" (the bytes, lower case, none for an
// empty string), "secret:len=<n>,sha256=<hex>" for passwords and communities, "-" for none;
// a read logs the value it answered. answer: a read's object answered or NONE, a set's DONE or
// its refusal (not-writable, wrong-value, ...), "dropped" when the request was never answered;
// "fault" when a fault switch decided it.
// The counters count the same requests, whether or not a log file is open.
class Snmp_Request_Log
{
public:
    struct Counters
    {
        int gets = 0;
        int getnexts = 0;
        int sets = 0;
        int refused = 0;  // sets not done
    };

    bool open(const QString &path, QString *error);
    void write(qint64 received_ms, const QByteArray &request, const QString &object,
               const QByteArray &type, const QByteArray &value, const QByteArray &answer,
               bool fault);
    // the log and the counters afresh
    void clear();
    const Counters &counters() const { return counts; }
    // "snmp_gets=<n> snmp_getnexts=<n> snmp_sets=<n> snmp_refused=<n>"
    QString counters_text() const;

    static QByteArray integer_value(qint64 value);
    static QByteArray bytes_value(const QByteArray &bytes);
    static QByteArray secret_value(const QByteArray &bytes);

private:
    QFile file;
    Counters counts;
};
