/*
 * Turns the event log page's rows into one-worksheet workbook text in two steps: event_rows makes
 * one row fragment per shown row that has a time, reporting progress through an atomic counter,
 * and document builds the head, wraps it and the rows in the builder's frame and joins everything
 * into one preallocated string. has_rows applies the same test as event_rows, so it tells
 * beforehand whether any row would be exported.
 */
#include "reports/Event_Log_Workbook.h"

#include "journal/Event_Ring.h"
#include "reports/Workbook_Builder.h"

#include <algorithm>

namespace {

// One builder serves every call of this file.
const Workbook_Builder builder(false);

Workbook_Cell styled(const char *style, int merge_across = 0)
{
    Workbook_Cell cell;
    cell.merge_across = merge_across;
    cell.style = QLatin1String(style);
    return cell;
}

}

bool Event_Log_Workbook::has_rows(const Input &input)
{
    // True at the first shown row with a time, the same test event_rows applies.
    for (int row = 0; row < input.rows.size(); ++row) {
        if (!input.rows.hidden(row) && !input.rows.text(row, Event_Log_Rows::Time).isEmpty())
            return true;
    }
    return false;
}

QStringList Event_Log_Workbook::event_rows(const Input &input, std::atomic<int> *done)
{
    const Workbook_Cell number = styled("KRD7_tbl_val_0");
    const Workbook_Cell date = styled("KRD7_tbl_val_date");
    const Workbook_Cell event = styled("KRD7_tbl_val_event");
    QStringList rows;
    rows.reserve(input.rows.size());
    for (int row = 0; row < input.rows.size(); ++row) {
        // a hidden row, or one without a time, holds no event to export
        const QString time = input.rows.hidden(row) ? QString()
                                                    : input.rows.text(row, Event_Log_Rows::Time);
        if (!time.isEmpty()) {
            rows << builder.begin_row()
                        + builder.number_cell(input.rows.text(row, Event_Log_Rows::Number), number)
                        + builder.string_cell(input.rows.text(row, Event_Log_Rows::Kind), number)
                        + builder.string_cell(time, date)
                        + builder.string_cell(input.rows.text(row, Event_Log_Rows::Event), event)
                        + builder.end_row();
        }
        // Progress every 256 rows: after row 255 it stores 256, after row 511 it stores 512;
        // relaxed stores order nothing else, so the count does not make the rows readable before
        // the return.
        if (done && (row & 255) == 255)
            done->store(row + 1, std::memory_order_relaxed);
    }
    // The last store gives the full size even when it is no multiple of 256: 1000 rows store 768,
    // then 1000.
    if (done)
        done->store(input.rows.size(), std::memory_order_relaxed);
    return rows;
}

// A journal of 12000 rows gives 12004; a shorter one still gets the page's 10000 plus 4.
int Event_Log_Workbook::expanded_row_count(const Input &input)
{
    // the page's rows, shown or not (its 10000, more for a longer journal), and the four head rows
    return std::max(int(Event_Ring::shown_positions), input.rows.size()) + 4;
}

QString Event_Log_Workbook::document(const Input &input, const QStringList &rows)
{
    // The head: four columns 40, 90, 140 and 600 wide, title and serial merged across all four, an
    // empty row, then the column heads, which are the four head rows expanded_row_count adds.
    QString sheet = builder.begin_worksheet(QStringLiteral("Журнал событий"))
                    + builder.begin_table(4, expanded_row_count(input)) + builder.column(40)
                    + builder.column(90) + builder.column(140) + builder.column(600)
                    + builder.begin_row(true)
                    + builder.string_cell(QStringLiteral("КРД-7 ") + input.description,
                                          styled("KRD7_head", 3))
                    + builder.end_row() + builder.begin_row(true)
                    + builder.string_cell(QStringLiteral("Серийный номер: ")
                                              + QString::number(input.serial_number),
                                          styled("KRD7_sn", 3))
                    + builder.end_row() + builder.empty_row() + builder.begin_row(true);
    const Workbook_Cell head = styled("KRD7_tbl_head");
    for (const char *text : {"№", "Тип", "Дата", "Описание"})
        sheet += builder.string_cell(QString::fromUtf8(text), head);
    sheet += builder.end_row();
    const QString tail = builder.end_table() + builder.end_worksheet();
    // the frame around the sheet, then one text of the final size: a full journal is megabytes
    QString frame = builder.document(
        {QStringLiteral("Default"), QStringLiteral("KRD7_sn"), QStringLiteral("KRD7_head"),
         QStringLiteral("KRD7_tbl_head"), QStringLiteral("KRD7_tbl_val_event"),
         QStringLiteral("KRD7_tbl_val_date"), QStringLiteral("KRD7_tbl_val_0"),
         QStringLiteral("KRD7_bold")},
        QString());
    const QString end = QStringLiteral("</Workbook>\n");
    // Relies on builder.document ending with exactly "</Workbook>\n"; chopping it lets the sheet
    // go in before the closing tag.
    frame.chop(end.size());
    // The total length is summed first so one reserve holds everything and no append reallocates.
    int size = frame.size() + sheet.size() + tail.size() + end.size();
    for (const QString &row : rows)
        size += row.size();
    QString out;
    out.reserve(size);
    out += frame;
    out += sheet;
    for (const QString &row : rows)
        out += row;
    out += tail;
    out += end;
    return out;
}
