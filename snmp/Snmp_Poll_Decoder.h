#pragma once

#include "parameters/Alarm_Table_Content.h"
#include "snmp/Snmp_Block.h"
#include "snmp/Snmp_Line.h"
#include "snmp/Snmp_Live_State.h"

#include <QStringList>
#include <QVector>

#include <array>

struct General_Information_Record;

// What one SNMP poll pass read. Blocks come only when at least one of their objects was
// delivered; every other part says whether the pass brought it.
struct Snmp_Poll_Result
{
    static constexpr int relay_count = 6;

    QVector<Snmp_Block> blocks;

    bool has_serial_number = false;
    quint32 serial_number = 0;
    bool has_software_version = false;
    quint16 software_version = 0;
    bool has_protocol_version = false;
    quint16 protocol_version = 0;

    bool has_battery_state = false;
    quint16 battery_state = 0;     // 3 equalizing charge, 6 standard test, 9 short test

    // the active events by the controller's own division into the two alarm degrees
    bool has_alarms = false;
    QStringList alarm1_texts;
    QStringList alarm2_texts;

    bool has_relay_event_amounts = false;
    std::array<qint32, relay_count> relay_event_amounts{};

    // the serial number and the versions delivered, over what the record held
    void apply_general_information(General_Information_Record &record) const;
    // the alarm page's content: the two alarm columns, one row of event counts per relay
    Alarm_Table_Content alarm_table(int relays) const;
};

// The SNMP parameter poll as a codec: the answers of the 14 group walks into the same live
// blocks a USB poll reads, so the decoders of Poll_Block_Table fill the same live values. Each
// object is found by its whole name and placed at its own register, in any order; measurements
// are read by their first word (a unit may follow), states, counts and versions whole ("5 V" is
// no state and gives 0); a pass starts its load, battery head, temperature and dry-contact
// registers from 0 and keeps the others (state) from the previous pass where an object did not
// come. Pure: runs on any thread.
class Snmp_Poll_Decoder
{
public:
    // the groups of one pass, in order
    static const QStringList &snmp_parameter_groups();
    // the event codes that have a text: the code at position p is row p of Event_Mask_Table
    static const QStringList &snmp_known_event_codes();
    // the text of an event code as the alarm columns list it
    static QString event_text(const QByteArray &code);

    static Snmp_Poll_Result decode(const QVector<Snmp_Line> &lines, Snmp_Live_State &state);
    // the walk outputs of a pass, parsed and decoded
    static Snmp_Poll_Result decode_outputs(const QVector<QByteArray> &outputs,
                                           Snmp_Live_State &state);
};
