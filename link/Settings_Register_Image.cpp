/*
 * Holds the settings write as 16-bit words built from a serialized Device_Settings and reads
 * single fields back out of it. build serializes the record and packs each byte pair, high byte
 * first, into a word. wire_bytes turns the words back into bytes, and value and field_bytes slice
 * those bytes at the field's offset minus 4.
 */
#include "link/Settings_Register_Image.h"

#include "link/Device_Settings.h"
#include "link/serialize_settings.h"

#include <QtEndian>

void Settings_Register_Image::build(const Device_Settings &settings)
{
    // Clearing first means a second build replaces the image rather than appending to it.
    registers.clear();
    QByteArray bytes;
    serialize_settings(bytes, settings);
    registers.reserve(bytes.size() / 2);
    // An odd trailing byte is dropped: 5 serialized bytes give two words, from bytes 0-1 and 2-3.
    for (int i = 0; i + 1 < bytes.size(); i += 2)
        registers.append(qFromBigEndian<quint16>(bytes.constData() + i));
}

Settings_Register_Image Settings_Register_Image::from_settings(const Device_Settings &settings)
{
    Settings_Register_Image image;
    image.build(settings);
    return image;
}

QByteArray Settings_Register_Image::wire_bytes() const
{
    QByteArray bytes(registers.size() * 2, '\0');
    for (int w = 0; w < registers.size(); ++w)
        qToBigEndian<quint16>(registers.at(w), bytes.data() + 2 * w);
    return bytes;
}

qint64 Settings_Register_Image::value(const Settings_Field &field, int element) const
{
    const int size = field.element_size();
    // Only elements inside the field's count, of fields in the write image, at most 4 bytes wide,
    // can be read; anything else stops the program.
    if (!field.in_register_images() || element < 0 || element >= field.count || size > 4)
        qFatal("settings field %s has no number %d in the write image", field.name, element);
    // Element 2 of a 2-byte field at offset 10 starts at byte 10 - 4 + 2 * 2 = 10 of the wire
    // bytes.
    const int at = field.offset - 4 + element * size;
    // All wire bytes are rebuilt from the words on every call.
    const QByteArray bytes = wire_bytes().mid(at, size);
    // A short slice means the image holds fewer words than the field needs, for example an empty
    // image before build.
    if (bytes.size() < size)
        qFatal("the write image is not built");
    const uchar *p = reinterpret_cast<const uchar *>(bytes.constData());
    // Wider values are read big-endian; the signed types sign-extend into the qint64, and an alarm
    // bit set gives 0.
    switch (field.type) {
    case Settings_Field_Type::Int8: return qint8(p[0]);
    case Settings_Field_Type::UInt8: return p[0];
    case Settings_Field_Type::Int16: return qFromBigEndian<qint16>(p);
    case Settings_Field_Type::UInt16: return qFromBigEndian<quint16>(p);
    case Settings_Field_Type::Int32: return qFromBigEndian<qint32>(p);
    case Settings_Field_Type::UInt32: return qFromBigEndian<quint32>(p);
    case Settings_Field_Type::Alarm_Bit_Set: break;
    }
    return 0;
}

QByteArray Settings_Register_Image::field_bytes(const Settings_Field &field) const
{
    if (!field.in_register_images())
        return QByteArray();
    // mid returns fewer bytes, or none, when the image is shorter than the field.
    return wire_bytes().mid(field.offset - 4, field.size());
}
