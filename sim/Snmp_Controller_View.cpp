/*
 * Reads and writes the controller's data in the shapes the SNMP objects use. Settings fields are
 * addressed by record offset in the big-endian settings store. Alarm bits are found by word and
 * bit in 56-byte sets: live alarms in the input registers, mask columns in the settings. journal
 * walks the event ring back from the newest index, and test_records follows one stored battery
 * test through to its summary.
 */
#include "sim/Snmp_Controller_View.h"

#include "sim/Live_State.h"

#include <QDateTime>

#include <algorithm>

namespace {

// byte offset and size of the words A0 to A9 in a 56-byte alarm bit set
constexpr int word_offset[10] = {0, 4, 12, 16, 20, 28, 36, 44, 48, 52};
constexpr int word_size[10] = {4, 8, 4, 4, 8, 8, 8, 4, 4, 4};

// the byte of the set that holds bit b of word w (big-endian words), and the bit in it
int byte_of(int word, int bit)
{
    // Words are big-endian, so bit 0 is in a word's last byte: word 0 bit 0 gives 0 + 4 - 1 - 0 =
    // 3, and word 0 bit 9 gives byte 2.
    return word_offset[word] + word_size[word] - 1 - bit / 8;
}

int mask_offset(int column)
{
    // Columns below 6 and columns from 6 up lie in two separate runs of 56-byte sets: column 1
    // starts at 28 + 56 = 84, column 6 at 1654.
    return column < 6 ? 28 + 56 * column : 1654 + 56 * (column - 6);
}

constexpr int newest_event_register = 8;
constexpr int newest_standard_register = 10;
constexpr int newest_short_register = 16;
constexpr int shown_positions = 10000;
constexpr int test_slots = 6;
constexpr int record_words = 14;

} // namespace

