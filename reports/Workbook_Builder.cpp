/*
 * Builds workbook text as plain strings. The caller assembles worksheets from the begin/end, row
 * and cell fragments in nesting order, and document then wraps them in the fixed header and a
 * style table taken from the styles array. The prefixed flag, read only by tag, decides whether
 * element names get "ss:", while attribute names keep "ss:" in both modes. Worksheet names and
 * cell texts pass through escaped, which drops code points XML 1.0 cannot hold and turns the
 * markup characters into references. Nothing checks that begin and end calls pair up.
 */
#include "reports/Workbook_Builder.h"

#include "link/Controller_Text.h"
#include "link/Settings_File_Image.h"

namespace {

// One style-table entry: the ID cells refer to, the vertical and horizontal alignment, whether
// text wraps, the font attributes besides the name, and the number format.
struct Style
{
    const char *id;
    const char *vertical;
    const char *horizontal;
    bool wrap;
    const char *font;   // attributes besides the name
    const char *format; // empty: none
};

// Only ids that appear both here and in the caller's list are written; an id the caller names that
// is missing here produces no Style element.
const Style styles[] = {
    {"Default", "Bottom", "Left", false,
     "x:CharSet=\"204\" x:Family=\"Swiss\" ss:Size=\"11\" ss:Color=\"#000000\"", ""},
    {"KRD7_sn", "Bottom", "Center", false, "ss:Italic=\"1\" ss:Size=\"11\"", ""},
    {"KRD7_head", "Bottom", "Center", false, "ss:Bold=\"1\" ss:Size=\"24\"", ""},
    {"KRD7_tbl_head", "Center", "Center", true, "ss:Bold=\"1\" ss:Size=\"11\"", ""},
    {"KRD7_tbl_val_3", "Center", "Center", true, "ss:Size=\"11\"", "0.000"},
    {"KRD7_tbl_val_2", "Center", "Center", true, "ss:Size=\"11\"", "0.00"},
    {"KRD7_tbl_val_1", "Center", "Center", true, "ss:Size=\"11\"", "0.0"},
    {"KRD7_tbl_val_event", "Center", "Left", true, "ss:Size=\"11\"", "0.00"},
    {"KRD7_tbl_val_date", "Center", "Center", true, "ss:Size=\"11\"", "0.0"},
    {"KRD7_tbl_val_0", "Center", "Center", true, "ss:Size=\"11\"", "0"},
    {"KRD7_bold", "Bottom", "Right", false, "ss:Bold=\"1\" ss:Size=\"11\"", ""},
};

// characters XML 1.0 can hold
bool xml_char(uint c)
{
    // For example, tab (0x9) passes, while form feed (0xC) and 0xFFFE are dropped; surrogate code
    // units never get here, because escaped joins pairs and skips lone halves first.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
           || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

}

QString Workbook_Builder::tag(const char *name) const
{
    // With prefixed set, tag("Row") gives "ss:Row"; without it, just "Row".
    return prefixed ? QStringLiteral("ss:") + QLatin1String(name) : QString::fromLatin1(name);
}

QString Workbook_Builder::escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        uint c = text.at(i).unicode();
        // A high surrogate followed by a low one becomes a single code point above 0xFFFF and uses
        // up both units; fromUcs4 below writes it back as the same pair.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        } else if (QChar::isSurrogate(c))
            continue;  // half a pair
        if (!xml_char(c))
            continue;
        // Only these four get references; an apostrophe passes unchanged, and every attribute this
        // builder writes is double-quoted.
        switch (c) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        default: out += QString::fromUcs4(&c, 1);
        }
    }
    return out;
}

QString Workbook_Builder::controller_description(const Settings_File_Image &image)
{
    // mid(22, 10) takes bytes 22 to 31; an image shorter than that yields fewer bytes or none,
    // with no error.
    return Controller_Text::decode(image.bytes().mid(22, 10));
}

QString Workbook_Builder::style_table(const QStringList &style_ids) const
{
    QString out = QLatin1Char('<') + tag("Styles") + QLatin1String(">\n");
    // The outer loop follows the caller's list, so the output order is the caller's, and an id
    // listed twice writes its Style twice.
    for (const QString &id : style_ids) {
        for (const Style &s : styles) {
            if (id != QLatin1String(s.id))
                continue;
            out += QStringLiteral(" <%1 ss:ID=\"%2\"").arg(tag("Style"), id);
            // Only "Default" also gets the name "Normal".
            if (id == QLatin1String("Default"))
                out += QLatin1String(" ss:Name=\"Normal\"");
            out += QStringLiteral(">\n  <%1 ss:Vertical=\"%2\" ss:Horizontal=\"%3\"%4/>\n")
                       .arg(tag("Alignment"), QLatin1String(s.vertical),
                            QLatin1String(s.horizontal),
                            s.wrap ? QStringLiteral(" ss:WrapText=\"1\"") : QString());
            out += QStringLiteral("  <%1/>\n  <Font ss:FontName=\"Arial\" %2/>\n  <%3/>\n")
                       .arg(tag("Borders"), QLatin1String(s.font), tag("Interior"));
            // An empty format string starts with its terminating zero, so NumberFormat is written
            // without a Format attribute.
            if (*s.format)
                out += QStringLiteral("  <%1 ss:Format=\"%2\"/>\n")
                           .arg(tag("NumberFormat"), QLatin1String(s.format));
            else
                out += QStringLiteral("  <%1/>\n").arg(tag("NumberFormat"));
            out += QStringLiteral("  <%1/>\n </%2>\n").arg(tag("Protection"), tag("Style"));
        }
    }
    return out + QLatin1String("</") + tag("Styles") + QLatin1String(">\n");
}

