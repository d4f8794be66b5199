#pragma once

#include <QString>
#include <QStringList>

class Settings_File_Image;

// The text of a SpreadsheetML 2003 workbook: the fixed frame (declaration, "Workbook" with its
// namespaces, document properties, the style table) and the worksheet, table, column, row and
// cell elements. The battery-test workbook writes the spreadsheet elements with the "ss:"
// prefix, the event-log workbook without. Every text is escaped for XML; characters XML cannot
// hold are dropped, so the workbook always parses.
// Where a cell lies and how it looks.
struct Workbook_Cell
{
    int index = 0;          // 1-based column; 0: next
    int merge_across = 0;
    int merge_down = 0;
    QString style;          // empty: "Default"
};

class Workbook_Builder
{
public:
    using Cell = Workbook_Cell;

    explicit Workbook_Builder(bool prefixed) : prefixed(prefixed) {}

    // the whole document around the worksheets, with these styles in this order
    QString document(const QStringList &style_ids, const QString &worksheets) const;
    QString style_table(const QStringList &style_ids) const;

    QString begin_worksheet(const QString &name) const;
    QString end_worksheet() const;
    // expanded_columns 0: the attribute is left out
    QString begin_table(int expanded_columns, int expanded_rows) const;
    QString end_table() const;
    QString column(double width) const;
    QString begin_row(bool auto_fit_height = false) const;
    QString end_row() const;
    QString empty_row() const;
    QString string_cell(const QString &text, const Cell &cell = Cell()) const;
    // number: the text of the number as QString::number writes it
    QString number_cell(const QString &number, const Cell &cell = Cell()) const;

    // character data: &, <, > and quotes as references, characters XML cannot hold dropped
    static QString escaped(const QString &text);
    // the plant description of the settings image: bytes 22 to 31 up to the first zero byte,
    // Windows-1251
    static QString controller_description(const Settings_File_Image &image);

private:
    QString tag(const char *name) const;
    QString cell(const QString &type, const QString &text, const Cell &cell) const;

    bool prefixed;
};
