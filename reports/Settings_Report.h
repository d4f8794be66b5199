#pragma once

#include <QString>

class Battery_Tests_Settings;
class Monitoring_Page;
class Settings_Page;

// The PDF report of the settings: one two-column table, a grey header row per settings area and
// label/value rows read straight from the editors, so it shows the settings as the pages show
// them now. Every label and value is escaped, so any text prints as typed.
class Settings_Report
{
public:
    // the report's rich text: the title, then the table of the thirteen sections
    static QString rich_text(const Settings_Page &settings, const Monitoring_Page &monitoring,
                             const Battery_Tests_Settings &battery_tests);

    // the rich text printed onto A4 pages at 300 dpi with 2 cm margins, numbered; empty on
    // failure. Any thread: the document, the writer and the painter are its own.
    static QByteArray pdf(const QString &rich_text);

    // the PDF of the rich text written to path whole, or nothing written (false): a failed
    // write leaves an older file as it was
    static bool write_pdf(const QString &rich_text, const QString &path);
};
