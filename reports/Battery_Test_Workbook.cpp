/*
 * Turns one stored battery test into workbook text through Workbook_Builder calls that each return
 * a text fragment. general_sheet writes the summary as label and value rows; group_sheet writes,
 * for each battery group, title and serial rows, one or two head rows and one row per leading
 * control point, adding the monoblock cells of the point's block in the wide form. document
 * concatenates the general sheet and the group sheets inside the builder's frame. Every function
 * is static and reads only its Input, so sheets can be built separately and joined later.
 */
#include "reports/Battery_Test_Workbook.h"

#include "journal/Test_Texts.h"
#include "reports/Workbook_Builder.h"

namespace {

using Cell = Workbook_Builder::Cell;

// The seven columns every point row starts with; in the wide form the monoblock columns follow
// from column 8.
constexpr int point_columns = 7;
constexpr int wide_merge = 64;   // title and serial span 65 of the 67 columns
// In the SNMP form the title and serial cells span 7 columns, one per point column.
constexpr int snmp_merge = 6;

const QString date_time_format = QStringLiteral("dd.MM.yyyy HH:mm:ss");

QString title_text(const QString &description)
{
    return QStringLiteral("КРД-7 ") + description;
}

QString serial_text(quint32 serial_number)
{
    return QStringLiteral("Серийный номер: ") + QString::number(serial_number);
}

// merge_across and merge_down count the extra columns and rows a cell covers, as wide_merge's 64
// covering 65 columns shows; callers leave index at 0 except where a cell must jump to a column.
Cell styled(const char *style, int merge_across = 0, int merge_down = 0, int index = 0)
{
    Cell c;
    c.index = index;
    c.merge_across = merge_across;
    c.merge_down = merge_down;
    c.style = QLatin1String(style);
    return c;
}

QString dash_cell(const Workbook_Builder &b)
{
    return b.string_cell(QStringLiteral("-"), styled("KRD7_tbl_val_0"));
}

QString row(const Workbook_Builder &b, const QString &cells)
{
    return b.begin_row(true) + cells + b.end_row();
}

// the seven cells of point i (counted from 1)
QString point_cells(const Workbook_Builder &b, const Test_Info_Record &point, int i,
                    qint16 time_zone)
{
    // Raw record fields are scaled here: voltage in hundredths (5412 gives "54.12"), capacity in
    // thousandths with six significant digits (150000 gives "150"), current in hundredths with
    // three decimals (1234 gives "12.340").
    QString out = b.number_cell(QString::number(i), styled("KRD7_tbl_val_0"))
                  + b.string_cell(Test_Texts::date_time_text(quint32(point.end_time), time_zone,
                                                             date_time_format),
                                  styled("KRD7_tbl_val_0"))
                  + b.number_cell(QString::number(quint32(point.duration)), styled("KRD7_tbl_val_0"))
                  + b.number_cell(QString::number(double(point.end_voltage) * 0.01, 'f', 2),
                                  styled("KRD7_tbl_val_2"))
                  + b.number_cell(QString::number(double(point.capacity) * 0.001, 'g', 6),
                                  styled("KRD7_tbl_val_3"));
    // A temperature marked no_temperature shows as a dash; otherwise it is in tenths, 253 giving
    // "25.3".
    if (point.end_temperature == Test_Info_Record::no_temperature)
        out += dash_cell(b);
    else
        out += b.number_cell(QString::number(double(point.end_temperature) * 0.1, 'f', 1),
                             styled("KRD7_tbl_val_1"));
    return out + b.number_cell(QString::number(double(point.mean_current) * 0.01, 'f', 3),
                               styled("KRD7_tbl_val_3"));
}

// the 60 monoblock cells of a wide row; a block that was never read gives dash cells
QString monoblock_cells(const Workbook_Builder &b, const Control_Point_Block *block)
{
    QString out;
    for (int k = 0; k < Control_Point_Block::monoblocks; ++k) {
        // A null block, or a value marked as not read, gives a dash in that one cell, so every row
        // keeps its 60 cells and the columns line up; a voltage of 12500 gives "12.50".
        if (!block || block->block_voltage[size_t(k)] == Control_Point_Block::no_voltage)
            out += dash_cell(b);
        else
            out += b.number_cell(
                QString::number(double(block->block_voltage[size_t(k)]) * 0.001, 'f', 2),
                styled("KRD7_tbl_val_2"));
        if (!block || block->block_temperature[size_t(k)] == Control_Point_Block::no_temperature)
            out += dash_cell(b);
        else
            out += b.number_cell(
                QString::number(double(block->block_temperature[size_t(k)]) * 0.1, 'f', 1),
                styled("KRD7_tbl_val_1"));
    }
    return out;
}

QString head_cells(const Workbook_Builder &b, bool wide)
{
    static const char *const heads[point_columns] = {
        "Точки", "Дата и время", "От начала теста, с", "Напряжение, В", "Ёмкость, А·ч",
        "Температура завершения, C", "Средний ток, А"};
    QString out;
    for (const char *head : heads)
        out += b.string_cell(QString::fromUtf8(head), styled("KRD7_tbl_head", 0, wide ? 1 : 0));
    return out;
}

}

QStringList Battery_Test_Workbook::style_ids()
{
    return {QStringLiteral("Default"),        QStringLiteral("KRD7_sn"),
            QStringLiteral("KRD7_head"),      QStringLiteral("KRD7_tbl_head"),
            QStringLiteral("KRD7_tbl_val_3"), QStringLiteral("KRD7_tbl_val_2"),
            QStringLiteral("KRD7_tbl_val_1"), QStringLiteral("KRD7_tbl_val_0"),
            QStringLiteral("KRD7_bold")};
}

