/*
 * Derives, for each field type, the byte size of one element, its signedness, whether it is a byte
 * array, and the widths of the values that carry it on the wire.
 */
#include "link/Settings_Field_Type.h"

namespace Settings_Field_Types {

namespace {
// These ten widths add up to 56, the element size of Alarm_Bit_Set.
const int alarm_set_words[] = {4, 8, 4, 4, 8, 8, 8, 4, 4, 4};
}

int element_size(Settings_Field_Type type)
{
    switch (type) {
    case Settings_Field_Type::Int8:
    case Settings_Field_Type::UInt8: return 1;
    case Settings_Field_Type::Int16:
    case Settings_Field_Type::UInt16: return 2;
    case Settings_Field_Type::Int32:
    case Settings_Field_Type::UInt32: return 4;
    case Settings_Field_Type::Alarm_Bit_Set: return 56;
    }
    // Reached only for a value outside the enumerators.
    return 0;
}

bool is_signed(Settings_Field_Type type)
{
    return type == Settings_Field_Type::Int8 || type == Settings_Field_Type::Int16
        || type == Settings_Field_Type::Int32;
}

bool is_byte_array(Settings_Field_Type type)
{
    return type == Settings_Field_Type::Int8 || type == Settings_Field_Type::UInt8;
}

// For example, Alarm_Bit_Set with count 2 gives the ten widths twice (20 entries), and UInt16 with
// count 8 gives eight 2s.
QVector<int> word_sizes(Settings_Field_Type type, int count)
{
    QVector<int> sizes;
    for (int e = 0; e < count; ++e) {
        if (type == Settings_Field_Type::Alarm_Bit_Set) {
            for (int w : alarm_set_words)
                sizes.append(w);
        } else {
            sizes.append(element_size(type));
        }
    }
    return sizes;
}

} // namespace Settings_Field_Types
