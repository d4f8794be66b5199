#pragma once

#include <QWidget>

class Event_Log_Model;
class Event_Log_Rows;
class QProgressBar;
class QPushButton;
class QTableView;
class XML_Save_Eventlog;

// The event log page (page 3 of the main window): the shown events newest first, the read
// button (its transport's read, or "Отмена" while a read runs), the save button and the progress
// of a read over the 12288 ring records. The transports read the ring; the page shows the model.
class Eventlog_Block : public QWidget
{
    Q_OBJECT
public:
    static constexpr int total_records = 12288;

    explicit Eventlog_Block(QWidget *parent = nullptr);
    ~Eventlog_Block() override;

    // a read runs: the button reads "Отмена" and the table is disabled; otherwise the button
    // reads "Считать журнал" and the table is enabled
    void set_reading(bool reading);
    // the rows of a read, handed to the table a batch at a time; rows_shown() when all are in
    void show_rows(const Event_Log_Rows &rows);
    // the rows of a read are still being handed to the table
    bool applying() const;

    Event_Log_Model *model = nullptr;
    QTableView *table = nullptr;
    QPushButton *read_button = nullptr;   // "Считать журнал" / "Отмена"
    QPushButton *save_button = nullptr;   // "Сохранить журнал в файл"
    QProgressBar *progress_bar = nullptr; // 0 .. 12288
    // saves the shown events as a workbook; the save button starts it
    XML_Save_Eventlog *exporter = nullptr;

signals:
    // a read ended, finished or cancelled
    void read_finish();
    // progress of a read from another thread or transport
    void update_progress_signal(int value);
    // the rows given to show_rows() are all in the table
    void rows_shown();

public slots:
    void update_progress_slot(int value);

private:
    bool rows_hidden = false; // the view hides rows of the log shown
    void hide_rows(int first, int last);
};
