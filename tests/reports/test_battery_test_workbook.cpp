// The battery-test workbook: its general sheet, its group sheets in both forms, the document as
// XML and as a spreadsheet program reads it, and the export from the standard tests window,
// alone and in the real main window with the tests read from the simulated controller.

#include "usb/Usb_Session.h"

#include "app/MainWindow.h"
#include "journal/Battery_Tests_Page.h"
#include "journal/Control_Points_Read.h"
#include "journal/Test_Summary.h"
#include "journal/Test_Summary_Read.h"
#include "journal/Tests_Window.h"
#include "parameters/Parameters_Page.h"
#include "reports/Export_File_Name.h"
#include "settings/Time_Widget.h"
#include "reports/Battery_Test_Workbook.h"
#include "reports/XML_Save_Obj.h"
#include "support/Box_Script.h"
#include "support/Wait_Until.h"

#include <QDateTimeEdit>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// One parsed Cell element; column is its absolute 1-based position as parse computes it, and type
// and text stay empty unless a Data element follows inside the cell.
struct Xml_Cell
{
    int column = 0;  // 1-based
    // Number of extra columns or rows the cell spans; 0 when the attribute is absent, because
    // toInt of an empty value gives 0.
    int merge_across = 0;
    int merge_down = 0;
    QString style;
    QString type;
    QString text;
};

struct Xml_Row
{
    // True only when ss:AutoFitHeight is exactly "1"; any other value or no attribute gives false.
    bool auto_fit = false;
    QList<Xml_Cell> cells;
};

struct Xml_Sheet
{
    QString name;
    QString expanded_columns;  // empty: absent
    QString expanded_rows;
    // One entry per Column element in document order, holding its ss:Width, or an empty string
    // when that Column has no width.
    QStringList column_widths;
    QList<Xml_Row> rows;
};

struct Xml_Book
{
    // Empty when the reader reached the end without error; otherwise the reader's message with the
    // line it stopped on.
    QString error;
    QStringList styles;
    QStringList unprefixed;  // spreadsheet elements written without "ss:"
    QList<Xml_Sheet> sheets;

    // Sheet names in document order, so a test can check the whole list and its order in one
    // comparison.
    QStringList names() const
    {
        QStringList out;
        for (const Xml_Sheet &s : sheets)
            out << s.name;
        return out;
    }
};

// Makes one pass over the start elements and attaches each Table, Column, Row, Cell and Data to
// the most recent sheet, row or cell. The input must therefore nest them in that order: a Row
// inside a Worksheet, a Cell inside a Row, a Data inside a Cell. Dispatch uses the local name, so
// an element is recorded whether or not it carries the ss: prefix, and the prefix check is kept
// separately in unprefixed.
Xml_Book parse(const QString &xml)
{
    // Elements allowed without the ss: prefix: the workbook root and the document-property and
    // font elements around the sheets.
    static const QStringList frame{"Workbook", "DocumentProperties", "Author", "LastAuthor", "Font"};
    Xml_Book book;
    QXmlStreamReader r(xml);
    int column = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        // q keeps the prefix for the unprefixed check; name drops it for the dispatch below.
        const QString q = r.qualifiedName().toString();
        const QString name = r.name().toString();
        const QXmlStreamAttributes a = r.attributes();
        if (!q.startsWith("ss:") && !frame.contains(q))
            book.unprefixed << q;
        if (name == "Style") {
            book.styles << a.value("ss:ID").toString();
        } else if (name == "Worksheet") {
            book.sheets.append(Xml_Sheet());
            book.sheets.last().name = a.value("ss:Name").toString();
        } else if (name == "Table") {
            book.sheets.last().expanded_columns = a.value("ss:ExpandedColumnCount").toString();
            book.sheets.last().expanded_rows = a.value("ss:ExpandedRowCount").toString();
        } else if (name == "Column") {
            book.sheets.last().column_widths << a.value("ss:Width").toString();
        } else if (name == "Row") {
            Xml_Row row;
            row.auto_fit = a.value("ss:AutoFitHeight") == QLatin1String("1");
            book.sheets.last().rows.append(row);
            // The running column restarts for each row, so the first unindexed cell of a row is
            // column 1.
            column = 0;
        } else if (name == "Cell") {
            Xml_Cell c;
            // An explicit ss:Index jumps to that column; otherwise the cell takes the next column.
            // Adding merge_across afterwards skips the columns a merged cell covers: a cell at
            // Index 8 with MergeAcross 1 leaves column at 9, so the next unindexed cell lands on
            // 10.
            column = a.hasAttribute("ss:Index") ? a.value("ss:Index").toInt() : column + 1;
            c.column = column;
            c.merge_across = a.value("ss:MergeAcross").toInt();
            c.merge_down = a.value("ss:MergeDown").toInt();
            c.style = a.value("ss:StyleID").toString();
            column += c.merge_across;
            book.sheets.last().rows.last().cells.append(c);
        } else if (name == "Data") {
            Xml_Cell &c = book.sheets.last().rows.last().cells.last();
            c.type = a.value("ss:Type").toString();
            // readElementText returns the decoded text, so a value written as escaped markup
            // compares equal to the plain string, as with "ЭПУ <A&B>".
            c.text = r.readElementText();
        }
    }
    if (r.hasError())
        book.error = r.errorString() + " at line " + QString::number(r.lineNumber());
    return book;
}

