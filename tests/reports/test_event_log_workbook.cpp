// The event-log workbook: the sheet of the scenario's journal cell by cell, what LibreOffice
// Calc reads of it, and the export from the event log page (dialog, progress, boxes, a full
// journal written while the window keeps running).

#include "app/MainWindow.h"
#include "journal/Event_Log_Model.h"
#include "journal/Event_Record.h"
#include "journal/Event_Ring.h"
#include "journal/Eventlog_Block.h"
#include "app/Read_Settings_Block.h"
#include "link/Settings_File_Image.h"
#include "parameters/Live_Values_Model.h"
#include "reports/Event_Log_Workbook.h"
#include "reports/Workbook_File.h"
#include "reports/XML_Save_Eventlog.h"
#include "settings/Time_Widget.h"
#include "sim/Input_Registers.h"
#include "sim/Scenario_Loader.h"
#include "support/Box_Script.h"

#include <QDataStream>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>
#include <QTableView>
#include <QtTest>

namespace {

struct Cell
{
    QString type;
    QString style;
    QString text;
    int merge_across = 0;
};

struct Sheet
{
    QString name;
    QString expanded_columns;
    QString expanded_rows;
    QStringList column_widths;
    QList<QList<Cell>> rows;
    QString error;
};

// the one worksheet of a workbook without element prefixes
Sheet read_sheet(const QString &xml)
{
    Sheet sheet;
    QXmlStreamReader r(xml);
    // One Cell is reused for the whole document and reset at each Cell start tag, so attributes
    // and text from an earlier cell never carry into the next one.
    Cell cell;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement()) {
            // A cell is added to the most recent row only at its end tag. By then its Data child
            // has filled in the type and text, so a cell with no Data is kept with an empty type
            // and text.
            if (r.isEndElement() && r.name() == QLatin1String("Cell"))
                sheet.rows.last() << cell;
            continue;
        }
        const QXmlStreamAttributes a = r.attributes();
        // Element names are compared without a prefix, but attributes are looked up by their
        // qualified "ss:" names, so the workbook has to write that prefix literally for any value
        // to be found.
        if (r.name() == QLatin1String("Worksheet"))
            sheet.name = a.value("ss:Name").toString();
        else if (r.name() == QLatin1String("Table")) {
            // The expanded counts are kept as the raw attribute strings, so a missing attribute
            // compares as an empty string rather than as zero.
            sheet.expanded_columns = a.value("ss:ExpandedColumnCount").toString();
            sheet.expanded_rows = a.value("ss:ExpandedRowCount").toString();
        } else if (r.name() == QLatin1String("Column"))
            sheet.column_widths << a.value("ss:Width").toString();
        else if (r.name() == QLatin1String("Row"))
            sheet.rows << QList<Cell>();
        else if (r.name() == QLatin1String("Cell")) {
            cell = Cell();
            cell.style = a.value("ss:StyleID").toString();
            // toInt of an absent MergeAcross gives 0. The tests append this number to the style
            // ID, so a title cell spanning four columns reads as the style followed by "3".
            cell.merge_across = a.value("ss:MergeAcross").toInt();
        } else if (r.name() == QLatin1String("Data")) {
            cell.type = a.value("ss:Type").toString();
            // readElementText consumes everything up to the Data end tag, so the next end element
            // the loop sees is the enclosing Cell's.
            cell.text = r.readElementText();
        }
    }
    // A parse failure stops the loop at the bad spot. The rows read up to that point stay in the
    // sheet, and the message is stored so each test can report it through QVERIFY2.
    if (r.hasError())
        sheet.error = r.errorString();
    return sheet;
}

