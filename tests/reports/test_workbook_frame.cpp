// What the exports share: the proposed file name, the workbook frame and its escaping, and the
// writing of the file with its boxes.

#include "link/Settings_File_Image.h"
#include "reports/Export_File_Name.h"
#include "reports/Workbook_Builder.h"
#include "reports/Workbook_File.h"
#include "support/Box_Script.h"

#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// the element names and the text of a document, or the parser's error
struct Parsed
{
    // Qualified names of the start elements in document order, so a prefix such as "ss:" is kept.
    QStringList elements;
    // All non-whitespace character data joined together, with entities already unescaped by the
    // reader.
    QString text;
    QString error;
};

// Stops at the first parse error, and the reader's message is stored in error; error stays empty
// only when the whole document is well-formed.
Parsed parse(const QString &xml)
{
    Parsed p;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement())
            p.elements << reader.qualifiedName().toString();
        else if (reader.isCharacters() && !reader.isWhitespace())
            p.text += reader.text();
    }
    if (reader.hasError())
        p.error = reader.errorString();
    return p;
}

// Gives an empty array when the file cannot be opened.
QByteArray read_file(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class Test_Workbook_Frame : public QObject
{
    Q_OBJECT

private slots:
    // Each kind name is put between the serial number and the time. In the expected names the dots
    // and colons of "05.03.2024 14:07:09" become hyphens and the space becomes "_"; the SNMP
    // battery test kind adds "_snmp".
    void export_names_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("event log") << Export_File_Name::event_log_kind()
                                   << "КРД7-1234-журнал_05-03-2024_14-07-09";
        QTest::newRow("battery test") << Export_File_Name::battery_test_kind(false)
                                      << "КРД7-1234-БТ_05-03-2024_14-07-09";
        QTest::newRow("battery test over SNMP") << Export_File_Name::battery_test_kind(true)
                                                << "КРД7-1234-БТ_snmp_05-03-2024_14-07-09";
        QTest::newRow("settings") << Export_File_Name::settings_kind()
                                  << "КРД7-1234-настройки_05-03-2024_14-07-09";
    }
    void export_names()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QCOMPARE(Export_File_Name::make(1234, kind, "05.03.2024 14:07:09"), name);
    }

    void frame_with_and_without_prefix_data()
    {
        QTest::addColumn<bool>("prefixed");
        QTest::newRow("battery test: ss:") << true;
        QTest::newRow("event log: none") << false;
    }
    void frame_with_and_without_prefix()
    {
        QFETCH(bool, prefixed);
        // prefixed decides whether the element names carry the "ss:" prefix.
        const Workbook_Builder b(prefixed);
        // The sheet has three rows: a header row holding one merged string cell, an empty row, and
        // a row with one number cell. The string holds &, < and >, which must be escaped for the
        // document to parse.
        QString sheet = b.begin_worksheet("Журнал") + b.begin_table(5, 40) + b.column(60)
                        + b.begin_row(true) + b.string_cell("КРД-7 a&b<c>", {1, 4, 0, "KRD7_head"})
                        + b.end_row() + b.empty_row() + b.begin_row()
                        + b.number_cell(QString::number(2.5, 'f', 2), {3, 0, 1, "KRD7_tbl_val_2"})
                        + b.end_row() + b.end_table() + b.end_worksheet();
        // Three style IDs are given, and three Style and three Font elements are expected, one of
        // each per style.
        const QString xml = b.document({"Default", "KRD7_sn", "KRD7_tbl_val_2"}, sheet);
        const Parsed p = parse(xml);
        QVERIFY2(p.error.isEmpty(), qPrintable(p.error));
        QVERIFY(xml.startsWith("<?xml version=\"1.0\"?>\n<?mso-application progid=\"Excel.Sheet\"?>"));
        const QString ss = prefixed ? "ss:" : "";
        QCOMPARE(p.elements.mid(0, 6), (QStringList{"Workbook", "DocumentProperties", "Author",
                                                    "LastAuthor", ss + "Styles", ss + "Style"}));
        QCOMPARE(p.elements.count(ss + "Style"), 3);
        QCOMPARE(p.elements.count("Font"), 3);
        QVERIFY(p.elements.contains(ss + "Worksheet"));
        QCOMPARE(p.elements.count(ss + "Cell"), 2);
        QCOMPARE(p.elements.count(ss + "Row"), 3);
        QVERIFY(p.text.contains("KRD7 Service Program"));
        // The cell text comes back unchanged after parsing, so it was escaped on the way out
        // rather than dropped.
        QVERIFY(p.text.contains("КРД-7 a&b<c>"));
        // The first fields of the string cell's style argument show up as Index 1, MergeAcross 4
        // and StyleID KRD7_head.
        QVERIFY(xml.contains("ss:Index=\"1\" ss:MergeAcross=\"4\" ss:StyleID=\"KRD7_head\""));
        // The number text "2.50" from QString::number(2.5, 'f', 2) must be written as given.
        QVERIFY(xml.contains("ss:Type=\"Number\">2.50<"));
        // begin_table(5, 40) gives ExpandedColumnCount 5 and ExpandedRowCount 40.
        QVERIFY(xml.contains("ss:ExpandedColumnCount=\"5\" ss:ExpandedRowCount=\"40\""));
        QVERIFY(xml.contains("ss:Format=\"0.00\""));
        QVERIFY(xml.contains("ss:ID=\"Default\" ss:Name=\"Normal\""));
        // The document must end with a newline after the closing tag.
        QVERIFY(xml.endsWith("</Workbook>\n"));
    }

    void characters_xml_cannot_hold_are_dropped()
    {
        // Holds U+0001, a double quote, U+FFFE and a lone high surrogate U+D800; of these only the
        // quote may appear in XML 1.0. The expected text "ab\"cd" shows the other three dropped
        // and the quote kept.
        const QString text = QString("a\x01" "b\"c") + QChar(0xFFFE) + QChar(0xD800) + "d";
        const Workbook_Builder b(false);
        // The same text is used as the worksheet name and as the cell's text, so both places must
        // drop the characters.
        const QString xml = b.document({"Default"}, b.begin_worksheet(text) + b.begin_table(0, 1)
                                                        + b.begin_row() + b.string_cell(text)
                                                        + b.end_row() + b.end_table()
                                                        + b.end_worksheet());
        const Parsed p = parse(xml);
        QVERIFY2(p.error.isEmpty(), qPrintable(p.error));
        QVERIFY(p.text.contains("ab\"cd"));
    }

    void controller_description()
    {
        Settings_File_Image image;
        // The field is 10 bytes long, starting at offset 22; the 'Z' at offset 32 lies past its
        // end and must not appear in the result.
        image.set_bytes_at(22, 10, "ABCDEFGHIJ");
        image.set_uint8_at(32, 'Z');  // past the field
        QCOMPARE(Workbook_Builder::controller_description(image), QString("ABCDEFGHIJ"));
        // Two bytes come back as two Cyrillic letters, with nothing left of the earlier ten
        // letters; an empty write gives an empty string.
        image.set_bytes_at(22, 10, "\xCA\xD0");
        QCOMPARE(Workbook_Builder::controller_description(image), QString("КР"));
        image.set_bytes_at(22, 10, QByteArray());
        QCOMPARE(Workbook_Builder::controller_description(image), QString());
    }

    void writing_replaces_a_longer_file_whole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("old.xml");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // 5000 bytes, longer than the new content, so any leftover bytes would show in the
        // comparison.
        old.write(QByteArray(5000, 'x'));
        old.close();
        QVERIFY(Workbook_File::write(path, "<Workbook>ж</Workbook>"));
        // The content is written as UTF-8, with ж as the two bytes D0 B6, and nothing of the old
        // file remains.
        QCOMPARE(read_file(path), QByteArray("<Workbook>\xD0\xB6</Workbook>"));
        // a folder in the way: refused, and what is there stays
        QVERIFY(!Workbook_File::write(dir.path(), "x"));
        // A path through folders that do not exist also returns false.
        QVERIFY(!Workbook_File::write(dir.filePath("no/such/folder/x.xml"), "x"));
    }

    void save_boxes_data()
    {
        // box is "title:text" of the box expected after the dialog; it is empty when no box
        // follows.
        QTest::addColumn<QString>("target");  // "": dialog cancelled
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("box");
        QTest::newRow("cancelled") << "" << int(Workbook_File::Result::Cancelled) << "";
        QTest::newRow("saved") << "out.xml" << int(Workbook_File::Result::Saved)
                               << "Журнал:Файл успешно сохранен";
        QTest::newRow("missing folder") << "missing/out.xml" << int(Workbook_File::Result::Failed)
                                        << "Ошибка:Файл не сохранен";
    }
    void save_boxes()
    {
        QFETCH(QString, target);
        QFETCH(int, result);
        QFETCH(QString, box);
        QTemporaryDir dir;
        Box_Script boxes;
        QString proposed;
        const QString path = dir.filePath(target);
        // The dialog is accepted only when there is a target; the path it first proposes is
        // recorded before the target is selected.
        boxes.expect(QString(), !target.isEmpty(), [&](QDialog *d) {
            auto *dialog = qobject_cast<QFileDialog *>(d);
            QVERIFY(dialog);
            proposed = dialog->selectedFiles().value(0);
            dialog->selectFile(path);
        });
        // The box is expected by its title alone; its full title and text are compared afterwards.
        if (!box.isEmpty())
            boxes.expect(box.section(':', 0, 0));
        const auto r = Workbook_File::save(nullptr, "КРД7-1-журнал_x", "Журнал", "<a/>");
        QCOMPARE(int(r), result);
        // The proposed path must end with the given base name followed by ".xml".
        QVERIFY2(proposed.endsWith("/КРД7-1-журнал_x.xml"), qPrintable(proposed));
        QCOMPARE(boxes.seen.size(), box.isEmpty() ? 1 : 2);
        if (!box.isEmpty())
            QCOMPARE(boxes.seen.last().title + ":" + boxes.seen.last().text, box);
        // With an empty target, path points at the temporary folder itself, which exists; the
        // second term keeps that from counting as a saved file.
        QCOMPARE(QFile::exists(path) && !target.isEmpty(), result == int(Workbook_File::Result::Saved));
        BOX_SCRIPT_CLEAN(boxes);
    }
};

QTEST_MAIN(Test_Workbook_Frame)
#include "test_workbook_frame.moc"