// label -> value of rows 3 to 11 of the general sheet
QMap<QString, QString> general_values(const Xml_Sheet &sheet)
{
    QMap<QString, QString> out;
    // Rows 0 and 1 are the title and serial rows and are skipped. The first cell's text is the key
    // and the second cell's text the value; cells.value gives an empty cell when one is missing,
    // and a repeated label keeps its last value.
    for (int i = 2; i < sheet.rows.size(); ++i)
        out[sheet.rows.at(i).cells.value(0).text] = sheet.rows.at(i).cells.value(1).text;
    return out;
}

// Base test summary in raw units; the expected strings show them scaled: capacity 123456 as
// "123.456 Ач", end_voltage 5412 as "54.12 В", end_temperature 235 as "23.5 °C", mean_current 1234
// as "12.340 А".
Test_Info_Record summary_record()
{
    Test_Info_Record t;
    t.end_time = 1700000000;  // 14.11.2023 22:13:20 UTC
    t.duration = 3725;
    t.result_code = 12;
    t.group_mask = 2;
    t.capacity = 123456;
    t.end_voltage = 5412;
    t.end_temperature = 235;
    t.mean_current = 1234;
    t.rated_capacity = 200;
    return t;
}

// Control point ending seconds after the summary's end time, with duration equal to seconds;
// capacity 12345 and mean_current 1500 appear as 12.345 and 15.000 in the point rows.
Test_Info_Record point_record(int seconds, quint16 voltage, qint16 temperature)
{
    Test_Info_Record p;
    p.end_time = 1700000000 + seconds;
    p.duration = seconds;
    p.end_voltage = voltage;
    p.capacity = 12345;
    p.end_temperature = temperature;
    p.mean_current = 1500;
    return p;
}

// every monoblock of the block at the same voltage and temperature
Control_Point_Block block_of(quint16 voltage, qint16 temperature)
{
    Control_Point_Block b;
    b.block_voltage.fill(voltage);
    b.block_temperature.fill(temperature);
    return b;
}

// Baseline input for every document test. time_zone 12 moves times by 12 × 900 = 10800 s. The
// serial 4000000000 lies above the signed 32-bit range, so the serial line shows it printed as
// unsigned. The description holds markup characters, so escaping is checked on every run.
Battery_Test_Workbook::Input input()
{
    Battery_Test_Workbook::Input in;
    in.test = summary_record();
    in.time_zone = 12;
    in.serial_number = 4000000000u;
    in.battery_group_count = 2;
    in.rated_capacity = 200;
    in.description = "ЭПУ <A&B>";
    return in;
}

// points with these first words, each followed by eight blocks
Control_Points points_with(const QList<int> &first_words)
{
    Control_Points cp;
    for (int i = 0; i < first_words.size(); ++i) {
        // Point i ends at 600·(i+1) s with voltage 5000 − 10·i, so points are told apart.
        // record_state carries the given first word; a 1 ends the shown points, as
        // group_sheets_data expects. Group g's block has voltage 2000 + 10·g.
        Test_Info_Record p = point_record(600 * (i + 1), 5000 - 10 * i, 250);
        p.record_state = qint16(first_words.at(i));
        cp.points << p;
        for (int g = 0; g < Control_Points::groups_per_point; ++g)
            cp.blocks << block_of(quint16(2000 + 10 * g), 200);
    }
    return cp;
}

// Joins type, style and text so one comparison checks all three. Returns "(none)" when no cell
// starts at that column, which includes columns covered by a merge.
QString cell_at(const Xml_Row &row, int column)
{
    for (const Xml_Cell &c : row.cells)
        if (c.column == column)
            return c.type + ":" + c.style + ":" + c.text;
    return "(none)";
}

// Expected cell wherever a value is missing or marked as not measured: the text "-" as a String in
// the KRD7_tbl_val_0 style.
const QString dash = "String:KRD7_tbl_val_0:-";

} // namespace

// Lets Test_Info_Record be a QTest data column in general_sheet_values_data.
Q_DECLARE_METATYPE(Test_Info_Record)

