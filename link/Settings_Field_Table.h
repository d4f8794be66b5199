#pragma once

#include "link/Settings_Field.h"
#include "link/Settings_Read_Only_Value.h"

#include <QVector>

class QString;

// The one table of the settings fields: the images, the serializer, the decoder, the file code
// and the tabs all find a field here by name or by its Device_Settings offset.
class Settings_Field_Table
{
public:
    // every field of Device_Settings in offset order, gap-free from 0 to 1766
    static const QVector<Settings_Field> &fields();
    // the values that lie only in the file image, in image order
    static const QVector<Settings_Read_Only_Value> &read_only_values();
    // the ten secret fields in write-flag order
    static const QVector<Settings_Field> &secret_fields();

    // nullptr when there is no such field
    static const Settings_Field *find(const QString &name);
    static const Settings_Field *find(const char *name);
    // the field that starts at this Device_Settings offset
    static const Settings_Field *at_offset(int offset);
    // the field that holds the byte at this Device_Settings offset
    static const Settings_Field *containing(int offset);
    // like find(), but a missing name is a programming error
    static const Settings_Field &field(const char *name);
};
