#pragma once

#include "link/Settings_Field.h"

#include <QByteArray>

class QString;

// A fixed-size settings image held as bytes, multi-byte values little-endian (the byte order of
// the record in memory and in a settings file). Fields are reached through the field table or by
// their Device_Settings offset; each image places them at its own offsets (position_of).
class Settings_Bytes
{
public:
    virtual ~Settings_Bytes() = default;

    int size() const { return data.size(); }
    const QByteArray &bytes() const { return data; }
    const char *constData() const { return data.constData(); }
    void fill_zero();

    // raw access at a byte offset of this image
    quint8 uint8_at(int offset) const;
    qint8 int8_at(int offset) const;
    quint16 uint16_at(int offset) const;
    qint16 int16_at(int offset) const;
    quint32 uint32_at(int offset) const;
    qint32 int32_at(int offset) const;
    quint64 uint64_at(int offset) const;
    // a number of the given type at offset, read with its signedness; 0 for a non-number type
    qint64 number_at(int offset, Settings_Field_Type type) const;
    void set_uint8_at(int offset, quint8 value);
    void set_uint16_at(int offset, quint16 value);
    void set_uint32_at(int offset, quint32 value);
    void set_uint64_at(int offset, quint64 value);
    QByteArray bytes_at(int offset, int length) const;
    // copies value into length bytes at offset, the rest of them zero
    void set_bytes_at(int offset, int length, const QByteArray &value);

    // field access: element e of a number field, read with its signedness
    qint64 value(const Settings_Field &field, int element = 0) const;
    void set_value(const Settings_Field &field, qint64 value, int element = 0);
    qint64 value(const char *name, int element = 0) const;
    void set_value(const char *name, qint64 value, int element = 0);
    // a value kept as value x scale: stored as the nearest whole number, halves away from zero
    double scaled_value(const Settings_Field &field, int element = 0) const;
    void set_scaled_value(const Settings_Field &field, double value, int element = 0);
    // every byte of a field (texts, addresses, passwords, alarm sets)
    QByteArray field_bytes(const Settings_Field &field) const;
    void set_field_bytes(const Settings_Field &field, const QByteArray &value);
    QByteArray field_bytes(const char *name) const;
    void set_field_bytes(const char *name, const QByteArray &value);
    // the 56-byte alarm mask block of column 0..7
    QByteArray alarm_mask(int column) const;
    void set_alarm_mask(int column, const QByteArray &value);

    // where the byte at a Device_Settings offset lies in this image
    virtual int position_of(int settings_offset) const = 0;
    // where the field starts in this image
    int field_position(const Settings_Field &field) const { return position_of(field.offset); }

protected:
    explicit Settings_Bytes(int size) : data(size, '\0') {}
    QByteArray data;

private:
    // checks that length bytes at offset lie inside the image
    void check(int offset, int length) const;
};