class Test_Battery_Test_Workbook : public QObject
{
    Q_OBJECT

private slots:
    // Checks the shape of the general sheet: the style IDs in order, no spreadsheet element
    // without ss:, and 11 auto-fit rows in two columns of width 200. Rows 0 and 1 are single cells
    // merged across both columns. The other nine rows hold a bold label and an unstyled String
    // value.
    void general_sheet_frame()
    {
        const Xml_Book book = parse(Battery_Test_Workbook::document(input()));
        QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
        QCOMPARE(book.styles, (QStringList{"Default", "KRD7_sn", "KRD7_head", "KRD7_tbl_head",
                                           "KRD7_tbl_val_3", "KRD7_tbl_val_2", "KRD7_tbl_val_1",
                                           "KRD7_tbl_val_0", "KRD7_bold"}));
        QCOMPARE(book.unprefixed, QStringList());
        const Xml_Sheet &s = book.sheets.at(0);
        QCOMPARE(s.name, QString("Общая информация"));
        QCOMPARE(s.expanded_columns, QString("2"));
        QCOMPARE(s.expanded_rows, QString("11"));
        QCOMPARE(s.column_widths, (QStringList{"200", "200"}));
        QCOMPARE(s.rows.size(), 11);
        QCOMPARE(s.rows.at(0).cells.size(), 1);
        QCOMPARE(cell_at(s.rows.at(0), 1), QString("String:KRD7_head:КРД-7 ЭПУ <A&B>"));
        QCOMPARE(s.rows.at(0).cells.at(0).merge_across, 1);
        QCOMPARE(cell_at(s.rows.at(1), 1), QString("String:KRD7_sn:Серийный номер: 4000000000"));
        QCOMPARE(s.rows.at(1).cells.at(0).merge_across, 1);
        for (int i = 0; i < s.rows.size(); ++i) {
            QVERIFY(s.rows.at(i).auto_fit);
            if (i < 2)
                continue;
            QCOMPARE(s.rows.at(i).cells.size(), 2);
            QCOMPARE(s.rows.at(i).cells.at(0).style, QString("KRD7_bold"));
            QCOMPARE(s.rows.at(i).cells.at(1).style, QString());
            QCOMPARE(s.rows.at(i).cells.at(1).type, QString("String"));
        }
        // QMap keys are unique, so a count of 9 also shows that no two labels are the same.
        const QStringList labels = general_values(s).keys();
        QCOMPARE(labels.size(), 9);
    }

    void general_sheet_values_data()
    {
        QTest::addColumn<Test_Info_Record>("test");
        QTest::addColumn<bool>("snmp");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("value");
        const Test_Info_Record t = summary_record();
        // Copies the base record and applies one change, so each row differs from the base in a
        // single field.
        auto with = [&](auto change) {
            Test_Info_Record c = t;
            change(c);
            return c;
        };
        // 1700000000 + 12 x 900 - 3725 = 15.11.2023 00:11:15 UTC
        QTest::newRow("values/start, zone 12") << t << false << "Время начала батарейного теста:"
                                        << "15.11.2023 00:11:15";
        // 100 + 12 × 900 − 11000 = −100, which wraps to 2^32 − 100 = 4294967196 s, shown as
        // 07.02.2106 06:26:36.
        QTest::newRow("values/start before the epoch wraps unsigned")
            << with([](Test_Info_Record &c) { c.end_time = 100; c.duration = 11000; }) << false
            << "Время начала батарейного теста:" << "07.02.2106 06:26:36";
        QTest::newRow("values/duration 3725") << t << false << "Длительность батарейного теста:" << "01:02:05";
        // 90061 s = 25 h 1 min 1 s; hours are not reduced modulo 24.
        QTest::newRow("values/duration over a day")
            << with([](Test_Info_Record &c) { c.duration = 90061; }) << false
            << "Длительность батарейного теста:" << "25:01:01";
        QTest::newRow("values/result 12") << t << false << "Код завершения:" << "Низкая ост. емкость";
        QTest::newRow("values/result 0") << with([](Test_Info_Record &c) { c.result_code = 0; }) << false
                                  << "Код завершения:" << "Успешное завершение";
        // Codes 8, 9 and 13 are expected to give an empty value, while 0 and 12 have texts.
        QTest::newRow("values/result 8") << with([](Test_Info_Record &c) { c.result_code = 8; }) << false
                                  << "Код завершения:" << "";
        QTest::newRow("values/result 9") << with([](Test_Info_Record &c) { c.result_code = 9; }) << false
                                  << "Код завершения:" << "";
        QTest::newRow("values/result 13") << with([](Test_Info_Record &c) { c.result_code = 13; }) << false
                                   << "Код завершения:" << "";
        QTest::newRow("values/capacity") << t << false << "Суммарная ёмкость групп:" << "123.456 Ач";
        // 1234567890 / 1000 = 1234567.89, expected at six significant digits as "1.23457e+06".
        QTest::newRow("values/capacity, six digits")
            << with([](Test_Info_Record &c) { c.capacity = 1234567890; }) << false
            << "Суммарная ёмкость групп:" << "1.23457e+06 Ач";
        QTest::newRow("values/end voltage") << t << false << "Напряжение на выходе ЭПУ:" << "54.12 В";
        QTest::newRow("values/temperature") << t << false << "Температура:" << "23.5 °C";
        QTest::newRow("values/temperature below zero")
            << with([](Test_Info_Record &c) { c.end_temperature = -50; }) << false
            << "Температура:" << "-5.0 °C";
        // 32767 marks a temperature that was not measured; the value becomes a dash with the unit
        // kept.
        QTest::newRow("values/temperature not measured")
            << with([](Test_Info_Record &c) { c.end_temperature = 32767; }) << false
            << "Температура:" << "- °C";
        QTest::newRow("values/mean current") << t << false << "Средний ток:" << "12.340 А";
        QTest::newRow("values/rated capacity") << t << false << "Установленная емкость:" << "200 Ач";
        QTest::newRow("values/read over USB") << t << false << "Считано по протоколу:" << "Modbus";
        QTest::newRow("values/read over SNMP") << t << true << "Считано по протоколу:" << "SNMP";
    }
    // Builds a document from the base input with this row's record and protocol flag, then finds
    // the label's value on the general sheet.
    void general_sheet_values()
    {
        QFETCH(Test_Info_Record, test);
        QFETCH(bool, snmp);
        QFETCH(QString, label);
        QFETCH(QString, value);
        Battery_Test_Workbook::Input in = input();
        in.test = test;
        in.snmp_mode = snmp;
        const Xml_Book book = parse(Battery_Test_Workbook::document(in));
        QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
        const QMap<QString, QString> values = general_values(book.sheets.at(0));
        QVERIFY2(values.contains(label), qPrintable(label));
        QCOMPARE(values.value(label), value);
    }

