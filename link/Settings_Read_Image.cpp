/*
 * Converts between the bytes read from the controller and Settings_File_Image using one table of
 * (image offset, width) pairs. The table is built once from the field table's read-only values and
 * register-image fields, then sorted. decode walks the table, taking each value's bytes from the
 * read and storing them byte-reversed. encode walks the same table and appends each value
 * reversed, so both directions use one order.
 */
#include "link/Settings_Read_Image.h"

#include "link/Settings_Field_Table.h"
#include "link/Settings_File_Image.h"

#include <algorithm>

namespace {

QVector<QPair<int, int>> collect_values()
{
    QVector<QPair<int, int>> list;
    // A value with several elements is split by word_sizes into consecutive pieces, each listed at
    // its own offset.
    auto add = [&list](int at, Settings_Field_Type type, int count) {
        for (int width : Settings_Field_Types::word_sizes(type, count)) {
            list.append(qMakePair(at, width));
            at += width;
        }
    };
    for (const Settings_Read_Only_Value &v : Settings_Field_Table::read_only_values())
        add(v.image_offset, v.type, v.count);
    for (const Settings_Field &f : Settings_Field_Table::fields()) {
        if (f.in_register_images())
            add(f.image_offset(), f.type, f.count);
    }
    std::sort(list.begin(), list.end());
    return list;
}

QByteArray reversed(const QByteArray &bytes)
{
    QByteArray out(bytes);
    std::reverse(out.begin(), out.end());
    return out;
}

} // namespace

const QVector<QPair<int, int>> &Settings_Read_Image::values()
{
    // A function-local static, so the table is built on the first call and shared by every later
    // one.
    static const QVector<QPair<int, int>> list = collect_values();
    return list;
}

bool Settings_Read_Image::decode(const QByteArray &read, Settings_File_Image &image)
{
    bool past_end = false;
    for (const auto &v : values()) {
        // The read begins at image offset 4, so image offset 10 is byte 6 of the read.
        const int at = v.first - 4;
        // This flag is sticky: a 4-byte value at read byte 8 of a 10-byte read sets it, and that
        // value and every later one then get an empty byte array.
        past_end = past_end || at + v.second > read.size();
        // the image is little-endian, the read big-endian
        image.set_bytes_at(v.first, v.second, past_end ? QByteArray() : reversed(read.mid(at, v.second)));
    }
    return !past_end;
}

QByteArray Settings_Read_Image::encode(const Settings_File_Image &image)
{
    QByteArray read;
    // Only a capacity hint; the result holds the widths of the listed values, appended in table
    // order.
    read.reserve(image.size() - 4);
    for (const auto &v : values())
        read.append(reversed(image.bytes_at(v.first, v.second)));
    return read;
}