QString Workbook_Builder::document(const QStringList &style_ids, const QString &worksheets) const
{
    // The header text is the same in both modes: the default namespace and the ss prefix name the
    // same URN, so unprefixed and "ss:" element names resolve alike.
    QString out = QStringLiteral("<?xml version=\"1.0\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n"
                          "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
                          " xmlns:o=\"urn:schemas-microsoft-com:office:office\"\n"
                          " xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\n"
                          " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
                          " xmlns:html=\"http://www.w3.org/TR/REC-html40\">\n"
                          "<DocumentProperties xmlns=\"urn:schemas-microsoft-com:office:office\">\n"
                          " <Author>KRD7 Service Program</Author>\n"
                          " <LastAuthor>KRD7 Service Program</LastAuthor>\n"
                          "</DocumentProperties>\n")
           + style_table(style_ids);
    const QLatin1String end("</Workbook>\n");
    // one copy of the worksheets, which can be megabytes
    out.reserve(out.size() + worksheets.size() + end.size());
    out += worksheets;
    out += end;
    return out;
}

QString Workbook_Builder::begin_worksheet(const QString &name) const
{
    // The name goes inside a double-quoted attribute, so a quote in it becomes &quot;.
    return QStringLiteral("<%1 ss:Name=\"%2\">\n").arg(tag("Worksheet"), escaped(name));
}

QString Workbook_Builder::end_worksheet() const
{
    return QStringLiteral("</%1>\n").arg(tag("Worksheet"));
}

QString Workbook_Builder::begin_table(int expanded_columns, int expanded_rows) const
{
    QString out = QLatin1Char('<') + tag("Table");
    // A zero or negative count leaves the attribute out.
    if (expanded_columns > 0)
        out += QStringLiteral(" ss:ExpandedColumnCount=\"%1\"").arg(expanded_columns);
    // ExpandedRowCount is always written, even when it is 0.
    return out + QStringLiteral(" ss:ExpandedRowCount=\"%1\" x:FullColumns=\"1\" x:FullRows=\"1\">\n")
                     .arg(expanded_rows);
}

QString Workbook_Builder::end_table() const
{
    return QStringLiteral("</%1>\n").arg(tag("Table"));
}

QString Workbook_Builder::column(double width) const
{
    return QStringLiteral("<%1 ss:Width=\"%2\"/>\n").arg(tag("Column"), QString::number(width));
}

QString Workbook_Builder::begin_row(bool auto_fit_height) const
{
    // No newline is added after the start tag, unlike end_row, so the cells follow on the same
    // line.
    return QLatin1Char('<') + tag("Row")
           + (auto_fit_height ? QStringLiteral(" ss:AutoFitHeight=\"1\">") : QStringLiteral(">"));
}

QString Workbook_Builder::end_row() const
{
    return QStringLiteral("</%1>\n").arg(tag("Row"));
}

QString Workbook_Builder::empty_row() const
{
    return QStringLiteral("<%1/>\n").arg(tag("Row"));
}

QString Workbook_Builder::cell(const QString &type, const QString &text, const Cell &c) const
{
    QString out = QLatin1Char('<') + tag("Cell");
    // Zero or negative positions and merges are left out; for example, Cell{3, 1, 0, ""} writes
    // only ss:Index="3" ss:MergeAcross="1".
    if (c.index > 0)
        out += QStringLiteral(" ss:Index=\"%1\"").arg(c.index);
    if (c.merge_across > 0)
        out += QStringLiteral(" ss:MergeAcross=\"%1\"").arg(c.merge_across);
    if (c.merge_down > 0)
        out += QStringLiteral(" ss:MergeDown=\"%1\"").arg(c.merge_down);
    // The style id is written as given, not escaped and not checked against the style table.
    if (!c.style.isEmpty())
        out += QStringLiteral(" ss:StyleID=\"%1\"").arg(c.style);
    // Data and Cell are closed on one line with no newline after, so the cells of a row run
    // together until end_row.
    return out + QStringLiteral("><%1 ss:Type=\"%2\">%3</%1></%4>")
                     .arg(tag("Data"), type, escaped(text), tag("Cell"));
}

QString Workbook_Builder::string_cell(const QString &text, const Cell &c) const
{
    return cell(QStringLiteral("String"), text, c);
}

QString Workbook_Builder::number_cell(const QString &number, const Cell &c) const
{
    // Apart from escaping, the number text is inserted unchanged; nothing checks that it is
    // numeric.
    return cell(QStringLiteral("Number"), number, c);
}