    // forms gives the expected form of each group sheet. The rows expect the first group_word
    // groups, capped at group_count, to be full and the others disconnected: 4 groups with word 2
    // give "FFDD", and word 65535 with 3 groups gives "FFF". point_rows counts the points shown
    // before the first point whose first word is 1: {0,0,1,0} gives 2 and {1,0} gives 0.
    void group_sheets_data()
    {
        QTest::addColumn<int>("group_count");
        QTest::addColumn<int>("group_word");
        QTest::addColumn<QList<int>>("first_words");
        QTest::addColumn<bool>("snmp");
        QTest::addColumn<QString>("forms");  // F full, D disconnected, one per group
        QTest::addColumn<int>("point_rows");
        QTest::newRow("groups/no groups: general sheet only") << 0 << 2 << QList<int>{0, 0} << false << ""
                                                       << 2;
        QTest::newRow("groups/four groups, group word 2, points 0 0 1 0")
            << 4 << 2 << QList<int>{0, 0, 1, 0} << false << "FFDD" << 2;
        QTest::newRow("groups/SNMP form") << 2 << 2 << QList<int>{0, 0, 0} << true << "FF" << 3;
        QTest::newRow("groups/group word 0") << 2 << 0 << QList<int>{0} << false << "DD" << 1;
        QTest::newRow("groups/first point ends the points") << 1 << 1 << QList<int>{1, 0} << false << "F"
                                                     << 0;
        QList<int> all_points;
        for (int i = 0; i < 22; ++i)
            all_points << 0;
        QTest::newRow("groups/22 points, group word above the count")
            << 3 << 65535 << all_points << false << "FFF" << 22;
    }
    void group_sheets()
    {
        QFETCH(int, group_count);
        QFETCH(int, group_word);
        QFETCH(QList<int>, first_words);
        QFETCH(bool, snmp);
        QFETCH(QString, forms);
        QFETCH(int, point_rows);
        Battery_Test_Workbook::Input in = input();
        in.battery_group_count = quint16(group_count);
        in.test.group_mask = quint16(group_word);
        in.points = points_with(first_words);
        in.snmp_mode = snmp;
        const Xml_Book book = parse(Battery_Test_Workbook::document(in));
        QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
        QCOMPARE(book.sheets.size(), 1 + forms.size());

        // Expected layout of each form: the Modbus form has 67 columns in a point row and two
        // heading rows (names, then units), the SNMP form has 7 columns and one heading row.
        const int merge = snmp ? 6 : 64;
        const int head_rows = snmp ? 1 : 2;
        const int cells = snmp ? 7 : 67;
        for (int g = 0; g < forms.size(); ++g) {
            const Xml_Sheet &s = book.sheets.at(1 + g);
            QCOMPARE(s.name, "Группа АБ " + QString::number(g + 1));
            // Every group sheet, even a disconnected one with a single row, is expected to declare
            // point_rows + 4 rows and no column count or widths.
            QCOMPARE(s.expanded_rows, QString::number(point_rows + 4));
            QCOMPARE(s.expanded_columns, QString());
            QCOMPARE(s.column_widths, QStringList());
            for (const Xml_Row &row : s.rows)
                QVERIFY(row.auto_fit);
            // A disconnected group gets one title row merged across eight columns and nothing
            // else.
            if (forms.at(g) == 'D') {
                QCOMPARE(s.rows.size(), 1);
                QCOMPARE(s.rows.at(0).cells.size(), 1);
                QCOMPARE(cell_at(s.rows.at(0), 1),
                         QString("String:KRD7_head:КРД-7 'Группа АБ отключена'"));
                QCOMPARE(s.rows.at(0).cells.at(0).merge_across, 7);
                continue;
            }
            QCOMPARE(s.rows.size(), 2 + head_rows + point_rows);
            QCOMPARE(cell_at(s.rows.at(0), 1), QString("String:KRD7_head:КРД-7 ЭПУ <A&B>"));
            QCOMPARE(s.rows.at(0).cells.at(0).merge_across, merge);
            QCOMPARE(cell_at(s.rows.at(1), 1), QString("String:KRD7_sn:Серийный номер: 4000000000"));
            QCOMPARE(s.rows.at(1).cells.at(0).merge_across, merge);

            const Xml_Row &heads = s.rows.at(2);
            const QStringList names{"Точки", "Дата и время", "От начала теста, с", "Напряжение, В",
                                    "Ёмкость, А·ч", "Температура завершения, C", "Средний ток, А"};
            QCOMPARE(heads.cells.size(), snmp ? 7 : 37);
            // In the Modbus form each of the first seven headings merges down one row to cover the
            // units row below it.
            for (int c = 0; c < 7; ++c) {
                QCOMPARE(cell_at(heads, c + 1), "String:KRD7_tbl_head:" + names.at(c));
                QCOMPARE(heads.cells.at(c).merge_down, snmp ? 0 : 1);
            }
            if (!snmp) {
                // "Блок k" starts at column 8 + 2·(k−1) and spans two columns: block 1 covers 8–9
                // and block 30 covers 66–67.
                for (int k = 1; k <= 30; ++k) {
                    const Xml_Cell &c = heads.cells.at(6 + k);
                    QCOMPARE(c.text, "Блок " + QString::number(k));
                    QCOMPARE(c.column, 8 + 2 * (k - 1));
                    QCOMPARE(c.merge_across, 1);
                }
                // Voltage and temperature units alternate per monoblock across columns 8 to 67.
                const Xml_Row &units = s.rows.at(3);
                QCOMPARE(units.cells.size(), 60);
                QCOMPARE(units.cells.first().column, 8);
                QCOMPARE(units.cells.last().column, 67);
                for (int k = 0; k < 60; ++k)
                    QCOMPARE(units.cells.at(k).text, QString(k % 2 ? "°C" : "В"));
            }
            // Each point row starts with the point's 1-based number.
            for (int i = 0; i < point_rows; ++i) {
                const Xml_Row &row = s.rows.at(2 + head_rows + i);
                QCOMPARE(row.cells.size(), cells);
                QCOMPARE(cell_at(row, 1), "Number:KRD7_tbl_val_0:" + QString::number(i + 1));
            }
        }
    }

