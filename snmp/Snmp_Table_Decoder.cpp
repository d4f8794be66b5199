/*
 * Turns parsed lines of the rectifier-module and BMS table walks into live register blocks, and
 * reads the controller clock from psTime. Each line's column is looked up by its name without
 * instance in a static table, and its row index picks the register offset, so lines may come in
 * any order. Values are written into the caller's Snmp_Live_State, so a row missing from this
 * answer keeps its earlier registers. The returned blocks are whole snapshots of that state. Lines
 * with an exception or a row index outside the table are skipped.
 */
#include "snmp/Snmp_Table_Decoder.h"

#include "parameters/Input_Register_Map.h"
#include "parameters/Poll_Block_Table.h"
#include "snmp/Snmp_Output.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// Both ends count: in(16, 1, 16) is true.
bool in(int value, int first, int last)
{
    return value >= first && value <= last;
}

// a current in tenths of the register's unit, the tenths dropped (987 gives 98)
quint16 tenths(const Snmp_Line &line)
{
    qint64 n = 0;
    // An unparsable, negative or too large value gives 0; 655359 is the largest n whose n / 10
    // (65535) still fits 16 bits.
    if (!line.number(&n) || n < 0 || n > 655359)
        return 0;
    // Integer division drops the last digit, so 987 gives 98.
    return quint16(n / 10);
}

// The psDzuTable columns this decoder knows; the switch in rectifiers gives each its register
// slot.
enum class Rectifier_Column {
    Voltage,
    Current,
    Status,
    Id,
    Input_Voltage,
    Input_Current,
    Temperature
};

// A function-local static is built once, on the first call, and its initialisation is thread-safe
// in C++11.
const QHash<QString, Rectifier_Column> &rectifier_columns()
{
    static const QHash<QString, Rectifier_Column> columns = {
        {"psDzuVoltage", Rectifier_Column::Voltage},
        {"psDzuCurrent", Rectifier_Column::Current},
        {"psDzuStatus", Rectifier_Column::Status},
        {"psDzuID", Rectifier_Column::Id},
        {"psDzuInpVoltage", Rectifier_Column::Input_Voltage},
        {"psDzuInpCurrent", Rectifier_Column::Input_Current},
        {"psDzuTemperature", Rectifier_Column::Temperature},
    };
    return columns;
}

// the thirteen unit columns in register order
const QHash<QString, int> &bms_columns()
{
    // Each value is the register offset inside one unit's stretch of bms_unit_registers (13 + 3 *
    // 16 = 61) registers.
    static const QHash<QString, int> columns = {
        {"psBMSVoltage", 0},       {"psBMSCurrent", 1},        {"psBMSStatus", 2},
        {"psBMSSubStatus", 3},     {"psBMSIntTemperature", 4}, {"psBMSExtTemperature", 5},
        {"psBMSCap", 6},           {"psBMSRemainCap", 7},      {"psBMSCycles", 8},
        {"psBMSCells", 9},         {"psBMSCellVoltMin", 10},   {"psBMSCellVoltMax", 11},
        {"psBMSCellVoltDiff", 12},
    };
    return columns;
}

