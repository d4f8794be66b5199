#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// One set request of an SNMP settings apply: a MIB object of the controller's module, the value
// type ('i' integer, 's' string, 'x' octets in hexadecimal) and the value as the tool takes it.
struct SNMP_Set_Request
{
    QString object; // "stFloatVoltage.0"
    QChar type;
    QString value;  // one argument, never quoted or split

    // the three arguments that follow the snmpset options and the agent's address
    QStringList arguments() const;
    // "<object> <type> <value>", for messages and tests
    QString text() const;
    bool operator==(const SNMP_Set_Request &o) const
    {
        return object == o.object && type == o.type && value == o.value;
    }
};

// The set requests of one SNMP settings apply, built by the forms' builders from the values that
// changed, in the order the builders queue them. A later request for an object replaces the
// earlier one in place. Requests are data: the SNMP client turns each into the argument list of
// one snmpset run, so a value reaches the tool as exactly one argument, unchanged.
class SNMP_Set_Request_List
{
public:
    static QString module() { return QStringLiteral("ZELMOR-KRD7::"); }

    const QVector<SNMP_Set_Request> &requests() const { return queued; }
    void clear()
    {
        queued.clear();
        positions.clear();
    }
    bool isEmpty() const { return queued.isEmpty(); }
    // the requests as texts, in order
    QStringList texts() const;

    // integer, value already in decimal
    void add_snmp_set_request(const QString &object, const QString &value);
    // a text: as a string while it is printable ASCII, else as the hex of its Windows-1251
    // bytes, so the controller gets the same bytes as over USB
    void add_string_request(const QString &object, const QString &text);
    // octets as two lowercase hexadecimal digits a byte; empty: "0x"
    void add_hex_request(const QString &object, const QByteArray &bytes);

    // a value shown with decimals as the whole number sent: value x scale, halves away from zero
    static long scaled(double value, int scale);

private:
    // replaces the request for the same object, or appends
    void put(const SNMP_Set_Request &request);
    QVector<SNMP_Set_Request> queued;
    QHash<QString, int> positions; // object -> index in queued
};