    // Builds two points with hand-set blocks and checks the cell formats on the sheet of group 2.
    // Row 4 is the first point row, after the title, the serial and two heading rows. The style
    // suffix follows the decimals shown: val_3 three, val_2 two, val_1 one, val_0 integers and
    // text.
    void point_and_monoblock_cells()
    {
        Battery_Test_Workbook::Input in = input();
        in.test.group_mask = 2;
        Control_Points &cp = in.points;
        cp.points << point_record(600, 5000, 250) << point_record(1200, 4890, 32767);
        // Sixteen blocks = two points × eight groups, at index point × 8 + (group − 1); every
        // block not replaced below reads 1.00 V.
        cp.blocks.fill(block_of(1000, 100), 16);
        Control_Point_Block b = block_of(2150, 250);
        // Monoblock 1 gets a temperature below zero; monoblock 2 gets the unmeasured markers 65535
        // and 32767, expected as two dashes in columns 10 and 11.
        b.block_temperature[0] = -50;
        b.block_voltage[1] = 65535;
        b.block_temperature[1] = 32767;
        cp.blocks[1] = b;                      // point 1, group 2
        cp.blocks[9] = block_of(2050, 255);    // point 2, group 2

        const Xml_Book book = parse(Battery_Test_Workbook::document(in));
        QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
        const Xml_Row &p1 = book.sheets.at(2).rows.at(4);
        const Xml_Row &p2 = book.sheets.at(2).rows.at(5);
        // 1700000600 + 12 x 900 = 15.11.2023 01:23:20 UTC
        QCOMPARE(cell_at(p1, 2), QString("String:KRD7_tbl_val_0:15.11.2023 01:23:20"));
        // Point values scale as in the summary: voltage 5000 → 50.00, capacity 12345 → 12.345,
        // temperature 250 → 25.0, current 1500 → 15.000.
        QCOMPARE(cell_at(p1, 3), QString("Number:KRD7_tbl_val_0:600"));
        QCOMPARE(cell_at(p1, 4), QString("Number:KRD7_tbl_val_2:50.00"));
        QCOMPARE(cell_at(p1, 5), QString("Number:KRD7_tbl_val_3:12.345"));
        QCOMPARE(cell_at(p1, 6), QString("Number:KRD7_tbl_val_1:25.0"));
        QCOMPARE(cell_at(p1, 7), QString("Number:KRD7_tbl_val_3:15.000"));
        QCOMPARE(cell_at(p2, 6), dash);

        // Monoblock k's voltage is at column 8 + 2·(k−1) and its temperature one column after:
        // 2150 → 2.15, −50 → −5.0.
        QCOMPARE(cell_at(p1, 8), QString("Number:KRD7_tbl_val_2:2.15"));
        QCOMPARE(cell_at(p1, 9), QString("Number:KRD7_tbl_val_1:-5.0"));
        QCOMPARE(cell_at(p1, 10), dash);
        QCOMPARE(cell_at(p1, 11), dash);
        QCOMPARE(cell_at(p1, 12), QString("Number:KRD7_tbl_val_2:2.15"));
        QCOMPARE(cell_at(p1, 13), QString("Number:KRD7_tbl_val_1:25.0"));
        // each row takes the block of its own point and group
        QCOMPARE(cell_at(p2, 8), QString("Number:KRD7_tbl_val_2:2.05"));
        // Column 67 is monoblock 30's temperature, 255 → 25.5, so the full row of monoblocks is
        // written.
        QCOMPARE(cell_at(p2, 67), QString("Number:KRD7_tbl_val_1:25.5"));
        // Group 1's sheet takes block index 0, which kept the 1.00 V fill.
        QCOMPARE(cell_at(book.sheets.at(1).rows.at(4), 8), QString("Number:KRD7_tbl_val_2:1.00"));
    }

