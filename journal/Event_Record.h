#pragma once

#include <QByteArray>
#include <QVector>

// One record of the controller's event ring (device file 2): six big-endian registers.
//   0-1 presence (0: an event), 2-3 extra, 4-7 time (seconds since 1970, UTC, high word first),
//   8-9 kind (0 end, 1 start, 2 fact), 10-11 code
// In the settings-save groups (code bits 14/15) kind, code and extra also carry an IPv4 address.
struct Event_Record
{
    static constexpr int size = 12;

    quint16 presence = 1;  // a record not received yet is absent
    quint16 extra = 0;
    quint32 time = 0;
    quint16 kind = 0;
    quint16 code = 0;

    bool present() const { return presence == 0; }

    // the record whose bytes start at offset; fields past the end of bytes read 0
    static Event_Record decode(const QByteArray &bytes, int offset = 0);
    // consecutive 12-byte groups, group k into entry k; a short last group is decoded as above
    static QVector<Event_Record> decode_all(const QByteArray &bytes);
    // the six registers as the controller sends them
    QByteArray encode() const;
};
