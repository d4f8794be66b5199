#pragma once

#include "mibs/Mib_Table.h"
#include "sim/Controller_Data.h"
#include "sim/Snmp_Controller_View.h"
#include "sim/Snmp_Faults.h"

#include <QByteArray>
#include <QHash>
#include <QVector>

// The controller's MIB objects over the same data the USB and Modbus sides serve: the settings
// record, the live input registers, the event ring, the battery-test files and the clock.
// Requests come as numeric identifiers (what snmpd hands a pass_persist handler); a set changes
// the data as the USB commands do, after the checks the controller makes.
class Snmp_Object_Server
{
public:
    struct Value
    {
        bool integer = true;
        qint64 number = 0;
        QByteArray octets;
    };
    struct Answer
    {
        bool found = false;
        QVector<int> oid;
        Value value;
    };

    Snmp_Object_Server(const Mib_Table &table, Controller_Data &data, const Snmp_Faults &faults);
    // empty when every source of the table is understood
    QString error() const { return error_text; }

    Answer get(const QVector<int> &oid) const;
    // the first instance after oid inside the subtree root
    Answer get_next(const QVector<int> &root, const QVector<int> &oid) const;
    // type: the pass_persist type word ("integer", "string", "octet", ...), value as it came.
    // "DONE", or the refusal: "not-writable", "wrong-type", "wrong-length", "wrong-value"
    QByteArray set(const QVector<int> &oid, const QByteArray &type, const QByteArray &value);

    // the MIB name of an identifier with what follows it: "stFloatVoltage.0",
    // "psExtJournalTime.17", "psExtJournalTable"; the numbers when no object holds it
    QString name_of(const QVector<int> &oid) const;
    // a written-only object (passwords, communities): its values are never shown
    bool secret(const QVector<int> &oid) const;
    // a set's value as the agent takes it: an integer, or the bytes of a string (its outer
    // quotes off) or of an octet string (its hex pairs)
    static Value set_value(const QByteArray &type, const QByteArray &text);

    static QVector<int> parse_oid(const QByteArray &text);
    static QByteArray oid_text(const QVector<int> &oid);

    struct Source
    {
        enum class Kind { input, setting, clock, mask, alarm, relay, journal, test, point, command,
                          contactor };
        Kind kind = Kind::input;
        QString form;        // u16, bit3, text10, time, standard ...
        int address = 0;
        int stride_1 = 0;
        int stride_2 = 0;
        int number = 0;      // mask and alarm column, contactor
    };
    struct Leaf
    {
        const Mib_Object *object = nullptr;
        const Mib_Object *table = nullptr;   // columns only
        Source source;
    };

private:
    struct Rows
    {
        int count = -1;                 // rows 1..count; -1: the list holds them
        QVector<QVector<int>> list;     // ascending
    };

    Rows rows_of(const Mib_Object &table) const;
    // the event ring as shown (entries: see Snmp_Controller_View::journal); the ring changes
    // only with its newest index
    const QVector<Snmp_Controller_View::Journal_Entry> &journal_list(int entries) const;
    int first_leaf(const QVector<int> &oid) const;
    bool past_view(const QVector<int> &oid) const;
    const Leaf *leaf_of(const QVector<int> &oid, QVector<int> *index) const;
    bool row_exists(const Leaf &leaf, const QVector<int> &index) const;
    Value value_of(const Leaf &leaf, const QVector<int> &index) const;
    QByteArray write(const Leaf &leaf, const QVector<int> &index, const Value &value);

    const Mib_Table &mib;
    Controller_Data &data;
    const Snmp_Faults &faults;
    QVector<Leaf> leaves;   // scalars and columns in identifier order
    QString error_text;
    QHash<QByteArray, QString> names;   // identifier text -> name, every object of the table
    mutable QVector<Snmp_Controller_View::Journal_Entry> journal_cache;
    mutable int journal_newest = -1;
    mutable int journal_entries = -1;
};