    void missing_blocks_give_dash_cells()
    {
        // the read stopped after the second point's first two blocks
        Battery_Test_Workbook::Input in = input();
        // Three groups with word 3, so all three sheets are full; resizing to 8 + 2 blocks keeps
        // all of point 1's blocks and only groups 1 and 2 of point 2.
        in.battery_group_count = 3;
        in.test.group_mask = 3;
        in.points = points_with({0, 0, 0});
        in.points.blocks.resize(8 + 2);
        const Xml_Book book = parse(Battery_Test_Workbook::document(in));
        QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
        for (int g = 0; g < 3; ++g) {
            const Xml_Sheet &s = book.sheets.at(1 + g);
            QCOMPARE(s.rows.size(), 4 + 3);
            for (int i = 0; i < 3; ++i) {
                const Xml_Row &row = s.rows.at(4 + i);
                QCOMPARE(row.cells.size(), 67);
                // A point row is still written for every point and every group, with a dash in
                // each monoblock column whose block is missing.
                const bool read = i == 0 || (i == 1 && g < 2);
                for (int column = 8; column <= 67; ++column) {
                    if (read)
                        QVERIFY(cell_at(row, column) != dash);
                    else
                        QCOMPARE(cell_at(row, column), dash);
                }
            }
        }
    }

    void document_is_well_formed()
    {
        Battery_Test_Workbook::Input in = input();
        // Holds all five XML special characters; the parsed title must give them back unchanged.
        in.description = "a&b<c>\"d'";
        in.points = points_with({0, 0});
        const QString xml = Battery_Test_Workbook::document(in);
        const Xml_Book book = parse(xml);
        QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
        QCOMPARE(book.sheets.at(1).rows.at(0).cells.at(0).text, QString("КРД-7 a&b<c>\"d'"));
        // The document starts with the XML declaration and the mso-application instruction that
        // marks it as a spreadsheet document.
        QVERIFY(xml.startsWith("<?xml version=\"1.0\"?>\n<?mso-application progid=\"Excel.Sheet\"?>"));

        // xmllint is optional; with --noout it prints nothing for a well-formed file and exits
        // with 0.
        const QString xmllint = QStandardPaths::findExecutable("xmllint");
        if (xmllint.isEmpty())
            QSKIP("xmllint is not installed");
        QTemporaryDir dir;
        const QString path = dir.filePath("book.xml");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(xml.toUtf8());
        f.close();
        QProcess lint;
        lint.start(xmllint, {"--noout", path});
        QVERIFY(lint.waitForFinished(30000));
        QVERIFY2(lint.exitCode() == 0, lint.readAllStandardError().constData());
    }

    // Converts the file with a headless soffice and compares the CSV with what the general sheet
    // should show. The user installation is placed in the temporary directory so the run has its
    // own profile. The filter options give a comma separator, double-quote text delimiter and
    // UTF-8; CSV export writes the first sheet, which is the general sheet.
    void spreadsheet_program_reads_the_general_sheet()
    {
        const QString soffice = QStandardPaths::findExecutable("soffice");
        if (soffice.isEmpty())
            QSKIP("soffice is not installed");
        QTemporaryDir dir;
        Battery_Test_Workbook::Input in = input();
        in.test.end_temperature = 32767;
        in.points = points_with({0, 0});
        const QString path = dir.filePath("book.xml");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(Battery_Test_Workbook::document(in).toUtf8());
        f.close();

        QProcess office;
        office.setProcessChannelMode(QProcess::MergedChannels);
        office.start(soffice, {"-env:UserInstallation=" + QUrl::fromLocalFile(dir.filePath("profile")).toString(),
                               "--headless", "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76",
                               "--outdir", dir.filePath("out"), path});
        QVERIFY(office.waitForFinished(120000));
        QFile csv(dir.filePath("out/book.csv"));
        QVERIFY2(csv.open(QIODevice::ReadOnly), office.readAll().constData());
        const QStringList lines = QString::fromUtf8(csv.readAll()).split('\n', Qt::SkipEmptyParts);
        // The two title lines end with a comma because the merged row still counts as two columns
        // with the second one empty.
        QCOMPARE(lines.size(), 11);
        const QStringList expected{
            "КРД-7 ЭПУ <A&B>,",
            "Серийный номер: 4000000000,",
            "Время начала батарейного теста:,15.11.2023 00:11:15",
            "Длительность батарейного теста:,01:02:05",
            "Код завершения:,Низкая ост. емкость",
            "Суммарная ёмкость групп:,123.456 Ач",
            "Напряжение на выходе ЭПУ:,54.12 В",
            "Температура:,- °C",
            "Средний ток:,12.340 А",
            "Установленная емкость:,200 Ач",
            "Считано по протоколу:,Modbus"};
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(lines.at(i).trimmed(), expected.at(i));
    }

