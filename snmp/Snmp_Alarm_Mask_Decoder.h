#pragma once

#include "snmp/Snmp_Line.h"

#include <QVector>

class Settings_File_Image;

// The eight alarm-mask columns of the settings as the agent gives them: one object per column
// and event, named by the column ("a1", "a2", "r1" to "r6") and the event ("a1LoadFuses7.0").
// Each object delivered sets or clears its bit in that column's block of the image (the
// controller error object its whole word); a bit whose object is missing keeps what the image
// held. Objects are found by their whole name, in any order.
class Snmp_Alarm_Mask_Decoder
{
public:
    // false when no mask object at all came: the masks are absent and the blocks untouched
    static bool decode(const QVector<Snmp_Line> &lines, Settings_File_Image &image);
};
