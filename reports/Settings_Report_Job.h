#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>

// One "Экспорт в PDF": the report's rich text is printed on a worker thread from the start, while
// the user picks the file, and written there once the path is known. What is written is the
// report of the pages as they are when the path is chosen: the print begun is used when its text
// is still the same, else the text is printed again.
class Settings_Report_Job
{
public:
    explicit Settings_Report_Job(const QString &rich_text);
    // a print nobody waits for ends by itself
    ~Settings_Report_Job();

    // the PDF of rich_text written to path whole, or nothing written (false). The work runs on a
    // worker thread; meanwhile this thread's event loop runs on, and user input waits for the
    // end, as it would behind a box.
    bool write(const QString &rich_text, const QString &path);

private:
    QString started_text;
    QFuture<QByteArray> printing;
};
