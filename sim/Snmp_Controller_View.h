#pragma once

#include "mibs/Mib_Table.h"
#include "sim/Controller_Data.h"

#include <QByteArray>
#include <QVector>

// The controller's data as its MIB objects see it: settings fields by record offset, alarm bit
// sets, the event ring newest first, the stored battery tests, dates as 14 digits.
namespace Snmp_Controller_View {

// settings record fields (offsets 4 to 1765; the store holds them big-endian)
quint16 setting_u16(const Controller_Data &data, int offset);
void set_setting_u16(Controller_Data &data, int offset, quint16 value);
quint32 setting_u32(const Controller_Data &data, int offset);
void set_setting_u32(Controller_Data &data, int offset, quint32 value);
QByteArray setting_bytes(const Controller_Data &data, int offset, int length);
void set_setting_bytes(Controller_Data &data, int offset, int length, const QByteArray &value);
// the time-zone code in quarter hours (offset 12)
int time_zone(const Controller_Data &data);

// 14 digits DDMMYYYYhhmmss of seconds since 1970 taken as they are
QByteArray date_text(qint64 seconds);
// false for anything but 14 digits of a valid date and time
bool parse_date_text(const QByteArray &text, qint64 *seconds);

// the 56-byte alarm bit sets: A0 to A9, the bit of word w
bool live_alarm(const Controller_Data &data, int word, int bit);
bool mask_bit(const Controller_Data &data, int column, int word, int bit);
void set_mask_bit(Controller_Data &data, int column, int word, int bit, bool on);
// the events the alarm tables report: the mask events and the hand control of the contactors
QVector<Mib_Event> alarm_events(const QVector<Mib_Event> &mask_events);
// codes of the active events in mask column c, in bit order
QVector<int> active_codes(const Controller_Data &data, const QVector<Mib_Event> &events, int column);

// the event ring as the log shows it: the 10000 positions that end at the newest, newest first,
// present records only. entries >= 0: exactly that many present records, going on past the
// 10000 positions through the ring's older part and round it again (none when the ring holds
// no record)
struct Journal_Entry
{
    quint32 time = 0;
    quint16 kind = 0;
    quint16 code = 0;
    quint16 extra = 0;
};
QVector<Journal_Entry> journal(const Controller_Data &data, int entries = -1);

// the records of the k-th latest stored test (k 1 to 4) from its first point to its summary;
// empty when that slot holds no test. Each record: 14 registers (see the scenario's points).
QVector<QVector<quint16>> test_records(const Controller_Data &data, bool short_test, int k);

} // namespace Snmp_Controller_View
