#pragma once

#include <QVector>

// Element type of a settings field. Alarm_Bit_Set is the 56-byte set of ten words
// (4, 8, 4, 4, 8, 8, 8, 4, 4, 4 bytes) used by the alarm masks.
enum class Settings_Field_Type { Int8, UInt8, Int16, UInt16, Int32, UInt32, Alarm_Bit_Set };

namespace Settings_Field_Types {

int element_size(Settings_Field_Type type);
bool is_signed(Settings_Field_Type type);
bool is_byte_array(Settings_Field_Type type);
// widths, in bytes and in order, of the big-endian values that carry count elements on the wire
QVector<int> word_sizes(Settings_Field_Type type, int count);

} // namespace Settings_Field_Types
