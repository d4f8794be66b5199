/*
 * Converts event records to and from their 12-byte big-endian form, two bytes per register.
 */
#include "journal/Event_Record.h"

namespace {

quint16 word_at(const QByteArray &bytes, int at)
{
    const quint16 high = at < bytes.size() ? quint8(bytes.at(at)) : 0;
    const quint16 low = at + 1 < bytes.size() ? quint8(bytes.at(at + 1)) : 0;
    // Missing bytes read 0: with 11 bytes at offset 0, the low byte of the code word is 0.
    return quint16(high << 8 | low);
}

void append_word(QByteArray &out, quint16 word)
{
    out.append(char(word >> 8));
    out.append(char(word & 0xFF));
}

}

Event_Record Event_Record::decode(const QByteArray &bytes, int offset)
{
    Event_Record r;
    r.presence = word_at(bytes, offset);
    r.extra = word_at(bytes, offset + 2);
    r.time = quint32(word_at(bytes, offset + 4)) << 16 | word_at(bytes, offset + 6);
    r.kind = word_at(bytes, offset + 8);
    r.code = word_at(bytes, offset + 10);
    return r;
}

QVector<Event_Record> Event_Record::decode_all(const QByteArray &bytes)
{
    QVector<Event_Record> records;
    // Rounds up so a short last group still gets an entry: 30 bytes make 3 records, the third from
    // 6 bytes.
    records.reserve((bytes.size() + size - 1) / size);
    for (int at = 0; at < bytes.size(); at += size)
        records.append(decode(bytes, at));
    return records;
}

QByteArray Event_Record::encode() const
{
    QByteArray out;
    append_word(out, presence);
    append_word(out, extra);
    // The time is split high word first, matching decode().
    append_word(out, quint16(time >> 16));
    append_word(out, quint16(time & 0xFFFF));
    append_word(out, kind);
    append_word(out, code);
    return out;
}
