/*
 * Runs one event-log export. save_xml_slot gathers the rows and header fields on the GUI thread
 * and asks for a path; a pool thread then formats the rows and writes the file, while a 50 ms
 * timer copies a shared atomic counter into the page's progress bar. When the worker finishes, end
 * restores the bar and button, shows the result box and emits finished. running turns away a
 * second export until then.
 */
#include "reports/XML_Save_Eventlog.h"

#include "journal/Event_Log_Model.h"
#include "journal/Eventlog_Block.h"
#include "reports/Event_Log_Workbook.h"
#include "reports/Export_File_Name.h"
#include "reports/Workbook_File.h"
#include "widgets/Modal_Dialogs.h"

#include <QFutureWatcher>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtConcurrent>

namespace {

// What the worker hands back to the GUI thread: the formatted rows and whether the file was
// committed.
struct Outcome
{
    QStringList rows;
    bool written = false;
};

}

XML_Save_Eventlog::XML_Save_Eventlog(Eventlog_Block *page)
    : QWidget(page), page(page), progress_timer(new QTimer(this))
{
    hide();
    progress_timer->setInterval(50);
    connect(progress_timer, &QTimer::timeout, this, &XML_Save_Eventlog::show_progress);
}

XML_Save_Eventlog::~XML_Save_Eventlog() = default;

void XML_Save_Eventlog::save_xml_slot()
{
    // A second click during an export does nothing; the button is also disabled.
    if (running)
        return;
    // With no source set, a default Export_Source supplies the serial number, description and
    // clock text.
    const Export_Source from = source ? source() : Export_Source();
    Event_Log_Workbook::Input input;
    input.rows = page->model->rows();
    input.serial_number = from.serial_number;
    input.description = from.description;
    if (!Event_Log_Workbook::has_rows(input)) {
        Modal_Dialogs::information(nullptr, QStringLiteral("Журнал событий"),
                                   QStringLiteral("Таблица событий не содержит записей"));
        return;
    }
    const QString path = Workbook_File::ask_path(
        this, Export_File_Name::make(from.serial_number, Export_File_Name::event_log_kind(),
                                     from.clock_text));
    if (path.isEmpty())
        return;

    running = true;
    page->save_button->setEnabled(false);
    // The bar's range and value are kept so that end can put them back.
    kept_maximum = page->progress_bar->maximum();
    kept_value = page->progress_bar->value();
    // At least 1, so that an empty row list never makes the range 0..0, which QProgressBar shows
    // as a busy indicator.
    page->progress_bar->setRange(0, qMax(1, input.rows.size()));
    page->progress_bar->setValue(0);
    // A fresh counter for each run; the worker holds its own shared_ptr to it, so the counter
    // stays valid whatever this widget does.
    done = std::make_shared<std::atomic<int>>(0);
    progress_timer->start();

    // the worker keeps its own copies: the page may read a new log or close meanwhile
    auto *watcher = new QFutureWatcher<Outcome>(this);
    connect(watcher, &QFutureWatcher<Outcome>::finished, this, [this, watcher]() {
        const Outcome outcome = watcher->result();
        // deleteLater, because this runs inside the watcher's own signal.
        watcher->deleteLater();
        end(outcome.rows, outcome.written);
    });
    const std::shared_ptr<std::atomic<int>> counter = done;
    watcher->setFuture(QtConcurrent::run([input, path, counter]() {
        Outcome outcome;
        outcome.rows = Event_Log_Workbook::event_rows(input, counter.get());
        outcome.written =
            Workbook_File::write(path, Event_Log_Workbook::document(input, outcome.rows));
        return outcome;
    }));
}

void XML_Save_Eventlog::show_progress()
{
    // done is null before the first export; a relaxed load is enough, because the value is only
    // displayed.
    if (done)
        page->progress_bar->setValue(done->load(std::memory_order_relaxed));
}

void XML_Save_Eventlog::end(const QStringList &made, bool written)
{
    progress_timer->stop();
    // The formatted rows of the last export stay in rows after the bar and button are restored.
    rows = made;
    page->progress_bar->setRange(0, kept_maximum);
    page->progress_bar->setValue(kept_value);
    page->save_button->setEnabled(true);
    running = false;
    Workbook_File::report(written, QStringLiteral("Сохранение журнала"));
    emit finished(written);
}
