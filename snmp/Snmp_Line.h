#pragma once

#include <QByteArray>
#include <QString>

// One value of a net-snmp tool's output, "MODULE::name.instance = TYPE: value", with the
// wrapped lines of a long value already joined. An object the agent does not have comes as one
// of three exception texts in place of the type and value: all three mean missing.
struct Snmp_Line
{
    enum class Exception { None, No_Such_Object, No_Such_Instance, End_Of_View };

    QString name;      // before " = ": module, "::", object and instance
    QString object;    // the name without its module: "psGroupVoltage.3"
    QString base;      // the object without its instance: "psGroupVoltage"
    QString instance;  // "3", "1.2" or empty
    QByteArray type;   // "INTEGER", "Hex-STRING", "STRING", ...; empty for "" and exceptions
    QByteArray value;  // after "TYPE: "; empty for ""; the text itself for an exception
    Exception exception = Exception::None;
    // the output ended inside this line: its value may be short of what the agent sent
    bool cut = false;

    bool missing() const { return exception != Exception::None; }

    // instance number k (0 first) of "psBlockVoltage.2.7"; -1 when there is none
    int index(int k = 0) const;

    // the value before its first blank ("5400" of "5400 V")
    QByteArray first_word() const;
    // the first word as a signed 64-bit decimal number; false for a missing value or no number
    bool number(qint64 *out) const;
    // a 16-bit register: a number from -32768 to 65535, kept as its low 16 bits; 0 otherwise
    quint16 word16(bool *ok = nullptr) const;
    // a 32-bit word: a number from -2^31 to 2^32 - 1, kept as its low 32 bits; 0 otherwise
    quint32 word32(bool *ok = nullptr) const;
    // the same of the whole value, for objects read whole: "5 V" is no number and gives 0
    bool whole_number(qint64 *out) const;
    quint16 whole16(bool *ok = nullptr) const;
    quint32 whole32(bool *ok = nullptr) const;

    // the bytes of an octet string: a Hex-STRING's pairs, a STRING's text without its quotes
    // and with its backslash escapes undone, nothing for ""; any other value as printed
    QByteArray octets() const;
    // the octets up to the first zero byte as a controller text (Windows-1251)
    QString text() const;
};
