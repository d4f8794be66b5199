/*
 * Converts a battery-test record between the controller's big-endian register bytes and its
 * fields, and sorts raw records into empty, zero-point and summary ones for the summary search.
 * decode() and encode() walk the fields in the same order, so a record read and written again
 * gives the same bytes.
 */
#include "journal/Test_Info_Record.h"

#include <QDataStream>

namespace {

// a stream that runs out yields 0 for every value it cannot read whole
template <class T> T next(QDataStream &in)
{
    T value = 0;
    in >> value;
    return value;
}

}

Test_Info_Record Test_Info_Record::decode(const QByteArray &bytes, bool with_rated_capacity)
{
    QDataStream in(bytes);
    // Registers come high byte first; encode() sets the same order.
    in.setByteOrder(QDataStream::BigEndian);
    Test_Info_Record r;
    r.record_state = next<qint16>(in);
    r.spare = next<qint16>(in);
    r.end_time = next<qint32>(in);
    r.duration = next<qint32>(in);
    r.result_code = next<qint16>(in);
    r.group_mask = next<quint16>(in);
    r.capacity = next<quint32>(in);
    r.end_voltage = next<quint16>(in);
    r.end_temperature = next<qint16>(in);
    r.mean_current = next<quint16>(in);
    if (with_rated_capacity)
        r.rated_capacity = next<quint16>(in);
    return r;
}

Test_Info_Record::Kind Test_Info_Record::classify(const QByteArray &bytes)
{
    // Bytes past the end read as 0, so a short reply is classified without indexing out of range.
    const auto byte = [&bytes](int at) { return at < bytes.size() ? quint8(bytes.at(at)) : 0; };
    // a record of nothing but zeros holds no test (an unanswered read gives zeros)
    if (bytes.left(size).count('\0') == qMin(bytes.size(), int(size)))
        return Kind::Empty;
    // Byte 1 is the low byte of record_state and byte 13 the low byte of result_code, each
    // register being two bytes high first.
    if (byte(1) != 0)
        return Kind::Empty;
    if (byte(13) == 1)
        return Kind::Zero_Point;
    return Kind::Summary;
}

QByteArray Test_Info_Record::encode(bool with_rated_capacity) const
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::BigEndian);
    s << record_state << spare << end_time << duration << result_code << group_mask << capacity
      << end_voltage << end_temperature << mean_current;
    // Written last, as the 14th register, in the place decode() reads it from.
    if (with_rated_capacity)
        s << rated_capacity;
    return out;
}
