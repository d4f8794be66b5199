#pragma once

#include "reports/Export_Source.h"

#include <QStringList>
#include <QWidget>

#include <atomic>
#include <memory>

class Eventlog_Block;
class QTimer;

// The event log page's export: "Сохранить журнал в файл" saves the shown events as a workbook.
// The engineer names the file first; the rows are then made and written on a worker thread from
// a copy of the page's records while the page's progress bar shows how far it got, so a full
// journal never freezes the window. The save button waits until the file is written.
class XML_Save_Eventlog : public QWidget
{
    Q_OBJECT
public:
    explicit XML_Save_Eventlog(Eventlog_Block *page);
    ~XML_Save_Eventlog() override;

    // what the name and the title cells take from the window
    Export_Source_Function source;
    // the event rows of the last export, one text a row
    QStringList rows;

    bool busy() const { return running; }

signals:
    // an export ended, written or not (its box was shown)
    void finished(bool written);

public slots:
    void save_xml_slot();

private:
    void show_progress();
    void end(const QStringList &made, bool written);

    Eventlog_Block *page;
    QTimer *progress_timer;
    std::shared_ptr<std::atomic<int>> done;
    bool running = false;
    // the page's progress bar as the export found it
    int kept_maximum = 0;
    int kept_value = 0;
};
