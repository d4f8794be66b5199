/*
 * Applies SNMP readings of alarm mask objects to a settings image. decode starts from the image's
 * current mask of each column, then sets or clears the bit of every known object named in the
 * lines. It writes all columns back only when at least one line matched.
 */
#include "snmp/Snmp_Alarm_Mask_Decoder.h"

#include "link/Event_Mask_Table.h"
#include "link/Settings_File_Image.h"

#include <QHash>

#include <array>

namespace {

struct Mask_Object
{
    int column;
    int row;
};

const QHash<QString, Mask_Object> &mask_objects()
{
    // Built once on first use; if two cells shared a name, the later row or column would win.
    static const QHash<QString, Mask_Object> objects = [] {
        QHash<QString, Mask_Object> h;
        for (int column = 0; column < Event_Mask_Table::column_count; ++column)
            for (int row = 0; row < Event_Mask_Table::row_count; ++row)
                h.insert(Event_Mask_Table::object_name(row, column), {column, row});
        return h;
    }();
    return objects;
}

} // namespace

bool Snmp_Alarm_Mask_Decoder::decode(const QVector<Snmp_Line> &lines, Settings_File_Image &image)
{
    std::array<QByteArray, Event_Mask_Table::column_count> sets;
    for (int column = 0; column < Event_Mask_Table::column_count; ++column)
        sets[size_t(column)] = image.alarm_mask(column);
    bool any = false;
    const QHash<QString, Mask_Object> &objects = mask_objects();
    for (const Snmp_Line &line : lines) {
        // Missing readings and unknown names are skipped, so their bits keep the image's values.
        if (line.missing())
            continue;
        const auto found = objects.constFind(line.object);
        if (found == objects.constEnd())
            continue;
        any = true;
        QByteArray &set = sets[size_t(found->column)];
        // Any nonzero 16-bit value turns the bit on.
        const bool on = line.word16() != 0;
        const Event_Mask_Row &row = Event_Mask_Table::rows().at(found->row);
        // Such a row rewrites its whole word: with word_size 2 and on, the bytes become 01 00;
        // with off, 00 00.
        if (row.word_offset == 0) {
            // the controller error object stands for its whole word
            for (int b = 0; b < row.word_size; ++b)
                set[b] = char(b == 0 && on ? 1 : 0);
        } else {
            Event_Mask_Table::set_row_bit(set, found->row, on);
        }
    }
    // When nothing matched, the image is left untouched and false tells the caller.
    if (!any)
        return false;
    for (int column = 0; column < Event_Mask_Table::column_count; ++column)
        image.set_alarm_mask(column, sets[size_t(column)]);
    return true;
}
