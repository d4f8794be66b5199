/*
 * Starts printing the report's rich text to PDF on a pool thread as soon as the job is made, and
 * in write either takes that print or prints afresh before writing the bytes, all on a pool thread
 * while a local event loop keeps the calling thread's events moving.
 */
#include "reports/Settings_Report_Job.h"

#include "reports/Settings_Report.h"
#include "reports/Workbook_File.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QtConcurrent>

Settings_Report_Job::Settings_Report_Job(const QString &rich_text)
    : started_text(rich_text), printing(QtConcurrent::run(&Settings_Report::pdf, rich_text))
{
}

Settings_Report_Job::~Settings_Report_Job() = default;

bool Settings_Report_Job::write(const QString &rich_text, const QString &path)
{
    // The worker lambda captures copies of the future, the flag and the strings rather than this.
    const QFuture<QByteArray> printed = printing;
    const bool same = rich_text == started_text;
    QFutureWatcher<bool> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<bool>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run([printed, same, rich_text, path]() {
        const QByteArray bytes = same ? printed.result() : Settings_Report::pdf(rich_text);
        return !bytes.isEmpty() && Workbook_File::write_bytes(path, bytes);
    }));
    // The nested loop is skipped when the work is already done; otherwise it runs until the
    // watcher's finished signal quits it.
    if (!watcher.isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return watcher.result();
}