// the event ring of the standard scenario as the event log page shows it
Event_Log_Workbook::Input scenario_journal()
{
    Controller_Data data;
    QString error;
    // The scenario path comes from the KRD7_SCENARIO environment variable. A load failure aborts
    // the whole test run through qFatal, not just one test.
    if (!Scenario_Loader::load_file(qEnvironmentVariable("KRD7_SCENARIO"), &data, &error))
        qFatal("%s", qPrintable(error));
    QByteArray bytes;
    // QDataStream writes big-endian by default, so each 16-bit word becomes two bytes, high byte
    // first. decode_all parses that byte string back into records.
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Six words are read per ring slot, one slot for each of the Event_Ring::ring_size positions,
    // including slots that hold no event.
    for (int record = 0; record < Event_Ring::ring_size; ++record) {
        QVector<quint16> words;
        data.files.read(File_Store::event_file, record, 6, &words);
        for (quint16 w : words)
            out << w;
    }
    // The newest-record index is the register eight past the start address of the first
    // input-register block. shown_records uses it to put the ring into page order.
    const int newest = data.input.value(Input_Registers::blocks().first().first + 8);
    Event_Log_Workbook::Input input;
    input.rows = Event_Log_Rows::of_records(
        Event_Ring::shown_records(Event_Record::decode_all(bytes), newest), 12);
    input.serial_number = 1234;
    // The description contains "<", ">" and "&", so the workbook writer has to escape them; the
    // tests expect the characters back unchanged in the title.
    input.description = QStringLiteral("ЭПУ <2> & Ко");
    return input;
}

// Returns the page model's texts for one row, in the page's column order: number, date and time,
// kind, then event text.
QStringList texts_of(const Event_Log_Workbook::Input &input, int row)
{
    return input.rows.texts(row);
}

// rows of a CSV text as LibreOffice writes it (",", text in quotes where needed)
QList<QStringList> parse_csv(const QString &text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    // Set while inside a quoted field. Commas and newlines met in that state are kept as part of
    // the field's text.
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // A doubled quote inside a quoted field stands for one literal quote, so both
            // characters are consumed and one is stored.
            if (c == '"' && i + 1 < text.size() && text.at(i + 1) == '"') {
                field += '"';
                ++i;
            } else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"')
            quoted = true;
        else if (c == ',') {
            row << field;
            field.clear();
        } else if (c == '\n') {
            row << field;
            rows << row;
            row.clear();
            field.clear();
        } else if (c != '\r')
            field += c;
    }
    // Keeps a last row that has no trailing newline. When the text ends in a newline, both the
    // field and the row are empty here and no extra empty row is added.
    if (!field.isEmpty() || !row.isEmpty())
        rows << (row << field);
    return rows;
}

// Builds a record with only the time and code set; every other field keeps its default value.
Event_Record record_at(quint32 time, quint16 code)
{
    Event_Record r;
    r.time = time;
    r.code = code;
    return r;
}

} // namespace

class Test_Event_Log_Workbook : public QObject
{
    Q_OBJECT

private slots:
    void sheet_of_the_scenario_journal()
    {
        const Event_Log_Workbook::Input input = scenario_journal();
        // The scenario's journal fills 9999 page rows. The loop below compares every one of them
        // against the sheet.
        QCOMPARE(input.rows.size(), 9999);
        const QStringList rows = Event_Log_Workbook::event_rows(input);
        const Sheet sheet = read_sheet(Event_Log_Workbook::document(input, rows));
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
        QCOMPARE(sheet.name, QString("Журнал событий"));
        QCOMPARE(sheet.expanded_columns, QString("4"));
        // 10004 is four head rows plus the page's 10000 prepared rows. The row count is one higher
        // than the 4 + 9999 rows actually written, which are checked next.
        QCOMPARE(sheet.expanded_rows, QString("10004"));
        QCOMPARE(sheet.column_widths, (QStringList{"40", "90", "140", "600"}));
        QCOMPARE(sheet.rows.size(), 4 + 9999);
        QCOMPARE(sheet.rows[0].size(), 1);
        QCOMPARE(sheet.rows[0][0].text, QString("КРД-7 ЭПУ <2> & Ко"));
        // The title is a single cell styled "KRD7_head" with MergeAcross 3, so it spans all four
        // columns.
        QCOMPARE(sheet.rows[0][0].style + QString::number(sheet.rows[0][0].merge_across), QString("KRD7_head3"));
        QCOMPARE(sheet.rows[1][0].text, QString("Серийный номер: 1234"));
        QCOMPARE(sheet.rows[1][0].style + QString::number(sheet.rows[1][0].merge_across), QString("KRD7_sn3"));
        // The third row is an empty spacer between the serial-number row and the table head.
        QVERIFY(sheet.rows[2].isEmpty());
        QStringList heads;
        for (const Cell &c : sheet.rows[3]) {
            QCOMPARE(c.style, QString("KRD7_tbl_head"));
            heads << c.text;
        }
        QCOMPARE(heads, (QStringList{"№", "Тип", "Дата", "Описание"}));
        // every event in page order, the columns as №, kind, date and time, text
        for (int r = 0; r < 9999; ++r) {
            const QStringList page = texts_of(input, r);
            const QList<Cell> &cells = sheet.rows[4 + r];
            QCOMPARE(cells.size(), 4);
            // The sheet's column order differs from the page's. Page text 2 (the kind) goes into
            // the second column and page text 1 (date and time) into the third. Only the number
            // column is typed Number.
            QCOMPARE(cells[0].type + "/" + cells[0].style + "/" + cells[0].text,
                     "Number/KRD7_tbl_val_0/" + page[0]);
            QCOMPARE(cells[1].type + "/" + cells[1].style + "/" + cells[1].text,
                     "String/KRD7_tbl_val_0/" + page[2]);
            QCOMPARE(cells[2].type + "/" + cells[2].style + "/" + cells[2].text,
                     "String/KRD7_tbl_val_date/" + page[1]);
            QCOMPARE(cells[3].type + "/" + cells[3].style + "/" + cells[3].text,
                     "String/KRD7_tbl_val_event/" + page[3]);
        }
        // The first data row is the newest event in page order, shown with its date and time text.
        QCOMPARE(sheet.rows[4][2].text, QString("14.03.2025 09:15:00"));
        QCOMPARE(sheet.rows[4][3].text, QString("Установка часов"));
    }

