// Times the event-log workbook of a full ring (12288 events):
//
//   eventlog_workbook_bench [--runs N]
//
// Prints the median over N runs of: the event rows, the document around them, the file written,
// and the whole export from the event log page's button to its box (with the longest pause of
// the window's event loop meanwhile). Target: the export below 500 ms.

#include "tests/bench/Bench_Median.h"
#include "journal/Event_Record.h"
#include "journal/Event_Ring.h"
#include "journal/Eventlog_Block.h"
#include "journal/Event_Log_Model.h"
#include "reports/Event_Log_Workbook.h"
#include "reports/Workbook_File.h"
#include "reports/XML_Save_Eventlog.h"
#include "widgets/Modal_Dialogs.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption runs_option(QStringLiteral("runs"), QStringLiteral("runs (default 5)"),
                                   QStringLiteral("N"), QStringLiteral("5"));
    parser.addOption(runs_option);
    parser.process(app);
    const int runs = qMax(1, parser.value(runs_option).toInt());

    // a full ring of events of several kinds, a minute apart, newest first
    Event_Log_Workbook::Input input;
    QVector<Event_Record> newest_first;
    for (int k = 0; k < Event_Ring::ring_size; ++k) {
        Event_Record r;
        r.time = 1700000000u - 60u * quint32(k);
        r.code = quint16(0x0101 + k % 60);
        newest_first << r;
    }
    input.rows = Event_Log_Rows::of_records(newest_first, 12);
    input.serial_number = 1234;
    input.description = QStringLiteral("Стойка 1");

    QTemporaryDir dir;
    const QString path = dir.filePath("journal.xml");
    std::vector<double> rows_ms, document_ms, write_ms, export_ms, stall_ms;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        t.start();
        const QStringList rows = Event_Log_Workbook::event_rows(input);
        rows_ms.push_back(ms(t));
        t.restart();
        const QString text = Event_Log_Workbook::document(input, rows);
        document_ms.push_back(ms(t));
        t.restart();
        if (!Workbook_File::write(path, text)) {
            out << "the file could not be written\n";
            return 1;
        }
        write_ms.push_back(ms(t));
    }

    // the export from the page: the dialog and the box answered at once
    Eventlog_Block page;
    page.model->show_rows(input.rows);
    Modal_Dialogs::set_responder([&](const Modal_Request &request) {
        if (auto *dialog = qobject_cast<QFileDialog *>(request.dialog))
            dialog->selectFile(path);
        return true;
    });
    for (int run = 0; run < runs; ++run) {
        bool ended = false;
        QMetaObject::Connection c = QObject::connect(page.exporter, &XML_Save_Eventlog::finished,
                                                     [&ended](bool) { ended = true; });
        QElapsedTimer t;
        qint64 last = 0;
        qint64 longest = 0;
        QTimer tick;
        tick.setInterval(2);
        QObject::connect(&tick, &QTimer::timeout, [&]() {
            longest = qMax(longest, t.elapsed() - last);
            last = t.elapsed();
        });
        t.start();
        tick.start();
        page.save_button->click();
        while (!ended)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        export_ms.push_back(ms(t));
        stall_ms.push_back(double(longest));
        QObject::disconnect(c);
    }
    Modal_Dialogs::set_responder({});

    out << "event-log workbook of " << input.rows.size() << " events, median of "
        << runs << " runs:\n"
        << "  rows       " << median(rows_ms) << " ms\n"
        << "  document   " << median(document_ms) << " ms\n"
        << "  file       " << median(write_ms) << " ms (" << QFileInfo(path).size() << " bytes)\n"
        << "  export     " << median(export_ms) << " ms from the button to the box (target 500)\n"
        << "  event loop " << median(stall_ms) << " ms longest pause during the export\n";
    return 0;
}