    // Exports from a standalone tests window. The window's serial 77 is replaced by the exporter's
    // source, so the file and its proposed name use serial 1234, description "Ст.1" and the clock
    // text in source.
    void export_from_the_tests_window()
    {
        QTemporaryDir dir;
        Tests_Window window;
        window.time_zone = 12;
        window.serial_number = 77;
        window.battery_group_count = 2;
        Test_Summary_List list;
        list.summaries << Test_Summary{17, 1, summary_record()};
        window.show_tests(list);
        // exporters[1] serves the second place in the window and is a hidden child widget of it.
        XML_Save_Obj *exporter = window.exporters[1];
        QVERIFY(exporter->isHidden());
        QCOMPARE(exporter->parentWidget(), &window);
        exporter->source = []() {
            Export_Source s;
            s.serial_number = 1234;
            s.clock_text = "05.03.2024 14:07:09";
            s.description = "Ст.1";
            s.time_zone = 12;
            s.battery_group_count = 2;
            return s;
        };
        // First words {0, 0, 1} give two shown points, so each group sheet is expected to have 4 +
        // 2 rows.
        window.take_control_points(1, points_with({0, 0, 1}));
        window.set_test_buttons_enabled(true);
        // tests shown later as read over SNMP do not change the workbook of points read over USB
        window.snmp_mode = true;

        // Expects the dialogs in order: the save dialog, which records the proposed name and
        // redirects the save to the temporary path, then the result box; pending() 0 shows both
        // appeared.
        Box_Script boxes;
        QString proposed;
        const QString path = dir.filePath("test.xml");
        boxes.expect("Сохранить данные", true, [&](QDialog *d) {
            auto *dialog = qobject_cast<QFileDialog *>(d);
            QVERIFY(dialog);
            proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
            dialog->selectFile(path);
        });
        boxes.expect("Батарейный тест");
        QVERIFY(window.save_buttons[1]->isEnabled());
        window.save_buttons[1]->click();
        QCOMPARE(boxes.pending(), 0);
        BOX_SCRIPT_CLEAN(boxes);
        QCOMPARE(boxes.seen.last().text, QString("Файл успешно сохранен"));
        QCOMPARE(proposed, QString("КРД7-1234-БТ_05-03-2024_14-07-09.xml"));

        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const Xml_Book book = parse(QString::fromUtf8(f.readAll()));
        QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
        QCOMPARE(book.names(), (QStringList{"Общая информация", "Группа АБ 1", "Группа АБ 2"}));
        const QMap<QString, QString> values = general_values(book.sheets.at(0));
        QCOMPARE(values.value("Считано по протоколу:"), QString("Modbus"));
        QCOMPARE(values.value("Время начала батарейного теста:"), QString("15.11.2023 00:11:15"));
        QCOMPARE(book.sheets.at(0).rows.at(0).cells.at(0).text, QString("КРД-7 Ст.1"));
        QCOMPARE(book.sheets.at(0).rows.at(1).cells.at(0).text, QString("Серийный номер: 1234"));
        QCOMPARE(book.sheets.at(1).rows.size(), 4 + 2);
        QCOMPARE(book.sheets.at(1).rows.at(4).cells.size(), 67);
        QCOMPARE(exporter->sheets.size(), 2);

        // points read over SNMP: the SNMP form and its file name
        Control_Points over_snmp = points_with({0});
        // The form and the "_snmp_" part of the file name follow the source of the points, not the
        // window's snmp_mode.
        over_snmp.source = Link_Kind::Snmp;
        window.take_control_points(1, over_snmp);
        boxes.expect("Сохранить данные", true, [&](QDialog *d) {
            proposed = QFileInfo(qobject_cast<QFileDialog *>(d)->selectedFiles().value(0)).fileName();
            qobject_cast<QFileDialog *>(d)->selectFile(path);
        });
        boxes.expect("Батарейный тест");
        window.save_buttons[1]->click();
        BOX_SCRIPT_CLEAN(boxes);
        QCOMPARE(proposed, QString("КРД7-1234-БТ_snmp_05-03-2024_14-07-09.xml"));
        // Closing and reopening the file reads the second export from its start.
        QVERIFY(f.seek(0));
        f.close();
        QVERIFY(f.open(QIODevice::ReadOnly));
        const Xml_Book snmp_book = parse(QString::fromUtf8(f.readAll()));
        QCOMPARE(general_values(snmp_book.sheets.at(0)).value("Считано по протоколу:"),
                 QString("SNMP"));
        // With one heading row in the SNMP form, row 3 is the first point row and has the 7
        // columns.
        QCOMPARE(snmp_book.sheets.at(1).rows.at(3).cells.size(), 7);
    }