    void title_rows_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<uint>("serial");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("serial_text");
        // With no controller read, the description is empty and the serial is 0. The title still
        // ends with the space after "КРД-7".
        QTest::newRow("title/no controller read") << "" << 0u << "КРД-7 " << "Серийный номер: 0";
        // The largest quint32 serial is printed in full, with no sign and no overflow.
        QTest::newRow("title/largest serial") << "ABCDEFGHIJ" << 4294967295u << "КРД-7 ABCDEFGHIJ"
                                        << "Серийный номер: 4294967295";
        // Characters 0x01 and 0x1F cannot appear in XML 1.0, so they are dropped from the title
        // and the rest of the text is kept.
        QTest::newRow("title/characters XML cannot hold") << QString("a\x01" "b\x1F") << 7u << "КРД-7 ab"
                                                    << "Серийный номер: 7";
    }
    void title_rows()
    {
        QFETCH(QString, description);
        QFETCH(uint, serial);
        QFETCH(QString, title);
        QFETCH(QString, serial_text);
        Event_Log_Workbook::Input input;
        input.rows = Event_Log_Rows::of_records({record_at(1700000000, 0x0101)}, 0);
        input.serial_number = serial;
        input.description = description;
        const Sheet sheet = read_sheet(
            Event_Log_Workbook::document(input, Event_Log_Workbook::event_rows(input)));
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
        // Five rows: the four head rows plus the single event.
        QCOMPARE(sheet.rows.size(), 5);
        // The expanded row count stays at 10004 even when only one event is written.
        QCOMPARE(sheet.expanded_rows, QString("10004"));
        QCOMPARE(sheet.rows[0][0].text, title);
        QCOMPARE(sheet.rows[1][0].text, serial_text);
    }

    void expanded_rows_data()
    {
        QTest::addColumn<int>("events");
        QTest::addColumn<QString>("expanded");
        // the page's table has its 10000 rows however few show an event; a longer journal
        // has a row for each
        QTest::newRow("rows/one event") << 1 << "10004";
        QTest::newRow("rows/three events") << 3 << "10004";
        QTest::newRow("rows/10000 events") << 10000 << "10004";
        QTest::newRow("rows/the whole ring") << int(Event_Ring::ring_size) << "12292";
    }
    void expanded_rows()
    {
        QFETCH(int, events);
        QFETCH(QString, expanded);
        Event_Log_Workbook::Input input;
        QVector<Event_Record> records;
        for (int k = 0; k < events; ++k)
            records << record_at(quint32(1700000000 - 60 * k), 0x0101);
        input.rows = Event_Log_Rows::of_records(records, 0);
        const Sheet sheet = read_sheet(
            Event_Log_Workbook::document(input, Event_Log_Workbook::event_rows(input)));
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
        QCOMPARE(sheet.expanded_rows, expanded);
        QCOMPARE(sheet.rows.size(), 4 + events);
    }

    // the workbook of the scenario's journal is valid XML to xmllint and opens in Calc with the
    // cells the page shows
    void calc_reads_the_cells()
    {
        const QString xmllint = QStandardPaths::findExecutable("xmllint");
        const QString soffice = QStandardPaths::findExecutable("soffice");
        // The test is skipped rather than failed when either tool is not installed.
        if (xmllint.isEmpty() || soffice.isEmpty())
            QSKIP("xmllint or soffice (libreoffice-calc-nogui) missing");
        const Event_Log_Workbook::Input input = scenario_journal();
        QTemporaryDir dir;
        const QString path = dir.filePath("journal.xml");
        QVERIFY(Workbook_File::write(
            path, Event_Log_Workbook::document(input, Event_Log_Workbook::event_rows(input))));

        QProcess lint;
        // --noout makes xmllint only check the file. The test requires exit code 0 and also an
        // empty stderr, so any warning fails it too.
        lint.start(xmllint, {"--noout", path});
        QVERIFY(lint.waitForFinished(60000));
        QCOMPARE(lint.exitCode(), 0);
        QCOMPARE(lint.readAllStandardError(), QByteArray());

        QProcess calc;
        // A profile inside the temporary directory keeps soffice from using or locking the user's
        // own profile. In the filter options, 44 and 34 are the ASCII codes of the comma separator
        // and the quote delimiter that parse_csv expects.
        calc.start(soffice, {"-env:UserInstallation=file://" + dir.filePath("profile"),
                             "--headless", "--convert-to",
                             "csv:Text - txt - csv (StarCalc):44,34,76,1", "--outdir",
                             dir.filePath("csv"), path});
        // Converting more than ten thousand rows headless can take a while, hence the three-minute
        // wait.
        QVERIFY(calc.waitForFinished(180000));
        // soffice names the output after the input file, with a .csv extension, inside the given
        // output directory.
        QFile csv(dir.filePath("csv/journal.csv"));
        // If no CSV appeared, soffice's stderr is shown as the failure message.
        QVERIFY2(csv.open(QIODevice::ReadOnly), qPrintable(calc.readAllStandardError()));
        const QList<QStringList> rows = parse_csv(QString::fromUtf8(csv.readAll()));
        QCOMPARE(rows.size(), 4 + input.rows.size());
        QCOMPARE(rows[0].value(0), QString("КРД-7 ЭПУ <2> & Ко"));
        QCOMPARE(rows[1].value(0), QString("Серийный номер: 1234"));
        // The spacer row can come back as a few empty fields, so it is joined and compared as one
        // empty string.
        QCOMPARE(rows[2].join(QString()), QString());
        QCOMPARE(rows[3], (QStringList{"№", "Тип", "Дата", "Описание"}));
        for (int r = 0; r < input.rows.size(); ++r) {
            const QStringList page = texts_of(input, r);
            // Calc has to show the same cell texts as the sheet, in the sheet's column order:
            // number, kind, date, text.
            QCOMPARE(rows[4 + r], (QStringList{page[0], page[2], page[1], page[3]}));
        }
    }

    void page_export_data()
    {
        QTest::addColumn<int>("events");
        // "-" marks the row with no events, where no file dialog may open at all.
        QTest::addColumn<QString>("target");  // "": the dialog is cancelled
        QTest::addColumn<QString>("box");     // title / text; "": none
        QTest::newRow("export/no events: no dialog")
            << 0 << "-" << "Журнал событий/Таблица событий не содержит записей";
        QTest::newRow("export/cancelled") << 3 << "" << "";
        QTest::newRow("export/saved") << 3 << "out.xml" << "Сохранение журнала/Файл успешно сохранен";
        QTest::newRow("export/missing folder") << 3 << "no/such/out.xml" << "Ошибка/Файл не сохранен";
        // The target is a directory created by the test, so the write has to fail.
        QTest::newRow("export/a folder in the way") << 3 << "taken.xml" << "Ошибка/Файл не сохранен";
    }
    void page_export()
    {
        QFETCH(int, events);
        QFETCH(QString, target);
        QFETCH(QString, box);
        QTemporaryDir dir;
        // Creates the directory used by the "a folder in the way" row. Every row later checks that
        // it is still empty.
        QVERIFY(QDir(dir.path()).mkdir("taken.xml"));
        Eventlog_Block page;
        QVector<Event_Record> records;
        for (int k = 0; k < events; ++k)
            records << record_at(1700000000 - 60 * k, 0x0101);
        page.model->show_records(records, 0);
        // A value the export should not disturb; the test checks it is still 77 afterwards.
        page.progress_bar->setValue(77);
        // Replaces the exporter's source with fixed values: serial 1234, the clock text and the
        // description. The proposed file name and the title come from these.
        page.exporter->source = []() {
            return Export_Source{1234, QStringLiteral("05.03.2024 14:07:09"), QStringLiteral("Стойка")};
        };
        Box_Script boxes;
        QString proposed;
        const QString path = dir.filePath(target);
        // A file dialog is expected whenever events exist. The second argument is false only for
        // the cancelled row.
        if (target != "-")
            boxes.expect(QString(), !target.isEmpty(), [&](QDialog *d) {
                auto *dialog = qobject_cast<QFileDialog *>(d);
                QVERIFY(dialog);
                // Records the file name the dialog proposed before the test replaces the selection
                // with its own path.
                proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
                dialog->selectFile(path);
            });
        if (!box.isEmpty())
            boxes.expect(box.section('/', 0, 0));
        QSignalSpy finished(page.exporter, &XML_Save_Eventlog::finished);
        page.save_button->click();
        // finished is waited for only when a path was chosen. Its flag is true only for the
        // writable target.
        if (target != "-" && !target.isEmpty()) {
            QVERIFY(finished.wait(10000));
            QCOMPARE(finished.first().first().toBool(), target == "out.xml");
        }
        // Every dialog and box the test expected has appeared.
        QCOMPARE(boxes.pending(), 0);
        if (!box.isEmpty())
            QCOMPARE(boxes.seen.last().title + "/" + boxes.seen.last().text, box);
        if (target != "-")
            QCOMPARE(proposed, QString("КРД7-1234-журнал_05-03-2024_14-07-09.xml"));
        // only a written export leaves a file, and the page is as it was
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), target == "out.xml" ? QStringList{"out.xml"}
                                                                              : QStringList());
        // A failed write onto the directory leaves nothing inside it, hidden files included.
        QCOMPARE(QDir(dir.filePath("taken.xml")).entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(page.progress_bar->value(), 77);
        // The progress bar's maximum stays at the page's total_records after any outcome.
        QCOMPARE(page.progress_bar->maximum(), Eventlog_Block::total_records);
        QVERIFY(page.save_button->isEnabled());
        if (target == "out.xml") {
            // The exporter keeps the rows it wrote, three here.
            QCOMPARE(page.exporter->rows.size(), 3);
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const Sheet sheet = read_sheet(QString::fromUtf8(f.readAll()));
            QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
            // Seven rows: four head rows and the three events.
            QCOMPARE(sheet.rows.size(), 7);
            QCOMPARE(sheet.rows[0][0].text, QString("КРД-7 Стойка"));
        }
        BOX_SCRIPT_CLEAN(boxes);
    }

    // rows handed with their texts (an agent's journal): a hidden row keeps its place and its
    // number but is neither shown nor exported, nor is a shown row without a time
    void rows_with_their_texts_data()
    {
        // Rows are separated by ";" and fields by "|". A fifth field of "h" marks the row hidden.
        QTest::addColumn<QString>("rows");      // per row: "number|time|kind|event|h" (h: hidden)
        QTest::addColumn<QStringList>("exported"); // the numbers of the exported rows, in order
        QTest::newRow("rows/all shown") << "1|01.02.2024 10:00:00|Факт события|Установка часов|;"
                                           "2|01.02.2024 09:00:00|Окончание события|Авария ДЗУ 3|"
                                        << QStringList{"1", "2"};
        QTest::newRow("rows/a hidden row between")
            << "1|01.02.2024 10:00:00|Факт события|a|;2|01.02.2024 09:30:00||b|h;"
               "3|01.02.2024 09:00:00|Ошибка считывания|c|"
            << QStringList{"1", "3"};
        // Row 1 has no time and is left out. Row 2 has a time but empty kind and event, and it is
        // still exported.
        QTest::newRow("rows/a row without a time") << "1||Факт события|a|;2|01.02.2024 09:00:00|||"
                                                   << QStringList{"2"};
        // With every row hidden, nothing is exportable, so has_rows has to be false.
        QTest::newRow("rows/every row hidden") << "1|01.02.2024 10:00:00||a|h;2|01.02.2024 09:00:00||b|h"
                                               << QStringList();
    }
    void rows_with_their_texts()
    {
        QFETCH(QString, rows);
        QFETCH(QStringList, exported);
        QVector<Event_Log_Row> given;
        for (const QString &text : rows.split(';')) {
            const QStringList cells = text.split('|');
            Event_Log_Row row;
            row.number = cells[0];
            row.time = cells[1];
            row.kind = cells[2];
            row.event = cells[3];
            // Each row text has to carry five fields, because cells[4] is read without a check.
            row.hidden = cells[4] == "h";
            given << row;
        }
        Event_Log_Workbook::Input input;
        input.rows = Event_Log_Rows::of_rows(given);
        // has_rows is true exactly when at least one row would be exported.
        QCOMPARE(Event_Log_Workbook::has_rows(input), !exported.isEmpty());
        const Sheet sheet = read_sheet(
            Event_Log_Workbook::document(input, Event_Log_Workbook::event_rows(input)));
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
        // the page's 10000 prepared rows and the four head rows
        QCOMPARE(sheet.expanded_rows, QString("10004"));
        QCOMPARE(sheet.rows.size(), 4 + exported.size());
        for (int k = 0; k < exported.size(); ++k) {
            // Exported numbers are 1-based positions in the given rows, so subtracting one finds
            // the source row.
            const Event_Log_Row &row = given[exported[k].toInt() - 1];
            QStringList cells;
            for (const auto &cell : sheet.rows[4 + k])
                cells << cell.text;
            QCOMPARE(cells, (QStringList{row.number, row.kind, row.time, row.event}));
        }

        // the page shows every row but the hidden ones
        Eventlog_Block page;
        page.model->show_rows(input.rows);
        // Hidden rows stay in the model and keep their places; the view only hides them.
        QCOMPARE(page.model->rowCount(), given.size());
        for (int r = 0; r < given.size(); ++r) {
            QCOMPARE(page.table->isRowHidden(r), given[r].hidden);
            QCOMPARE(page.model->row_texts(r),
                     (QStringList{given[r].number, given[r].time, given[r].kind, given[r].event}));
        }
        // a register read afterwards shows every row again
        page.model->show_records({record_at(1700000000, 0x0101), record_at(1699999000, 0x0101),
                                  record_at(1699998000, 0x0101)},
                                 0);
        // After the register read, no row stays hidden, including the positions that were hidden
        // before.
        for (int r = 0; r < page.model->rowCount(); ++r)
            QVERIFY(!page.table->isRowHidden(r));
    }

    // the window gives the export the serial number as last polled, its clock field and the
    // description of the settings as last read
    void export_from_the_main_window()
    {
        MainWindow w;
        // A zeroed block of two bytes per register. Only the serial bytes are then set.
        QByteArray block(2 * General_Information_Record::register_count, '\0');
        // The serial occupies bytes six to nine, the high word first and each word high byte
        // first.
        block[6] = 0x00;
        block[7] = 0x01;  // serial 0x0001E240 = 123456
        block[8] = char(0xE2);
        block[9] = 0x40;
        w.live_values->take_block(Live_Block::General_Information, block);
        QCOMPARE(w.live_values->general_information().serial_number, 123456u);
        // Puts the settings description into the image the window read. The expected title below
        // shows what the window makes of these bytes.
        w.read_settings_block->settings_image.set_bytes_at(22, 10, "\xD1\xF2\xEE\xE9\xEA\xE0");
        // The clock is set in UTC. The proposed name below shows the same time of day.
        w.time_widget->controller_clock->setDateTime(
            QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC));
        w.eventlog_block->model->show_records({record_at(1700000000, 0x0101)}, 0);

        QTemporaryDir dir;
        const QString path = dir.filePath("w.xml");
        QString proposed;
        Box_Script boxes;
        // Accepts the file dialog after recording its proposed name and pointing it at a path in
        // the temporary directory.
        boxes.expect(QString(), true, [&](QDialog *d) {
            auto *dialog = qobject_cast<QFileDialog *>(d);
            QVERIFY(dialog);
            proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
            dialog->selectFile(path);
        });
        boxes.expect("Сохранение журнала");
        QSignalSpy finished(w.eventlog_block->exporter, &XML_Save_Eventlog::finished);
        w.eventlog_block->save_button->click();
        QVERIFY(finished.wait(10000));
        // The serial number comes from the live values, not from the exporter's defaults.
        QCOMPARE(proposed, QString("КРД7-123456-журнал_05-03-2024_14-07-09.xml"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const Sheet sheet = read_sheet(QString::fromUtf8(f.readAll()));
        QCOMPARE(sheet.rows.value(0).value(0).text, QString("КРД-7 Стойка"));
        QCOMPARE(sheet.rows.value(1).value(0).text, QString("Серийный номер: 123456"));
        BOX_SCRIPT_CLEAN(boxes);
    }

    // a journal longer than the page's usual 10000 rows is written whole while the window's
    // event loop keeps running; the save button waits for the end
    void full_journal_keeps_the_window_responsive()
    {
        QTemporaryDir dir;
        Eventlog_Block page;
        QVector<Event_Record> records;
        for (int k = 0; k < Event_Ring::ring_size; ++k)
            records << record_at(1700000000 - 60 * k, quint16(0x0101 + k % 40));
        page.model->show_records(records, 12);
        const QString path = dir.filePath("full.xml");
        Box_Script boxes;
        boxes.expect(QString(), true, [&](QDialog *d) { qobject_cast<QFileDialog *>(d)->selectFile(path); });
        boxes.expect("Сохранение журнала");

        // the longest gap between two ticks of the GUI thread's event loop, less the time the
        // thread stood ready in the run queue: a machine busy with other work delays the thread
        // without stretching the gap, while a computation or a blocking wait in it still counts
        const auto ready_ms = []() -> qint64 {
            QFile stat(QStringLiteral("/proc/thread-self/schedstat"));
            if (!stat.open(QIODevice::ReadOnly))
                return 0;
            return stat.readAll().split(' ').value(1).toLongLong() / 1000000;
        };
        QElapsedTimer clock;
        clock.start();
        // The start point has to use the same correction as each tick, or the first gap would be
        // off by the wait time accumulated before the timer started.
        qint64 last = clock.elapsed() - ready_ms();
        qint64 longest_gap = 0;
        QTimer tick;
        // The timer asks for a tick every 5 ms. Any longer gap means the event loop was held up.
        tick.setInterval(5);
        connect(&tick, &QTimer::timeout, [&]() {
            const qint64 now = clock.elapsed() - ready_ms();
            longest_gap = qMax(longest_gap, now - last);
            last = now;
        });
        QList<int> progress;
        // Collects every value the progress bar takes during the export.
        connect(page.progress_bar, &QProgressBar::valueChanged, [&](int v) { progress << v; });
        QSignalSpy finished(page.exporter, &XML_Save_Eventlog::finished);
        tick.start();
        page.save_button->click();
        // The click returns with the exporter still busy, so the writing continues after the click
        // has returned.
        QVERIFY(page.exporter->busy());
        QVERIFY(!page.save_button->isEnabled());
        // This second click must not start another export; the single finished signal below
        // confirms it.
        page.save_button->click();  // ignored while busy
        QVERIFY(finished.wait(30000));
        tick.stop();
        QCOMPARE(finished.size(), 1);
        // 150 ms is the largest gap allowed between ticks. The failure message reports the gap
        // that was measured.
        QVERIFY2(longest_gap < 150, qPrintable(QString::number(longest_gap)));
        QCOMPARE(page.exporter->rows.size(), Event_Ring::ring_size);
        // At some point during the export the progress bar passes through 0.
        QVERIFY(progress.contains(0));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const Sheet sheet = read_sheet(QString::fromUtf8(f.readAll()));
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
        // For a journal longer than 10000 rows, the expanded count follows the row count: ring
        // size plus four.
        QCOMPARE(sheet.expanded_rows, QString::number(Event_Ring::ring_size + 4));
        QCOMPARE(sheet.rows.size(), Event_Ring::ring_size + 4);
        // The last row is numbered with the ring size, so numbering runs from 1 and no row was
        // dropped.
        QCOMPARE(sheet.rows.last()[0].text, QString::number(Event_Ring::ring_size));
        BOX_SCRIPT_CLEAN(boxes);
    }

};

// Creates the application object the widgets and dialogs need, then runs every private slot as a
// test.
QTEST_MAIN(Test_Event_Log_Workbook)
#include "test_event_log_workbook.moc"