// the cell of "psBMSCell7Voltage"; 0 for another name
int bms_cell(const QString &base)
{
    // The anchors make the whole name match, with one or two digits: "psBMSCell123Voltage" gives
    // 0. The caller treats 0 as out of range.
    static const QRegularExpression pattern(QStringLiteral("\\ApsBMSCell([0-9]{1,2})Voltage\\z"));
    const QRegularExpressionMatch m = pattern.match(base);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace

QVector<Snmp_Block> Snmp_Table_Decoder::rectifiers(const QVector<Snmp_Line> &lines,
                                                   Snmp_Live_State &state)
{
    bool any = false;
    const QHash<QString, Rectifier_Column> &columns = rectifier_columns();
    for (const Snmp_Line &line : lines) {
        const int n = line.index(0);
        // An exception line, or a row outside 1..rectifier_count, writes nothing.
        if (line.missing() || !in(n, 1, rectifier_count))
            continue;
        const auto column = columns.constFind(line.base);
        if (column == columns.constEnd())
            continue;
        // Set only by a known column in a valid row, so an answer of foreign lines returns no
        // block.
        any = true;
        // block 2304: voltage, current, status per module; block 5888: identifier (32 bits),
        // input voltage, input current, temperature
        const int main = 3 * (n - 1);
        const int detail = 5 * (n - 1);
        switch (*column) {
        case Rectifier_Column::Voltage:
            state.rectifiers.set16(main, line.word16());
            break;
        case Rectifier_Column::Current:
            state.rectifiers.set16(main + 1, tenths(line));
            break;
        case Rectifier_Column::Status:
            state.rectifiers.set16(main + 2, line.whole16());
            break;
        case Rectifier_Column::Id:
            // The 32-bit identifier takes detail and detail + 1, so the input voltage starts at
            // detail + 2.
            state.rectifier_details.set32(detail, line.word32());
            break;
        case Rectifier_Column::Input_Voltage:
            state.rectifier_details.set16(detail + 2, line.word16());
            break;
        case Rectifier_Column::Input_Current:
            state.rectifier_details.set16(detail + 3, tenths(line));
            break;
        case Rectifier_Column::Temperature:
            state.rectifier_details.set16(detail + 4, line.word16());
            break;
        }
    }
    // With no usable line, the state is unchanged and no block is returned.
    if (!any)
        return {};
    // Both blocks carry the whole kept state, including modules absent from this answer.
    return {{Live_Block::Rectifiers, state.rectifiers.bytes()},
            {Live_Block::Rectifier_Details, state.rectifier_details.bytes()}};
}

QVector<Snmp_Block> Snmp_Table_Decoder::bms(const QVector<Snmp_Line> &lines, Snmp_Live_State &state)
{
    bool any = false;
    // Counts each accepted psBMSVoltage line, which gives register 0 of the block.
    int units = 0;
    const QHash<QString, int> &columns = bms_columns();
    for (const Snmp_Line &line : lines) {
        const int u = line.index(0);
        if (line.missing() || !in(u, 1, bms_unit_count))
            continue;
        // The unit's first register: unit 3 starts at 2 * 61 = 122.
        const int first = bms_unit_registers * (u - 1);
        const auto column = columns.constFind(line.base);
        if (column != columns.constEnd()) {
            // the two states are read whole, the measurements by their first word
            state.bms_units.set16(first + *column,
                                  *column == 2 || *column == 3 ? line.whole16() : line.word16());
            if (*column == 0)
                ++units;
            any = true;
            continue;
        }
        // cell voltages count only as integers: the agent marks an unmeasured cell otherwise
        const int cell = bms_cell(line.base);
        if (in(cell, 1, bms_cell_count) && line.type == "INTEGER") {
            // Cells follow the 13 unit columns, 3 registers each. Unit 1, cell 7 lands at 13 + 18
            // = 31, and its next two registers are cleared.
            const int at = first + 13 + 3 * (cell - 1);
            state.bms_units.set16(at, line.word16());
            state.bms_units.set16(at + 1, 0);
            state.bms_units.set16(at + 2, 0);
            any = true;
        }
    }
    if (!any)
        return {};
    // A one-register count comes first, so block 4864 is the count followed by the kept unit
    // registers.
    Snmp_Register_Image count(1);
    count.set16(0, quint16(units));
    return {{Live_Block::Bms, count.bytes() + state.bms_units.bytes()}};
}

bool Snmp_Table_Decoder::clock(const QVector<Snmp_Line> &lines, Snmp_Clock *clock)
{
    // The first psTime line decides. If it is missing or unparsable, the function returns false
    // without looking further.
    for (const Snmp_Line &line : lines) {
        if (line.base != QLatin1String("psTime"))
            continue;
        if (line.missing())
            return false;
        QDateTime moment;
        if (!Snmp_Output::controller_moment(line.octets(), &moment))
            return false;
        clock->text = moment.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
        clock->moment = moment;
        return true;
    }
    // The answer held no psTime line at all.
    return false;
}
