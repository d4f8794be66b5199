/*
 * Reads and writes numbers and byte runs in the settings image, which is held little-endian in
 * data. Every access is range-checked, and a bad offset, element or column ends the program
 * through qFatal instead of returning a value. Field-based accessors find a field's position
 * through field_position and the field table, then step by the element size to reach one element
 * of an array field.
 */
#include "link/Settings_Bytes.h"

#include "link/Settings_Field_Table.h"

#include <QtEndian>
#include <QtGlobal>
#include <cmath>
#include <cstring>

void Settings_Bytes::check(int offset, int length) const
{
    // Also rejects negative lengths; offset + length equal to the size is the last legal access.
    if (offset < 0 || length < 0 || offset + length > data.size())
        qFatal("settings image access out of range: %d + %d of %d", offset, length, data.size());
}

void Settings_Bytes::fill_zero()
{
    data.fill('\0');
}

quint8 Settings_Bytes::uint8_at(int offset) const
{
    check(offset, 1);
    return quint8(data.at(offset));
}

qint8 Settings_Bytes::int8_at(int offset) const
{
    return qint8(uint8_at(offset));
}

quint16 Settings_Bytes::uint16_at(int offset) const
{
    check(offset, 2);
    // Little-endian whatever the host order: bytes 0x34 0x12 read as 0x1234.
    return qFromLittleEndian<quint16>(data.constData() + offset);
}

qint16 Settings_Bytes::int16_at(int offset) const
{
    return qint16(uint16_at(offset));
}

quint32 Settings_Bytes::uint32_at(int offset) const
{
    check(offset, 4);
    return qFromLittleEndian<quint32>(data.constData() + offset);
}

qint32 Settings_Bytes::int32_at(int offset) const
{
    return qint32(uint32_at(offset));
}

quint64 Settings_Bytes::uint64_at(int offset) const
{
    check(offset, 8);
    return qFromLittleEndian<quint64>(data.constData() + offset);
}

void Settings_Bytes::set_uint8_at(int offset, quint8 value)
{
    check(offset, 1);
    data[offset] = char(value);
}

void Settings_Bytes::set_uint16_at(int offset, quint16 value)
{
    check(offset, 2);
    qToLittleEndian<quint16>(value, data.data() + offset);
}

void Settings_Bytes::set_uint32_at(int offset, quint32 value)
{
    check(offset, 4);
    qToLittleEndian<quint32>(value, data.data() + offset);
}

void Settings_Bytes::set_uint64_at(int offset, quint64 value)
{
    check(offset, 8);
    qToLittleEndian<quint64>(value, data.data() + offset);
}

QByteArray Settings_Bytes::bytes_at(int offset, int length) const
{
    check(offset, length);
    return data.mid(offset, length);
}

void Settings_Bytes::set_bytes_at(int offset, int length, const QByteArray &value)
{
    check(offset, length);
    // A shorter value is zero-padded and a longer one cut: length 4 with "ab" writes 'a', 'b', 0,
    // 0.
    const int n = qMin(length, value.size());
    char *p = data.data() + offset;
    std::memcpy(p, value.constData(), size_t(n));
    std::memset(p + n, 0, size_t(length - n));
}

qint64 Settings_Bytes::value(const Settings_Field &field, int element) const
{
    if (element < 0 || element >= field.count)
        qFatal("settings field %s has no element %d", field.name, element);
    // An alarm bit set is a byte run, to be read with field_bytes or alarm_mask.
    if (field.type == Settings_Field_Type::Alarm_Bit_Set)
        qFatal("settings field %s is not a number", field.name);
    // Example: element 2 of a UInt16 field starts four bytes past the field's position.
    return number_at(field_position(field) + element * field.element_size(), field.type);
}

qint64 Settings_Bytes::number_at(int offset, Settings_Field_Type type) const
{
    switch (type) {
    case Settings_Field_Type::Int8: return int8_at(offset);
    case Settings_Field_Type::UInt8: return uint8_at(offset);
    case Settings_Field_Type::Int16: return int16_at(offset);
    case Settings_Field_Type::UInt16: return uint16_at(offset);
    case Settings_Field_Type::Int32: return int32_at(offset);
    case Settings_Field_Type::UInt32: return uint32_at(offset);
    case Settings_Field_Type::Alarm_Bit_Set: break;
    }
    // Alarm_Bit_Set yields 0 here.
    return 0;
}

void Settings_Bytes::set_value(const Settings_Field &field, qint64 value, int element)
{
    if (element < 0 || element >= field.count)
        qFatal("settings field %s has no element %d", field.name, element);
    const int at = field_position(field) + element * field.element_size();
    // The write is chosen by element size, not type: the value is cut to its low bytes, so signed
    // and unsigned fields write alike, e.g. -1 into a 16-bit element stores 0xFFFF.
    switch (field.element_size()) {
    case 1: set_uint8_at(at, quint8(value)); return;
    case 2: set_uint16_at(at, quint16(value)); return;
    case 4: set_uint32_at(at, quint32(value)); return;
    default: break;
    }
    // Any other element size cannot hold a number.
    qFatal("settings field %s is not a number", field.name);
}

qint64 Settings_Bytes::value(const char *name, int element) const
{
    return value(Settings_Field_Table::field(name), element);
}

void Settings_Bytes::set_value(const char *name, qint64 value, int element)
{
    set_value(Settings_Field_Table::field(name), value, element);
}

double Settings_Bytes::scaled_value(const Settings_Field &field, int element) const
{
    // Example: a raw 123 with scale 10 reads as 12.3.
    return double(value(field, element)) / field.scale;
}

void Settings_Bytes::set_scaled_value(const Settings_Field &field, double value, int element)
{
    // Rounded to the nearest integer with halves away from zero, e.g. -2.5 with scale 1 stores -3.
    set_value(field, qint64(std::llround(value * field.scale)), element);
}

QByteArray Settings_Bytes::field_bytes(const Settings_Field &field) const
{
    return bytes_at(field_position(field), field.size());
}

void Settings_Bytes::set_field_bytes(const Settings_Field &field, const QByteArray &value)
{
    set_bytes_at(field_position(field), field.size(), value);
}

QByteArray Settings_Bytes::field_bytes(const char *name) const
{
    return field_bytes(Settings_Field_Table::field(name));
}

void Settings_Bytes::set_field_bytes(const char *name, const QByteArray &value)
{
    set_field_bytes(Settings_Field_Table::field(name), value);
}

namespace {
void check_mask_column(int column)
{
    // Columns run from 0 to alarm_mask_columns - 1.
    if (column < 0 || column >= Settings_Layout::alarm_mask_columns)
        qFatal("no alarm mask column %d", column);
}
} // namespace

QByteArray Settings_Bytes::alarm_mask(int column) const
{
    check_mask_column(column);
    // The mask's layout offset is mapped through position_of before the read, as field offsets go
    // through field_position.
    return bytes_at(position_of(Settings_Layout::alarm_mask_offset(column)), Settings_Layout::alarm_set_size);
}

void Settings_Bytes::set_alarm_mask(int column, const QByteArray &value)
{
    check_mask_column(column);
    set_bytes_at(position_of(Settings_Layout::alarm_mask_offset(column)), Settings_Layout::alarm_set_size, value);
}
