#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The snmpset command lines of one SNMP settings apply, built by the tabs' builders from the
// values that changed. Every line is the prefix (snmpset with its options, the controller's
// address and the module qualifier "ZELMOR-KRD7::"), the object name and its value. A later
// request for an object replaces the earlier line in place.
class SNMP_Set_Request_List
{
public:
    QString prefix;
    QStringList commands;

    void clear() { commands.clear(); }

    // "<object> i <value>", value already in decimal
    void add_snmp_set_request(const QString &object, const QString &value);
    // "<object> s \"<text>\""
    void add_string_request(const QString &object, const QString &text);
    // "<object> x \"<hex>\"", two lowercase digits a byte; an empty value "<object> x 0x"
    void add_hex_request(const QString &object, const QByteArray &bytes);

    // a value shown with decimals as the whole number sent: value x scale, halves away from zero
    static long scaled(double value, int scale);

private:
    // replaces the first line that names the object, or appends
    void put(const QString &object, const QString &line);
};