QString Battery_Test_Workbook::result_text(qint16 code)
{
    // the window shows a text for code 9; the workbook has none for it
    if (code == 9)
        return QString();
    return Test_Texts::result_text(code, Test_Texts::Window::Standard);
}

int Battery_Test_Workbook::leading_points(const Control_Points &points)
{
    return points.shown_count();
}

QString Battery_Test_Workbook::general_sheet(const Input &in)
{
    const Workbook_Builder b(true);
    const Test_Info_Record &t = in.test;
    const QString temperature =
        t.end_temperature == Test_Info_Record::no_temperature
            ? QStringLiteral("-")
            : QString::number(double(t.end_temperature) * 0.1, 'f', 1);
    const QList<QPair<QString, QString>> rows = {
        {QStringLiteral("Время начала батарейного теста:"),
         Test_Texts::start_time_text(t, in.time_zone)},
        {QStringLiteral("Длительность батарейного теста:"),
         Test_Texts::seconds_to_hms(quint32(t.duration))},
        {QStringLiteral("Код завершения:"), result_text(t.result_code)},
        {QStringLiteral("Суммарная ёмкость групп:"),
         QString::number(double(t.capacity) * 0.001, 'g', 6) + QStringLiteral(" Ач")},
        {QStringLiteral("Напряжение на выходе ЭПУ:"),
         QString::number(double(t.end_voltage) * 0.01, 'f', 2) + QStringLiteral(" В")},
        {QStringLiteral("Температура:"), temperature + QStringLiteral(" °C")},
        {QStringLiteral("Средний ток:"),
         QString::number(double(t.mean_current) * 0.01, 'f', 3) + QStringLiteral(" А")},
        {QStringLiteral("Установленная емкость:"),
         QString::number(in.rated_capacity) + QStringLiteral(" Ач")},
        {QStringLiteral("Считано по протоколу:"),
         in.snmp_mode ? QStringLiteral("SNMP") : QStringLiteral("Modbus")},
    };

    // begin_table's second argument 11 is the row count: title and serial rows plus the nine rows
    // above; both merge one column across to span the two 200-wide columns.
    QString out = b.begin_worksheet(QStringLiteral("Общая информация")) + b.begin_table(2, 11)
                  + b.column(200) + b.column(200)
                  + row(b, b.string_cell(title_text(in.description), styled("KRD7_head", 1)))
                  + row(b, b.string_cell(serial_text(in.serial_number), styled("KRD7_sn", 1)));
    for (const auto &r : rows)
        out += row(b, b.string_cell(r.first, styled("KRD7_bold")) + b.string_cell(r.second));
    return out + b.end_table() + b.end_worksheet();
}

QString Battery_Test_Workbook::group_sheet(const Input &in, int g)
{
    const Workbook_Builder b(true);
    const int n = leading_points(in.points);
    QString out = b.begin_worksheet(QStringLiteral("Группа АБ ") + QString::number(g + 1))
                  + b.begin_table(0, n + 4);
    // The group word is taken as a count: with 2, sheets g = 0 and 1 get the table, and any later
    // sheet (battery_group_count may be larger) only shows the group as switched off.
    if (int(in.test.group_mask) <= g) {
        out += row(b, b.string_cell(QStringLiteral("КРД-7 'Группа АБ отключена'"),
                                    styled("KRD7_head", 7)));
        return out + b.end_table() + b.end_worksheet();
    }

    // Only the Modbus form gets the monoblock columns.
    const bool wide = !in.snmp_mode;
    const int merge = wide ? wide_merge : snmp_merge;
    out += row(b, b.string_cell(title_text(in.description), styled("KRD7_head", merge)))
           + row(b, b.string_cell(serial_text(in.serial_number), styled("KRD7_sn", merge)));
    if (wide) {
        QString first = head_cells(b, true);
        // The first head row: the seven heads merged down, then one "Блок k" cell per monoblock
        // merged across the two columns of its voltage and temperature.
        for (int k = 1; k <= Control_Point_Block::monoblocks; ++k) {
            Cell c;
            c.merge_across = 1;
            first += b.string_cell(QStringLiteral("Блок ") + QString::number(k), c);
        }
        QString second;
        for (int k = 0; k < Control_Point_Block::monoblocks; ++k) {
            Cell c;
            // The second head row starts at column 8, since columns 1 to 7 are still covered by
            // the heads merged down from the row above.
            c.index = k == 0 ? point_columns + 1 : 0;
            second += b.string_cell(QStringLiteral("В"), c) + b.string_cell(QStringLiteral("°C"));
        }
        out += row(b, first) + row(b, second);
    } else {
        out += row(b, head_cells(b, false));
    }
    for (int i = 0; i < n; ++i) {
        // Points are numbered from 1 in the sheet; in the wide form block(i, g) may be null and
        // then gives dash cells.
        QString cells = point_cells(b, in.points.points.at(i), i + 1, in.time_zone);
        if (wide)
            cells += monoblock_cells(b, in.points.block(i, g));
        out += row(b, cells);
    }
    return out + b.end_table() + b.end_worksheet();
}

QStringList Battery_Test_Workbook::group_sheets(const Input &in)
{
    QStringList sheets;
    // One sheet per configured group, g counted from 0 while the sheet name shows g + 1.
    for (int g = 0; g < int(in.battery_group_count); ++g)
        sheets << group_sheet(in, g);
    return sheets;
}

QString Battery_Test_Workbook::document(const QString &general, const QStringList &groups)
{
    // The general sheet comes first, then the group sheets joined with no separator, all inside
    // the builder's document frame with the workbook's style list.
    return Workbook_Builder(true).document(style_ids(), general + groups.join(QString()));
}

QString Battery_Test_Workbook::document(const Input &in)
{
    return document(general_sheet(in), group_sheets(in));
}