namespace Snmp_Controller_View {

quint16 setting_u16(const Controller_Data &data, int offset)
{
    const QByteArray &b = data.settings.bytes();
    // The store begins at record offset 4, so offset 12 reads bytes 8 and 9; a field outside the
    // store reads as 0.
    const int at = offset - 4;
    if (at < 0 || at + 2 > b.size())
        return 0;
    return quint16(quint8(b[at]) << 8 | quint8(b[at + 1]));
}

void set_setting_u16(Controller_Data &data, int offset, quint16 value)
{
    QByteArray &b = data.settings.bytes();
    const int at = offset - 4;
    if (at < 0 || at + 2 > b.size())
        return;
    b[at] = char(value >> 8);
    b[at + 1] = char(value & 0xFF);
}

quint32 setting_u32(const Controller_Data &data, int offset)
{
    return quint32(setting_u16(data, offset)) << 16 | setting_u16(data, offset + 2);
}

void set_setting_u32(Controller_Data &data, int offset, quint32 value)
{
    set_setting_u16(data, offset, quint16(value >> 16));
    set_setting_u16(data, offset + 2, quint16(value & 0xFFFF));
}

QByteArray setting_bytes(const Controller_Data &data, int offset, int length)
{
    return data.settings.bytes().mid(offset - 4, length);
}

void set_setting_bytes(Controller_Data &data, int offset, int length, const QByteArray &value)
{
    QByteArray &b = data.settings.bytes();
    for (int i = 0; i < length && offset - 4 + i < b.size(); ++i)
        b[offset - 4 + i] = i < value.size() ? value[i] : '\0';
}

int time_zone(const Controller_Data &data)
{
    return qint16(setting_u16(data, 12));
}

QByteArray date_text(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(QStringLiteral("ddMMyyyyhhmmss")).toLatin1();
}

bool parse_date_text(const QByteArray &text, qint64 *seconds)
{
    if (text.size() != 14 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    QDateTime t = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("ddMMyyyyhhmmss"));
    if (!t.isValid())
        return false;
    // fromString reads the digits as local time; rebuilding the same date and time in UTC makes
    // the result the inverse of date_text.
    t = QDateTime(t.date(), t.time(), Qt::UTC);
    *seconds = t.toSecsSinceEpoch();
    return true;
}

bool live_alarm(const Controller_Data &data, int word, int bit)
{
    if (word < 0 || word > 9 || bit < 0 || bit >= 8 * word_size[word])
        return false;
    const int byte = byte_of(word, bit);
    const quint16 reg = data.input.value(Live_State::alarm_set_register + byte / 2);
    // Each register holds two bytes, the even byte in its high half: byte 3 is the low half of
    // register alarm_set_register + 1.
    const quint8 value = byte % 2 ? quint8(reg & 0xFF) : quint8(reg >> 8);
    return (value >> (bit % 8)) & 1;
}

bool mask_bit(const Controller_Data &data, int column, int word, int bit)
{
    if (word < 0 || word > 9 || bit < 0 || bit >= 8 * word_size[word])
        return false;
    const QByteArray &b = data.settings.bytes();
    return (quint8(b[mask_offset(column) - 4 + byte_of(word, bit)]) >> (bit % 8)) & 1;
}

void set_mask_bit(Controller_Data &data, int column, int word, int bit, bool on)
{
    if (word < 0 || word > 9 || bit < 0 || bit >= 8 * word_size[word])
        return;
    QByteArray &b = data.settings.bytes();
    const int at = mask_offset(column) - 4 + byte_of(word, bit);
    const quint8 m = quint8(1u << (bit % 8));
    b[at] = char(on ? quint8(b[at]) | m : quint8(b[at]) & ~m);
}

QVector<Mib_Event> alarm_events(const QVector<Mib_Event> &mask_events)
{
    QVector<Mib_Event> list = mask_events;
    // contactors in hand control: an event without a mask row
    list.append({QStringLiteral("HandControl"), 3, 8, 136});
    std::stable_sort(list.begin(), list.end(), [](const Mib_Event &a, const Mib_Event &b) {
        return a.word != b.word ? a.word < b.word : a.bit < b.bit;
    });
    return list;
}

QVector<int> active_codes(const Controller_Data &data, const QVector<Mib_Event> &events, int column)
{
    QVector<int> codes;
    for (const Mib_Event &e : events)
        if (live_alarm(data, e.word, e.bit) && mask_bit(data, column, e.word, e.bit))
            codes.append(e.code);
    return codes;
}

QVector<Journal_Entry> journal(const Controller_Data &data, int entries)
{
    QVector<Journal_Entry> list;
    const int newest = data.input.value(newest_event_register);
    const int ring = File_Store::event_records;
    // An index at or beyond the ring size means there is no newest record, so the journal is
    // empty.
    if (newest >= ring)
        return list;
    const auto entry_at = [&data](int at, Journal_Entry *e) {
        QVector<quint16> w;
        // A failed read or a first word other than zero counts as absent; words 2 and 3 give time,
        // 4 kind, 5 code and 1 extra.
        if (!data.files.read(File_Store::event_file, at, File_Store::event_record_words, &w) || w[0] != 0)
            return false;
        *e = {quint32(w[2]) << 16 | w[3], w[4], w[5], w[1]};
        return true;
    };
    // With no count the walk covers shown_positions steps back from the newest; with a count it
    // covers the ring once. Step k reads (newest - k + ring) % ring, so from newest 5, step 6
    // reaches ring - 1.
    const int positions = entries < 0 ? shown_positions : ring;
    list.reserve(entries < 0 ? shown_positions : entries);
    for (int k = 0; k < positions; ++k) {
        Journal_Entry e;
        if (entry_at((newest - k + ring) % ring, &e))
            list.append(e);
    }
    if (entries < 0 || list.isEmpty())
        return list;
    // the whole ring, newest first, as often as it takes
    const QVector<Journal_Entry> round = list;
    // For example, 3 present records and entries 7 give 3 + 3 + 1; resize also cuts the list when
    // the ring held more records than asked for.
    while (list.size() < entries)
        list += round.mid(0, entries - list.size());
    list.resize(entries);
    return list;
}

QVector<QVector<quint16>> test_records(const Controller_Data &data, bool short_test, int k)
{
    QVector<QVector<quint16>> records;
    const int newest = data.input.value(short_test ? newest_short_register : newest_standard_register);
    if (newest >= test_slots || k < 1 || k > 4)
        return records;
    // The slots form a ring of six: with newest 1, k = 3 selects (1 - 2 + 6) % 6 = 5.
    const int slot = (newest - (k - 1) + test_slots) % test_slots;
    const int file = short_test ? File_Store::short_test_file(slot) : File_Store::standard_test_file(slot);
    for (int p = 0; p < 22; ++p) {
        QVector<quint16> w;
        // Records lie 16 registers apart; any record that fails the read, has a nonzero low byte
        // in word 0 or is zero in its first 13 words empties the result.
        if (!data.files.read(file, 16 * p, record_words, &w) || (w[0] & 0xFF) != 0
            || std::all_of(w.begin(), w.begin() + 13, [](quint16 v) { return v == 0; }))
            return {};   // no summary: no test here
        records.append(w);
        // A low byte of 1 in word 6 means more points follow, and any other value marks the
        // summary, which is kept as the last record; no summary within 22 records counts as no
        // test.
        if ((w[6] & 0xFF) != 1)
            return records;   // the summary ends the test
    }
    return {};
}

} // namespace Snmp_Controller_View