    // Two ways of reaching an export with no points: they were never read, or they were taken and
    // then dropped by clear_places before the summary was shown again.
    void no_blocks_no_export_data()
    {
        QTest::addColumn<bool>("points_read");  // then a new summary read empties them
        QTest::newRow("none/points never read") << false;
        QTest::newRow("none/emptied by a new summary read") << true;
    }
    // Exporting without points brings up one information box, "Данные не загружены", and no file
    // dialog.
    void no_blocks_no_export()
    {
        QFETCH(bool, points_read);
        Tests_Window window;
        window.battery_group_count = 1;
        Test_Summary_List list;
        list.summaries << Test_Summary{16, 0, summary_record()};
        window.show_tests(list);
        if (points_read) {
            window.take_control_points(0, points_with({0}));
            window.clear_places();
            window.show_tests(list);
        }
        Box_Script boxes;
        boxes.expect("Нет данных");
        window.exporters[0]->save_xml_slot();
        BOX_SCRIPT_CLEAN(boxes);
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen.at(0).kind, QString("information"));
        QCOMPARE(boxes.seen.at(0).text, QString("Данные не загружены"));
    }

    // Runs the real main window against the simulated controller. snmp_mode is left true, yet the
    // export must show Modbus because the tests are read over USB.
    void export_of_tests_read_from_the_controller()
    {
        Usb_Session s;
        QVERIFY2(s.start(), qPrintable(s.error()));
        MainWindow &w = *s.window;
        Tests_Window *t = w.battery_tests_page->tests_window;
        // left from an SNMP connection: a USB connection reads its tests over USB
        t->snmp_mode = true;
        s.press_connect();
        QVERIFY(s.wait_polling(1));
        // The read and points buttons start work that finishes later, so each step waits, up to 60
        // s, until no operation is running, the core is polling and the parameters page is enabled
        // again.
        const auto idle = [&w]() {
            return wait_until(
                [&w]() {
                    return w.usb_connection->operation() == Connection_Mode::Operation::None
                           && w.usb_core->state() == Connection_Mode_Core::State::Polling
                           && w.parameters_page->isEnabled();
                },
                60000);
        };
        Box_Script boxes;
        t->read_button->click();
        QVERIFY(idle());
        t->points_buttons[0]->click();
        QVERIFY(idle());
        QVERIFY(t->place(0).points_loaded);

        QTemporaryDir dir;
        const QString path = dir.filePath("bt.xml");
        QString proposed, expected_name;
        boxes.expect("Сохранить данные", true, [&](QDialog *d) {
            auto *dialog = qobject_cast<QFileDialog *>(d);
            QVERIFY(dialog);
            proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
            // Built while the dialog is open, so it uses the controller clock text shown at the
            // moment the name is proposed.
            expected_name = Export_File_Name::make(70412, "-БТ_",
                                                   w.time_widget->controller_clock->text());
            dialog->selectFile(path);
        });
        boxes.expect("Батарейный тест");
        t->save_buttons[0]->click();
        BOX_SCRIPT_CLEAN(boxes);
        QCOMPARE(boxes.pending(), 0);
        QCOMPARE(proposed, expected_name + ".xml");

        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const Xml_Book book = parse(QString::fromUtf8(f.readAll()));
        QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
        QCOMPARE(book.names(), (QStringList{"Общая информация", "Группа АБ 1", "Группа АБ 2"}));
        const Xml_Sheet &general = book.sheets.at(0);
        QCOMPARE(general.rows.at(0).cells.at(0).text, QString("КРД-7 ЭПУ-48 АТС"));
        QCOMPARE(general.rows.at(1).cells.at(0).text, QString("Серийный номер: 70412"));
        const QMap<QString, QString> values = general_values(general);
        QCOMPARE(values.value("Время начала батарейного теста:"), QString("01.03.2025 11:00:02"));
        QCOMPARE(values.value("Длительность батарейного теста:"), QString("07:00:08"));
        QCOMPARE(values.value("Код завершения:"), QString("Низкая ост. емкость"));
        QCOMPARE(values.value("Суммарная ёмкость групп:"), QString("140.058 Ач"));
        QCOMPARE(values.value("Температура:"), QString("21.9 °C"));
        QCOMPARE(values.value("Установленная емкость:"), QString("200 Ач"));
        QCOMPARE(values.value("Считано по протоколу:"), QString("Modbus"));

        const Xml_Sheet &group1 = book.sheets.at(1);
        // The group sheet is expected to hold one row for each shown point after its four heading
        // rows.
        const int n = t->place(0).points.shown_count();
        QVERIFY(n > 0);
        QCOMPARE(group1.expanded_rows, QString::number(n + 4));
        QCOMPARE(group1.rows.size(), 4 + n);
        const Xml_Row &first = group1.rows.at(4);
        QCOMPARE(first.cells.size(), 67);
        QCOMPARE(cell_at(first, 2), QString("String:KRD7_tbl_val_0:01.03.2025 11:00:02"));
        QCOMPARE(cell_at(first, 4), QString("Number:KRD7_tbl_val_2:50.71"));
        QVERIFY(cell_at(first, 8).startsWith("Number:KRD7_tbl_val_2:12."));
        QCOMPARE(cell_at(first, 16), dash);  // monoblock 5 is not fitted
    }
};

// QTEST_MAIN creates the application and runs the private slots in order; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(Test_Battery_Test_Workbook)
#include "test_battery_test_workbook.moc"
