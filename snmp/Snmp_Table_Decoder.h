#pragma once

#include "snmp/Snmp_Block.h"
#include "snmp/Snmp_Line.h"
#include "snmp/Snmp_Live_State.h"

#include <QDateTime>
#include <QString>
#include <QVector>

// The controller clock as psTime gives it.
struct Snmp_Clock
{
    QString text;     // "DD.MM.YYYY hh:mm:ss", as the general tab shows it
    QDateTime moment; // the same in UTC
};

// The three table walks beside the poll, as codecs: the rectifier-module table (psDzuTable)
// into the two rectifier blocks, the BMS table (psBMSTable) into the BMS block, and the clock
// (psTime). Columns are found by their whole name ("psDzuVoltage.5"); a module or unit missing
// from an answer keeps its registers from the last answer (state). Pure: runs on any thread.
class Snmp_Table_Decoder
{
public:
    static constexpr int rectifier_count = 180;
    static constexpr int bms_unit_count = 16;
    static constexpr int bms_cell_count = 16;
    static constexpr int bms_unit_registers = 13 + 3 * bms_cell_count;

    // blocks 2304 and 5888; none when no module came
    static QVector<Snmp_Block> rectifiers(const QVector<Snmp_Line> &lines, Snmp_Live_State &state);
    // block 4864, register 0 the number of units in this answer; none when no unit came
    static QVector<Snmp_Block> bms(const QVector<Snmp_Line> &lines, Snmp_Live_State &state);
    // false when the answer holds no good clock: the clock shown stays as it was
    static bool clock(const QVector<Snmp_Line> &lines, Snmp_Clock *clock);
};
